// TDiskAppendFile over a Win32 handle opened with FILE_APPEND_DATA only, so
// that every write goes to the end of the file.
#include <windows.h>

#include <algorithm>

#include "platform/services/DiskAppendFile.h"

namespace qz {

struct TDiskAppendFile::Impl {
    HANDLE file = INVALID_HANDLE_VALUE;
};

TDiskAppendFile::TDiskAppendFile() : impl_(std::make_unique<Impl>()) {}

TDiskAppendFile::~TDiskAppendFile() { Close(); }

bool TDiskAppendFile::Open(const std::string& path) {
    Close();
    impl_->file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    return impl_->file != INVALID_HANDLE_VALUE;
}

bool TDiskAppendFile::IsOpen() const { return impl_->file != INVALID_HANDLE_VALUE; }

bool TDiskAppendFile::Append(const std::string& text) {
    if (impl_->file == INVALID_HANDLE_VALUE) return false;
    for (size_t done = 0; done < text.size();) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1u << 30));
        if (!WriteFile(impl_->file, text.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

bool TDiskAppendFile::Flush() { return impl_->file != INVALID_HANDLE_VALUE && FlushFileBuffers(impl_->file) != 0; }

bool TDiskAppendFile::Close() {
    if (impl_->file == INVALID_HANDLE_VALUE) return true;
    const bool closed = CloseHandle(impl_->file) != 0;
    impl_->file = INVALID_HANDLE_VALUE;
    return closed;
}

}  // namespace qz
