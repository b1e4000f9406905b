/*
 * Buffers reads and writes over an inner stream in a single block that serves both directions, so
 * mode_ tells what its bytes mean. While reading, the bytes from cursor_ to limit_ are still to be
 * handed out and the inner stream is ahead of the caller; while writing, the first cursor_ bytes
 * are pending and it is behind. LogicalPosition works out the caller's place from these before the
 * inner stream is moved.
 */
#include "archive/BufferStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "archive/StreamMessages.h"
#include "platform/services/Exceptions.h"

namespace qz {

TS_BufferStream::TS_BufferStream(TStream* inner) : inner_(inner), block_(kCapacity) {}

// During destruction the virtual FlushBuffer resolves to this class's version, not an override in
// a subclass. A failed write goes unreported here.
TS_BufferStream::~TS_BufferStream() { FinishBuffer(); }

void TS_BufferStream::FinishBuffer() {
    if (mode_ == BufferMode::Writing) (void)FlushBuffer();
}

bool TS_BufferStream::FillBuffer() {
    const int32_t count = inner_->Read(block_.data(), kCapacity);
    cursor_ = 0;
    // A negative count from the inner stream is treated like the end of data: the buffer stays
    // empty and Read returns what it has so far.
    limit_ = std::max(count, 0);
    mode_ = limit_ > 0 ? BufferMode::Reading : BufferMode::Idle;
    return limit_ > 0;
}

bool TS_BufferStream::FlushBuffer() {
    const int32_t pending = cursor_ == kUnset ? 0 : cursor_;
    const int32_t written = pending > 0 ? inner_->Write(block_.data(), pending) : 0;
    cursor_ = 0;
    mode_ = BufferMode::Idle;
    return written == pending;
}

void TS_BufferStream::DiscardBuffer() {
    cursor_ = kUnset;
    limit_ = kCapacity;
    mode_ = BufferMode::Idle;
}

int32_t TS_BufferStream::LogicalPosition() {
    const int32_t innerPosition = inner_->Seek(0, soFromCurrent);
    // After a fill of 8192 bytes from position 0 with 100 handed out, the inner stream is at 8192
    // and the result is 8192 - (8192 - 100) = 100.
    if (mode_ == BufferMode::Reading) return innerPosition - (limit_ - cursor_);
    if (mode_ == BufferMode::Writing) return innerPosition + cursor_;
    return innerPosition;
}

int32_t TS_BufferStream::Read(void* buffer, int32_t count) {
    if (mode_ == BufferMode::Writing) {
        (void)FlushBuffer();
        // The flush leaves cursor_ at 0 below limit_, which the loop would take for unread data;
        // discarding forces a fill instead.
        DiscardBuffer();
    }
    auto* out = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count) {
        if (cursor_ == kUnset || cursor_ >= limit_) {
            if (!FillBuffer()) break;
        }
        const int32_t n = std::min(limit_ - cursor_, count - done);
        std::memcpy(out + done, block_.data() + cursor_, static_cast<size_t>(n));
        cursor_ += n;
        done += n;
    }
    return done;
}

int32_t TS_BufferStream::Write(const void* buffer, int32_t count) {
    if (mode_ != BufferMode::Writing) {
        // Takes back the inner stream's read-ahead, so that the flushed bytes land where the
        // caller stands.
        inner_->Seek(LogicalPosition(), soFromBeginning);
        cursor_ = 0;
        limit_ = kCapacity;
    }
    const auto* in = static_cast<const uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count) {
        const int32_t n = std::min(kCapacity - cursor_, count - done);
        std::memcpy(block_.data() + cursor_, in + done, static_cast<size_t>(n));
        cursor_ += n;
        mode_ = BufferMode::Writing;
        if (cursor_ == kCapacity && !FlushBuffer()) break;  // this piece was not written
        done += n;
    }
    mode_ = cursor_ > 0 ? BufferMode::Writing : BufferMode::Idle;
    return done;
}

int32_t TS_BufferStream::Seek(int32_t offset, int origin) {
    const int32_t here = LogicalPosition();
    int32_t target = 0;
    switch (origin) {
        case soFromBeginning: target = offset; break;
        case soFromCurrent: target = here + offset; break;
        case soFromEnd: {
            const int32_t innerHere = inner_->Seek(0, soFromCurrent);
            const int32_t innerSize = inner_->Seek(0, soFromEnd);
            inner_->Seek(innerHere, soFromBeginning);
            const int32_t magnitude = offset < 0 ? -offset : offset;
            // Pending output may reach past the inner stream's end: with inner size 100 and 20
            // bytes pending there, here is 120, and an offset of -10 gives 110.
            target = std::max(here, innerSize) - magnitude;
            break;
        }
        default: {
            char message[128];
            std::snprintf(message, sizeof message,
                          LoadStreamMessage("S_Stream", SInvalidSeekOrigin).c_str(), origin);
            throw Exception(message);
        }
    }
    // Staying in place keeps the buffer, so asking for the position costs neither a flush nor a
    // refill.
    if (target == here) return target;
    if (mode_ == BufferMode::Writing && !FlushBuffer())
        throw EStreamError(LoadStreamMessage("S_Stream", SSeekError));
    inner_->Seek(target, soFromBeginning);
    DiscardBuffer();
    return target;
}

void TS_BufferStream::SetSize(int32_t newSize) {
    // Taken while the buffer still counts, then used to put the inner stream at the caller's place
    // before the resize. Dropping the buffer keeps later reads from returning bytes fetched before
    // it.
    const int32_t here = LogicalPosition();
    if (mode_ == BufferMode::Writing) (void)FlushBuffer();
    inner_->Seek(here, soFromBeginning);
    DiscardBuffer();
    inner_->SetSize(newSize);
}

}  // namespace qz
