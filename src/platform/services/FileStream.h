// TFileStream: an unbuffered stream over one open file of the machine, named by
// a Windows path. The open modes are those the programs need.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/services/Stream.h"

namespace qz {

enum FileOpenMode : unsigned {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmExclusive = 0x0004,  // with fmCreate: a new file only, failing when the name exists
    fmShareDenyWrite = 0x0020,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFF00,  // create or truncate, read and write
};

class TFileStream : public TStream {
public:
    // Raises EFOpenError "Cannot open file \"%s\". %s" or, with fmCreate,
    // EFCreateError "Cannot create file \"%s\". %s" (name, system's reason).
    // fmCreate | fmExclusive makes a file of a new name: besides failing where
    // the name exists, it spares the truncation of an existing file, which
    // some systems do even for a new one (ext4 then writes the file's data
    // out when it is closed).
    TFileStream(const std::string& fileName, unsigned mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int32_t Seek(int32_t offset, int origin) override;
    void SetSize(int32_t newSize) override;

    const std::string& FileName() const { return fileName_; }
    // The operating system's handle of the open file (a HANDLE or a descriptor).
    intptr_t Handle() const;
    // Last-write time of the open file as a DOS date-time (date in the high
    // word), or -1 when the system cannot give it.
    int32_t GetDosDateTime() const;
    // Sets the last-write time from a DOS date-time in local time; false on failure.
    bool SetDosDateTime(int32_t dosDateTime);
    // Sets the file's attributes as SetFileAttributesOf sets them for its
    // path, through this open file (which must be open for writing); false
    // on failure.
    bool SetAttributes(uint32_t attributes);

private:
    struct Impl;
    std::string fileName_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qz
