// TMemoryStream: a stream over a growable block of memory.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/services/Stream.h"

namespace qz {

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    // Origins other than the three SeekOrigin values leave the position as it is.
    int32_t Seek(int32_t offset, int origin) override;
    void SetSize(int32_t newSize) override;

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    int32_t position_ = 0;
};

}  // namespace qz
