// The shell natively: shortcuts written by our own .lnk writer, programs
// started as detached processes.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/services/Exceptions.h"
#include "platform/services/FileStream.h"
#include "platform/services/FileSystem.h"
#include "platform/services/Shell.h"
#include "platform/services/native/ShellLinkFormat.h"
#include "platform/services/native/AnsiText.h"
#include "platform/services/native/PathMapping.h"
#include "platform/services/native/WindowsCommandLine.h"

namespace qz {
namespace {

std::u16string ToUtf16(const std::string& ansi) {
    std::u16string text;
    for (char c : ansi) text += static_cast<char16_t>(native::AnsiCharToUnicode(c));
    return text;
}

// A path with a drive letter or a leading double backslash is returned as it stands. Others go to
// the host path and back, which makes a relative path absolute from the current directory.
std::string FullWindowsPath(const std::string& path) {
    if (path.size() >= 2 && (path[1] == ':' || (path[0] == '\\' && path[1] == '\\'))) return path;
    return native::WindowsPathOfHost(native::HostPathOf(path));
}

// Counts 100-nanosecond steps since 1601, as a Windows FILETIME does: 1 second and 500 ns after
// the 1970 epoch gives 11644473601 * 10000000 + 5.
uint64_t FileTimeOf(const timespec& time) {
    constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ull;
    return (static_cast<uint64_t>(time.tv_sec) + kSecondsFrom1601To1970) * 10000000ull +
           static_cast<uint64_t>(time.tv_nsec) / 100;
}

ShellLinkFields LinkFields(const std::string& target, const std::string& arguments, const std::string& workingDir,
                           const std::string& linkFile) {
    ShellLinkFields fields;
    fields.localBasePath = FullWindowsPath(target);
    fields.relativePath = ToUtf16(RelativeLinkPath(FullWindowsPath(linkFile), fields.localBasePath));
    fields.workingDirectory = ToUtf16(workingDir);
    fields.arguments = ToUtf16(arguments);
    struct stat info {};
    // A target that does not exist is no error: the attributes, size and times keep their initial
    // values and the link is still written.
    if (stat(native::HostPathOf(fields.localBasePath).c_str(), &info) == 0) {
        fields.fileAttributes = GetFileAttributesOf(fields.localBasePath);
        fields.fileSize = static_cast<uint32_t>(info.st_size);
        // struct stat has no creation time, so the modification time fills both fields.
        fields.creationTime = FileTimeOf(info.st_mtim);
        fields.accessTime = FileTimeOf(info.st_atim);
        fields.writeTime = FileTimeOf(info.st_mtim);
    }
    fields.volumeLabel = VolumeLabelOf(fields.localBasePath.substr(0, 3));
    return fields;
}

// In the grandchild: enter the folder and run the program; on failure the
// reason goes through the pipe. Only async-signal-safe calls after the fork.
[[noreturn]] void RunChild(int reportFd, char* const* argv, const char* dir) {
    // execv returns only when it fails, so the next line is reached after a failed chdir or a
    // failed execv, and errno tells why. An empty dir keeps the current folder.
    if (*dir == '\0' || chdir(dir) == 0) execv(argv[0], argv);
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(reportFd, &error, sizeof error);
    // _exit rather than exit: the exit handlers and the unflushed output copied from the parent
    // must not run or be written a second time here.
    _exit(127);
}

}  // namespace

bool CreateShortcut(const std::string& target, const std::string& arguments, const std::string& workingDir,
                    const std::string& linkFile) {
    // The path is cut before the fields are built, so the relative path in the link is reckoned
    // from the file that is really written.
    const std::string path = linkFile.substr(0, kMaxShortcutPathLength);
    try {
        // The bytes are complete before the stream is opened, so an exception while encoding comes
        // before the link file is touched.
        const std::vector<uint8_t> bytes = EncodeShellLink(LinkFields(target, arguments, workingDir, path));
        TFileStream stream(path, fmCreate);
        return stream.Write(bytes.data(), static_cast<int32_t>(bytes.size())) == static_cast<int32_t>(bytes.size());
    } catch (const Exception&) {
        return false;
    }
}

// Everything that allocates memory is done before the fork, because the children may make only
// async-signal-safe calls.
bool StartProgram(const std::string& file, const std::string& parameters, const std::string& dir, ShowMode) {
    const std::string program = native::HostPathOf(file);
    std::vector<std::string> arguments;
    for (const std::string& argument : native::SplitCommandLine(parameters)) {
        arguments.push_back(native::AnsiToUtf8(argument));
    }
    const std::string folder = dir.empty() ? std::string() : native::HostPathOf(dir);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    // argv points into the strings of arguments, so that vector must be full by now and stay
    // unchanged: growing it could move the strings and leave the pointers dangling.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int report[2];
    // O_CLOEXEC is what reports success: a successful execv closes the write end, and the parent
    // reads end of file instead of an error number.
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    // Two forks: the program is nobody's child here and is never waited for.
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        const pid_t grandchild = fork();
        if (grandchild == 0) RunChild(report[1], argv.data(), folder.c_str());
        if (grandchild < 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t written = write(report[1], &error, sizeof error);
        }
        _exit(0);
    }
    // The parent's own write end must be closed before the read, or end of file would never come
    // and the read would block forever.
    close(report[1]);
    int error = 0;
    const ssize_t got = child > 0 ? read(report[0], &error, sizeof error) : -1;
    close(report[0]);
    // Collects the first child, which exits right after its fork, so that it does not stay a
    // zombie.
    if (child > 0) waitpid(child, nullptr, 0);
    return child > 0 && got == 0;
}

}  // namespace qz
