// TStream: the abstract byte stream of the platform layer. Positions and counts
// are 32-bit signed; the position and size queries go through Seek.
#pragma once
#include <cstdint>

namespace qz {

enum SeekOrigin : int { soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2 };

class TStream {
public:
    virtual ~TStream() = default;

    // Reads up to count bytes; returns how many were read (0 at the end).
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    // Writes up to count bytes; returns how many were taken.
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    // Moves the position; returns the new position. Origin is a SeekOrigin;
    // implementations decide what other values do.
    virtual int32_t Seek(int32_t offset, int origin) = 0;
    // Sets the size (truncating or extending).
    virtual void SetSize(int32_t newSize) = 0;

    int32_t Position() { return Seek(0, soFromCurrent); }
    void SetPosition(int32_t position) { Seek(position, soFromBeginning); }
    int32_t Size() {
        const int32_t here = Seek(0, soFromCurrent);
        const int32_t size = Seek(0, soFromEnd);
        Seek(here, soFromBeginning);
        return size;
    }
};

}  // namespace qz
