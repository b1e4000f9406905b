// Stand-in for a program of the sample product (the finishing program
// QZ4Setup.exe, the uninstaller cleanrun.exe): it records how it was started,
// its working directory and its arguments, in the file <name>-started.txt
// beside its own file, and ends at once. Built with MinGW-w64 for runs under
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

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path self = OwnPath(argv[0]);
    const std::filesystem::path record = self.parent_path() / (self.stem().string() + "-started.txt");
    std::FILE* out = std::fopen(record.string().c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", self.string().c_str(), record.string().c_str());
        return 1;
    }
    std::fprintf(out, "cwd: %s\n", WorkingDirectory().c_str());
    for (int i = 1; i < argc; ++i) std::fprintf(out, "arg: %s\n", argv[i]);
    const bool written = std::fclose(out) == 0;
    return written ? 0 : 1;
}
