// The reader's buffered file stream TLFNFileStream and its small routines:
// text helpers, the DOS date-time repair, and (from the platform)
// the file-system queries it uses.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "archive/BufferStream.h"
#include "archive/TransferStream.h"
#include "platform/services/FileStream.h"
#include "platform/services/FileSystem.h"

namespace qz {

// A file of the machine read and written through an 8 KB buffer. It opens and
// owns the platform file stream, which it reaches in 64 KB transfers; pending
// output is written before it closes.
class TLFNFileStream : public TS_BufferStream {
public:
    // mode: fmOpenRead | fmShareDenyWrite for an archive, fmOpenRead for a
    // further volume, fmCreate for an output file. The platform's EFOpenError
    // or EFCreateError leaves the constructor when the file cannot be opened.
    TLFNFileStream(const std::string& fileName, unsigned mode);
    // Over a file opened already.
    explicit TLFNFileStream(std::unique_ptr<TFileStream> file);
    ~TLFNFileStream() override;

    // Writes all pending output to the file; false when any output of this
    // stream could not be written (a full disk, for example).
    bool WriteToFile();
    // Writes what is pending and gives up the file, open; this stream is
    // not to be used after.
    std::unique_ptr<TFileStream> ReleaseFile();
    // Makes the next read after a move come from the file, not from bytes
    // read ahead before it may have changed.
    void ForgetReadAhead() { transfers_->ForgetReadAhead(); }

    intptr_t Handle() const { return file_->Handle(); }
    TFileStream& File() { return *file_; }
    const std::string& FileName() const { return file_->FileName(); }

private:
    std::unique_ptr<TFileStream> file_;
    std::unique_ptr<TTransferStream> transfers_;
};

// Replaces every '/' by '\' in place; gives the same text.
std::string& SlashesToBackslashes(std::string& text);
// The last n characters (the whole text when shorter).
std::string RightPart(const std::string& text, int n);

// A DOS date-time (date in the high word) with every field in its valid range;
// a valid value comes back unchanged, invalid fields are clamped.
uint32_t RepairDosDateTime(uint32_t value);

// A DOS date-time as a date-time value (days since 1899-12-30 with the time as
// fraction); false when the date does not exist (for example 31 February).
bool TryDosDateTimeToDateTime(uint32_t value, double& dateTime);

}  // namespace qz
