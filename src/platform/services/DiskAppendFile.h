// TDiskAppendFile: a file kept open for appending, whose appended text reaches
// the disk when its owner asks (FlushFileBuffers; natively fsync). One file is
// opened once and written many times, instead of opened, appended and closed
// for every line, which costs a round of system calls each.
#pragma once
#include <memory>
#include <string>

namespace qz {

class TDiskAppendFile {
public:
    TDiskAppendFile();
    ~TDiskAppendFile();
    TDiskAppendFile(const TDiskAppendFile&) = delete;
    TDiskAppendFile& operator=(const TDiskAppendFile&) = delete;

    // Opens path for appending, created when missing; a file open before is
    // closed first. False when it cannot be opened.
    bool Open(const std::string& path);
    bool IsOpen() const;
    // Appends text at the end of the file; false on any failure (nothing
    // open, a full disk), when part of it may have been written.
    bool Append(const std::string& text);
    // Has everything appended so far reach the disk; false on failure.
    bool Flush();
    // Closes the file (nothing happens when none is open); false when the
    // system reports a failure.
    bool Close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qz
