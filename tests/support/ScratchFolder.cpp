/*
 * Gives tests a temporary folder of their own, known both by its host path and by a Windows path,
 * and removes it afterwards. Outside Windows the folder either becomes the root of a test machine,
 * named through QZ_MACHINE_ROOT and seen as drive C, or is reached through drive Z. A scoped guard
 * changes the environment variable and later restores it. The free functions read and write whole
 * files by Windows path through the platform's file stream and turn its exceptions into plain
 * results.
 */
#include "ScratchFolder.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/services/Exceptions.h"
#include "platform/services/FileStream.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace qz::test {

namespace {

// A null value removes the variable.
void SetVariable(const std::string& name, const char* value) {
#ifdef _WIN32
    // The C runtime keeps its own copy of the environment, in which an empty value means removal.
    _putenv_s(name.c_str(), value != nullptr ? value : "");
    SetEnvironmentVariableA(name.c_str(), value);
#else
    if (value != nullptr) {
        setenv(name.c_str(), value, 1);
    } else {
        unsetenv(name.c_str());
    }
#endif
}

unsigned long ProcessId() {
#ifdef _WIN32
    return static_cast<unsigned long>(GetCurrentProcessId());
#else
    return static_cast<unsigned long>(getpid());
#endif
}

}  // namespace

// A name looks like "qz-test-4711-0-83125": prefix, process id, counter and random number. The id
// separates test processes running side by side, the counter separates calls within one, and the
// random part avoids folders left by an earlier process with the same id. Errors other than an
// existing folder throw and so end the loop.
std::filesystem::path NewTemporaryFolder(const std::string& prefix) {
    static std::atomic<unsigned> counter{0};
    static const unsigned long pid = ProcessId();
    thread_local std::mt19937 random{std::random_device{}()};
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
        const std::filesystem::path path = base / (prefix + "-" + std::to_string(pid) + "-" +
                                                   std::to_string(counter++) + "-" + std::to_string(random() % 1000000));
        // create_directory is false when the folder was there already: another name then.
        if (std::filesystem::create_directory(path)) return path;
    }
}

// Works without reporting errors, since it is called from a destructor. What cannot be deleted
// stays behind.
void RemoveFolder(const std::filesystem::path& host) {
    std::error_code error;
    // Read-only files and folders made by a test must not stop the clean-up.
    for (auto it = std::filesystem::recursive_directory_iterator(host, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(host, error);
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    hadOld_ = old != nullptr;
    // Copied before the variable is changed, because the pointer from getenv may not survive that.
    if (hadOld_) old_ = old;
    SetVariable(name_, value);
}

// Restores the value found at construction, so guards for the same variable must end in the
// reverse order of their creation.
ScopedEnv::~ScopedEnv() { SetVariable(name_, hadOld_ ? old_.c_str() : nullptr); }

ScratchFolder::ScratchFolder(Placement placement) : hostRoot_(NewTemporaryFolder("qz-test").string()) {
#ifdef _WIN32
    (void)placement;
    host_ = hostRoot_;
    path_ = hostRoot_;
#else
    if (placement == OnMachineRoot) {
        machineRoot_ = std::make_unique<ScopedEnv>("QZ_MACHINE_ROOT", hostRoot_.c_str());
        // The backend shows the folder drive_c as C:, so this host folder and "C:\scratch" are the
        // same place.
        host_ = std::filesystem::path(hostRoot_) / "drive_c" / "scratch";
        std::filesystem::create_directories(host_);
        path_ = "C:\\scratch";
    } else {
        host_ = hostRoot_;
        path_ = WindowsPath(host_);
    }
#endif
}

ScratchFolder::~ScratchFolder() {
    // The variable is put back first, so that it does not name a folder already deleted.
    machineRoot_.reset();
    RemoveFolder(hostRoot_);
}

// The name may contain subfolders written with '/', which are created as needed. The returned path
// has backslashes throughout, ready for the platform services.
std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = host_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    std::string path = Path(name);
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string ScratchFolder::WindowsPath(const std::filesystem::path& host) {
#ifdef _WIN32
    return host.string();
#else
    // The host's root is seen as drive Z, so "/tmp/x" becomes "Z:\tmp\x".
    std::string path = "Z:" + host.string();
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
#endif
}

// A file that cannot be opened gives the same empty string as an empty file, so callers that must
// tell them apart check for the file first, as ReadMachineFile does. The size has to fit in 32
// bits.
std::string ReadWholeFile(const std::string& windowsPath) {
    try {
        TFileStream stream(windowsPath, fmOpenRead | fmShareDenyNone);
        std::string bytes(static_cast<size_t>(stream.Size()), '\0');
        stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        return bytes;
    } catch (const Exception&) {
        return {};
    }
}

bool WriteWholeFile(const std::string& windowsPath, const std::string& bytes) {
    try {
        TFileStream stream(windowsPath, fmCreate);
        // A write that stores fewer bytes than given counts as a failure too.
        return stream.Write(bytes.data(), static_cast<int32_t>(bytes.size())) == static_cast<int32_t>(bytes.size());
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace qz::test
