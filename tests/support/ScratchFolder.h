// A fresh, empty folder for one test, removed with everything in it at the
// end (read-only files and folders too). Its name is unique across processes
// and builds running at once: the process id, a counter and a random number,
// below the system's temporary folder.
//
// Two placements:
//  - OnMachineRoot (default): natively the folder is a new machine root for the
//    native backend (QZ_MACHINE_ROOT is set for the object's lifetime) and the
//    tests see it as C:\scratch; on Windows it is the temporary folder itself.
//  - OnHost: a plain host folder, seen by the programs through its host path
//    (natively Z:\... , the host's root being drive Z:).
#pragma once
#include <filesystem>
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
    enum Placement { OnMachineRoot, OnHost };

    explicit ScratchFolder(Placement placement = OnMachineRoot);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Windows path of the folder, or of name inside it (name as given).
    const std::string& Path() const { return path_; }
    std::string Path(const std::string& name) const { return path_ + "\\" + name; }
    // Host path of the folder, or of name inside it.
    const std::filesystem::path& Host() const { return host_; }
    std::string HostPath(const std::string& name) const { return (host_ / name).string(); }
    // Host path of the machine root (natively, OnMachineRoot) or of the folder.
    const std::string& HostRoot() const { return hostRoot_; }

    // Writes a file below the folder (bytes as given, directories made) and
    // returns its Windows path ('/' in name becomes '\').
    std::string Write(const std::string& name, const std::string& bytes) const;

    // A host path as the programs see it: natively on drive Z:.
    static std::string WindowsPath(const std::filesystem::path& host);

private:
    std::string hostRoot_;
    std::filesystem::path host_;
    std::string path_;
    std::unique_ptr<ScopedEnv> machineRoot_;
};

// A new, uniquely named folder below the system's temporary folder (host path).
std::filesystem::path NewTemporaryFolder(const std::string& prefix);
// Removes a folder and everything in it, read-only entries included.
void RemoveFolder(const std::filesystem::path& host);

// Reads a whole file (Windows path) as bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string& windowsPath);
// Writes a file (Windows path) with the given bytes; false on failure.
bool WriteWholeFile(const std::string& windowsPath, const std::string& bytes);

}  // namespace qz::test
