// TDiskAppendFile over a POSIX descriptor opened with O_APPEND; the Windows
// name is mapped to the host path below the machine root.
#include <fcntl.h>
#include <unistd.h>

#include "platform/services/DiskAppendFile.h"
#include "platform/services/native/PathMapping.h"

namespace qz {

struct TDiskAppendFile::Impl {
    int fd = -1;
};

TDiskAppendFile::TDiskAppendFile() : impl_(std::make_unique<Impl>()) {}

TDiskAppendFile::~TDiskAppendFile() { Close(); }

bool TDiskAppendFile::Open(const std::string& path) {
    Close();
    impl_->fd = open(native::HostPathOf(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    return impl_->fd >= 0;
}

bool TDiskAppendFile::IsOpen() const { return impl_->fd >= 0; }

bool TDiskAppendFile::Append(const std::string& text) {
    if (impl_->fd < 0) return false;
    for (size_t done = 0; done < text.size();) {
        const ssize_t put = write(impl_->fd, text.data() + done, text.size() - done);
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

bool TDiskAppendFile::Flush() { return impl_->fd >= 0 && fsync(impl_->fd) == 0; }

bool TDiskAppendFile::Close() {
    if (impl_->fd < 0) return true;
    const bool closed = close(impl_->fd) == 0;
    impl_->fd = -1;
    return closed;
}

}  // namespace qz
