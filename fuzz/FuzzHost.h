// Decoding of one member for the fuzz targets, with a host that has nothing
// attached, without writing (TargetStream is empty).
#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "DetachedHost.h"
#include "archive/ExtractState.h"
#include "platform/services/Exceptions.h"
#include "platform/services/MemoryStream.h"

namespace qz::fuzz {

// Decodes data as one member of method with the given flags and declared
// size; the reader's own exceptions are expected outcomes.
inline void DecodeMember(uint16_t method, uint16_t flags, int32_t size, const uint8_t* data, size_t n,
                         const std::string* password = nullptr) {
    static test::TDetachedHost host;
    host.HasPercentEvents = true;
    static TExtractState state(host);
    host.Method = method;
    host.Flags = flags;
    host.Uncompressed = size;
    host.Compressed = static_cast<int32_t>(n);
    TMemoryStream archive(std::vector<uint8_t>(data, data + n));
    try {
        if (password) state.DecryptEncryptionHeader(*password, archive);
        state.StartMember(&archive, nullptr);
        state.ExpandMember();
    } catch (const Exception&) {
    }
}

inline int32_t Size16(const uint8_t* p) { return int32_t{p[0]} | int32_t{p[1]} << 8; }

}  // namespace qz::fuzz
