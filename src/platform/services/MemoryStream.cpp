#include "platform/services/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace qz {

int32_t TMemoryStream::Read(void* buffer, int32_t count) {
    const int32_t size = static_cast<int32_t>(bytes_.size());
    if (count <= 0 || position_ < 0 || position_ >= size) return 0;
    const int32_t n = std::min(count, size - position_);
    std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count) {
    if (count <= 0 || position_ < 0) return 0;
    const size_t end = static_cast<size_t>(position_) + static_cast<size_t>(count);
    if (end > bytes_.size()) bytes_.resize(end);
    std::memcpy(bytes_.data() + position_, buffer, static_cast<size_t>(count));
    position_ += count;
    return count;
}

// A position before the start or past the end reads nothing; one beyond the
// 32-bit range wraps, as the arithmetic of the stream's positions does.
int32_t TMemoryStream::Seek(int32_t offset, int origin) {
    switch (origin) {
        case soFromBeginning: position_ = offset; break;
        case soFromCurrent: position_ = static_cast<int32_t>(int64_t{position_} + offset); break;
        case soFromEnd: position_ = static_cast<int32_t>(static_cast<int64_t>(bytes_.size()) + offset); break;
        default: break;
    }
    return position_;
}

void TMemoryStream::SetSize(int32_t newSize) {
    bytes_.resize(static_cast<size_t>(std::max(newSize, 0)));
    position_ = std::min(position_, newSize);
}

}  // namespace qz
