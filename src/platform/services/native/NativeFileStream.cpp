// TFileStream over a POSIX file descriptor; the Windows name is mapped to the
// host path below the machine root.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/services/Exceptions.h"
#include "platform/services/FileStream.h"
#include "platform/services/FileSystem.h"
#include "platform/services/native/DosDateTime.h"
#include "platform/services/native/PathMapping.h"

namespace qz {

struct TFileStream::Impl {
    int fd = -1;
    // The file position, kept here so that asking for it needs no system call;
    // the descriptor is used by this stream alone.
    off_t position = 0;
};

namespace {

int OpenFlags(unsigned mode) {
    if ((mode & fmCreate) == fmCreate) return O_RDWR | O_CREAT | ((mode & fmExclusive) != 0 ? O_EXCL : O_TRUNC);
    switch (mode & 0x3) {
        case fmOpenWrite: return O_WRONLY;
        case fmOpenReadWrite: return O_RDWR;
        default: return O_RDONLY;
    }
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, unsigned mode)
    : fileName_(fileName), impl_(std::make_unique<Impl>()) {
    const int flags = OpenFlags(mode);
    // A file to open mostly exists under the name as written: trying that first
    // saves the lookups. A file to make needs them, in case its name exists in
    // another letter case.
    if ((flags & O_CREAT) == 0) impl_->fd = open(native::HostPathAsWritten(fileName).c_str(), flags | O_CLOEXEC);
    if (impl_->fd < 0) impl_->fd = open(native::HostPathOf(fileName).c_str(), flags | O_CLOEXEC, 0666);
    // Only regular files are streams; a directory opened for reading is refused
    // as on Windows (opening one for writing fails by itself).
    struct stat info {};
    if (impl_->fd >= 0 && flags == O_RDONLY && fstat(impl_->fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(impl_->fd);
        impl_->fd = -1;
        errno = EISDIR;
    }
    if (impl_->fd < 0) {
        const std::string reason = std::strerror(errno);
        if ((mode & fmCreate) == fmCreate) {
            throw EFCreateError("Cannot create file \"" + fileName + "\". " + reason);
        }
        throw EFOpenError("Cannot open file \"" + fileName + "\". " + reason);
    }
}

TFileStream::~TFileStream() {
    if (impl_->fd >= 0) close(impl_->fd);
}

// Reads and writes go to the known position (pread and pwrite), so that a
// seek is only the change of a number.
int32_t TFileStream::Read(void* buffer, int32_t count) {
    if (count <= 0) return 0;
    ssize_t done = pread(impl_->fd, buffer, static_cast<size_t>(count), impl_->position);
    if (done < 0 && errno == ESPIPE) done = read(impl_->fd, buffer, static_cast<size_t>(count));
    if (done <= 0) return 0;
    impl_->position += done;
    return static_cast<int32_t>(done);
}

int32_t TFileStream::Write(const void* buffer, int32_t count) {
    if (count <= 0) return 0;
    ssize_t done = pwrite(impl_->fd, buffer, static_cast<size_t>(count), impl_->position);
    if (done < 0 && errno == ESPIPE) done = write(impl_->fd, buffer, static_cast<size_t>(count));
    if (done <= 0) return 0;
    impl_->position += done;
    return static_cast<int32_t>(done);
}

int32_t TFileStream::Seek(int32_t offset, int origin) {
    off_t target = 0;
    switch (origin) {
        case soFromBeginning: target = offset; break;
        case soFromCurrent: target = impl_->position + offset; break;
        case soFromEnd: target = lseek(impl_->fd, offset, SEEK_END); break;
        default: return -1;
    }
    if (target < 0) return -1;
    impl_->position = target;
    return impl_->position > INT32_MAX ? -1 : static_cast<int32_t>(impl_->position);
}

void TFileStream::SetSize(int32_t newSize) {
    if (newSize < 0 || ftruncate(impl_->fd, newSize) != 0) {
        const std::string reason = newSize < 0 ? "Invalid size" : std::strerror(errno);
        throw EStreamError("Cannot set the size of file \"" + fileName_ + "\". " + reason);
    }
    Seek(newSize, soFromBeginning);
}

intptr_t TFileStream::Handle() const { return impl_->fd; }

int32_t TFileStream::GetDosDateTime() const {
    struct stat info {};
    if (fstat(impl_->fd, &info) != 0) return -1;
    return native::DosDateTimeOf(info.st_mtime);
}

bool TFileStream::SetDosDateTime(int32_t dosDateTime) {
    time_t time = 0;
    if (!native::TimeOfDosDateTime(dosDateTime, time)) return false;
    const timespec times[2] = {{0, UTIME_OMIT}, {time, 0}};
    return futimens(impl_->fd, times) == 0;
}

bool TFileStream::SetAttributes(uint32_t attributes) { return SetFileAttributesOf(fileName_, attributes); }

}  // namespace qz
