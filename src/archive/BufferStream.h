// TS_BufferStream: an 8 KB read-ahead / write-behind buffer over another
// stream. Its position and size are the logical ones, corrected for the bytes
// held in the buffer.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/services/Stream.h"

namespace qz {

class TS_BufferStream : public TStream {
public:
    enum class BufferMode { Idle, Reading, Writing };
    static constexpr int32_t kCapacity = 8192;

    // Wraps inner, which the buffer stream does not own.
    explicit TS_BufferStream(TStream* inner);
    ~TS_BufferStream() override;
    TS_BufferStream(const TS_BufferStream&) = delete;
    TS_BufferStream& operator=(const TS_BufferStream&) = delete;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    // Origin 0, 1 or 2; from the end the sign of offset is ignored. Raises
    // Exception "Invalid seek origin (%d)" for another origin and EStreamError
    // "Seek error" when pending output cannot be written.
    int32_t Seek(int32_t offset, int origin) override;
    void SetSize(int32_t newSize) override;

    BufferMode Mode() const { return mode_; }

protected:
    virtual bool FillBuffer();
    virtual bool FlushBuffer();
    // Writes pending output; for subclasses that close the inner stream first.
    void FinishBuffer();
    TStream* Inner() const { return inner_; }
    // For subclasses that create the inner stream after the buffer.
    void SetInner(TStream* inner) { inner_ = inner; }

private:
    int32_t LogicalPosition();
    void DiscardBuffer();

    static constexpr int32_t kUnset = -1;
    TStream* inner_;
    std::vector<uint8_t> block_;
    int32_t cursor_ = kUnset;
    int32_t limit_ = kCapacity;
    BufferMode mode_ = BufferMode::Idle;
};

}  // namespace qz
