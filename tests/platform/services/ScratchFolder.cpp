#include "ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/services/FileStream.h"
#include "platform/services/Exceptions.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace qz::test {

namespace {

void SetVariable(const std::string& name, const char* value) {
#ifdef _WIN32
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

std::string NewTempFolder() {
    static int counter = 0;
#ifdef _WIN32
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string path = std::string(temp) + "qz-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++counter);
#else
    const char* base = std::getenv("TMPDIR");
    const std::string path = std::string(base != nullptr && *base ? base : "/tmp") + "/qz-test-" +
                             std::to_string(getpid()) + "-" + std::to_string(++counter);
#endif
    std::error_code error;
    std::filesystem::remove_all(path, error);
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    hadOld_ = old != nullptr;
    if (hadOld_) old_ = old;
    SetVariable(name_, value);
}

ScopedEnv::~ScopedEnv() { SetVariable(name_, hadOld_ ? old_.c_str() : nullptr); }

ScratchFolder::ScratchFolder() : hostRoot_(NewTempFolder()) {
#ifdef _WIN32
    path_ = hostRoot_;
#else
    machineRoot_ = std::make_unique<ScopedEnv>("QZ_MACHINE_ROOT", hostRoot_.c_str());
    std::filesystem::create_directories(hostRoot_ + "/drive_c/scratch");
    path_ = "C:\\scratch";
#endif
}

ScratchFolder::~ScratchFolder() {
    std::error_code error;
    // Read-only files and folders made by a test must not stop the clean-up.
    for (auto it = std::filesystem::recursive_directory_iterator(hostRoot_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove_all(hostRoot_, error);
}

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
        return stream.Write(bytes.data(), static_cast<int32_t>(bytes.size())) == static_cast<int32_t>(bytes.size());
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace qz::test
