// A fresh, empty folder for one test, named by a Windows path, removed again at
// the end. Natively it lies on drive C: of a new machine root (QZ_MACHINE_ROOT
// is set for the test's duration); on Windows in the temporary folder.
#pragma once
#include <memory>
#include <string>

namespace qz::test {

// Sets an environment variable for the lifetime of the object (unset when
// value is nullptr) and restores the old value afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool hadOld_;
};

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Windows path of the folder, or of name inside it.
    const std::string& Path() const { return path_; }
    std::string Path(const std::string& name) const { return path_ + "\\" + name; }
    // Host path of the machine root (native) or of the folder (Windows).
    const std::string& HostRoot() const { return hostRoot_; }

private:
    std::string path_;
    std::string hostRoot_;
    std::unique_ptr<ScopedEnv> machineRoot_;
};

// Reads a whole file (Windows path) as bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string& windowsPath);
// Writes a file (Windows path) with the given bytes; false on failure.
bool WriteWholeFile(const std::string& windowsPath, const std::string& bytes);

}  // namespace qz::test
