// A host directory that refuses changes for the object's lifetime, so that a
// file in it cannot be moved or created, as a file in use on Windows.
#pragma once
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace qz::test {

// Read-only permissions for an ordinary user; the immutable flag for root,
// whom permissions do not stop. Locked() is false when neither works here.
class LockedDirectory {
public:
    explicit LockedDirectory(const std::string& hostDir) : dir_(hostDir) {
        if (geteuid() != 0) {
            std::filesystem::permissions(dir_, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
            locked_ = true;
        } else {
            locked_ = SetImmutable(true);
        }
    }
    ~LockedDirectory() {
        if (!locked_) return;
        if (geteuid() != 0)
            std::filesystem::permissions(dir_, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
        else
            SetImmutable(false);
    }
    bool Locked() const { return locked_; }

private:
    bool SetImmutable(bool on) {
        const int fd = open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return done;
    }
    std::string dir_;
    bool locked_ = false;
};

}  // namespace qz::test
