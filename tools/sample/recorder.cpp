// Stand-in for a program of the sample product (the finishing program
// QZ4Setup.exe, the uninstaller cleanrun.exe): it records how it was started,
// its working directory and its arguments, in the file <name>-started.txt
// beside its own file, and ends at once. The record is written under another
// name and then renamed, so that whoever waits for it sees it whole. Built with MinGW-w64 for runs under
// Wine; the native sample product uses a shell script that writes the same.
#include <cstdio>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::filesystem::path OwnPath(const char* argv0) {
#ifdef _WIN32
    char buffer[MAX_PATH + 1] = {};
    DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (length > 0 && length < MAX_PATH) return std::filesystem::path(std::string(buffer, length));
#endif
    return std::filesystem::absolute(argv0);
}

std::string WorkingDirectory() {
#ifdef _WIN32
    char buffer[MAX_PATH + 1] = {};
    DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
    if (length > 0 && length < MAX_PATH) return std::string(buffer, length);
#endif
    return std::filesystem::current_path().string();
}

// Renames from to to, replacing an existing to; false with a reason on failure.
bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to, std::string& reason) {
#ifdef _WIN32
    if (MoveFileExA(from.string().c_str(), to.string().c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    reason = "error " + std::to_string(GetLastError());
    return false;
#else
    std::error_code error;
    std::filesystem::rename(from, to, error);
    reason = error.message();
    return !error;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path self = OwnPath(argv[0]);
    const std::filesystem::path record = self.parent_path() / (self.stem().string() + "-started.txt");
    std::filesystem::path partial = record;
    partial += ".partial";
    std::FILE* out = std::fopen(partial.string().c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", self.string().c_str(), partial.string().c_str());
        return 1;
    }
    std::fprintf(out, "cwd: %s\n", WorkingDirectory().c_str());
    for (int i = 1; i < argc; ++i) std::fprintf(out, "arg: %s\n", argv[i]);
    if (std::fclose(out) != 0) return 1;
    std::string reason;
    if (!RenameOver(partial, record, reason)) {
        std::fprintf(stderr, "%s: cannot rename %s to %s: %s\n", self.string().c_str(), partial.string().c_str(),
                     record.string().c_str(), reason.c_str());
        return 1;
    }
    return 0;
}
