// TFileStream over a Win32 file handle (CreateFileA and friends).
#include <windows.h>

#include "platform/services/Exceptions.h"
#include "platform/services/FileStream.h"
#include "platform/services/win32/SystemError.h"

namespace qz {

struct TFileStream::Impl {
    HANDLE handle = INVALID_HANDLE_VALUE;
};

namespace {

DWORD AccessOf(unsigned mode) {
    switch (mode & 0x3) {
        case fmOpenWrite: return GENERIC_WRITE;
        case fmOpenReadWrite: return GENERIC_READ | GENERIC_WRITE;
        default: return GENERIC_READ;
    }
}

DWORD ShareOf(unsigned mode) {
    switch (mode & 0xF0) {
        case 0x20: return FILE_SHARE_READ;                      // fmShareDenyWrite
        case 0x30: return FILE_SHARE_WRITE;                     // deny read
        case 0x40: return FILE_SHARE_READ | FILE_SHARE_WRITE;   // fmShareDenyNone
        default: return 0;                                      // exclusive
    }
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, unsigned mode)
    : fileName_(fileName), impl_(std::make_unique<Impl>()) {
    const bool create = (mode & fmCreate) == fmCreate;
    const DWORD disposition = (mode & fmExclusive) != 0 ? CREATE_NEW : CREATE_ALWAYS;
    impl_->handle = create ? CreateFileA(fileName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition,
                                         FILE_ATTRIBUTE_NORMAL, nullptr)
                           : CreateFileA(fileName.c_str(), AccessOf(mode), ShareOf(mode), nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (impl_->handle == INVALID_HANDLE_VALUE) {
        const std::string reason = win32::SystemErrorText(GetLastError());
        if (create) throw EFCreateError("Cannot create file \"" + fileName + "\". " + reason);
        throw EFOpenError("Cannot open file \"" + fileName + "\". " + reason);
    }
}

TFileStream::~TFileStream() {
    if (impl_->handle != INVALID_HANDLE_VALUE) CloseHandle(impl_->handle);
}

int32_t TFileStream::Read(void* buffer, int32_t count) {
    DWORD done = 0;
    if (count <= 0 || !ReadFile(impl_->handle, buffer, static_cast<DWORD>(count), &done, nullptr)) return 0;
    return static_cast<int32_t>(done);
}

int32_t TFileStream::Write(const void* buffer, int32_t count) {
    DWORD done = 0;
    if (count <= 0 || !WriteFile(impl_->handle, buffer, static_cast<DWORD>(count), &done, nullptr)) return 0;
    return static_cast<int32_t>(done);
}

int32_t TFileStream::Seek(int32_t offset, int origin) {
    if (origin != soFromBeginning && origin != soFromCurrent && origin != soFromEnd) return -1;
    const DWORD method = origin == soFromBeginning ? FILE_BEGIN : origin == soFromCurrent ? FILE_CURRENT : FILE_END;
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    LARGE_INTEGER position{};
    if (!SetFilePointerEx(impl_->handle, distance, &position, method) || position.QuadPart > INT32_MAX) return -1;
    return static_cast<int32_t>(position.QuadPart);
}

void TFileStream::SetSize(int32_t newSize) {
    if (newSize < 0 || Seek(newSize, soFromBeginning) != newSize || !SetEndOfFile(impl_->handle)) {
        const std::string reason =
            newSize < 0 ? std::string("Invalid size") : win32::SystemErrorText(GetLastError());
        throw EStreamError("Cannot set the size of file \"" + fileName_ + "\". " + reason);
    }
}

intptr_t TFileStream::Handle() const { return reinterpret_cast<intptr_t>(impl_->handle); }

int32_t TFileStream::GetDosDateTime() const {
    FILETIME written{}, local{};
    WORD date = 0, time = 0;
    if (!GetFileTime(impl_->handle, nullptr, nullptr, &written) || !FileTimeToLocalFileTime(&written, &local) ||
        !FileTimeToDosDateTime(&local, &date, &time)) {
        return -1;
    }
    return static_cast<int32_t>((static_cast<uint32_t>(date) << 16) | time);
}

bool TFileStream::SetDosDateTime(int32_t dosDateTime) {
    const auto value = static_cast<uint32_t>(dosDateTime);
    FILETIME local{}, written{};
    return DosDateTimeToFileTime(static_cast<WORD>(value >> 16), static_cast<WORD>(value & 0xFFFF), &local) &&
           LocalFileTimeToFileTime(&local, &written) && SetFileTime(impl_->handle, nullptr, nullptr, &written);
}

// The same request as SetFileAttributesA makes (the attributes with
// FILE_ATTRIBUTE_NORMAL added, the times left alone), without opening the
// file once more.
bool TFileStream::SetAttributes(uint32_t attributes) {
    FILE_BASIC_INFO info{};
    info.FileAttributes = attributes | FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(impl_->handle, FileBasicInfo, &info, sizeof info) != 0;
}

}  // namespace qz
