// The decoders' host for the fuzz targets: a single member with no volumes,
// messages or events, decoded without writing (TargetStream is empty).
#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "archive/ExtractState.h"
#include "platform/Exceptions.h"
#include "platform/MemoryStream.h"

namespace qz::fuzz {

class TFuzzHost : public TExtractHost {
public:
    uint16_t Flags = 0, Method = 0;
    int32_t Compressed = 0, Uncompressed = 0;
    uint32_t Running = 0;
    int64_t Done = 0;
    TCipherKeys Keys;
    bool Cancel = false;

    uint16_t MemberFlags() override { return Flags; }
    uint16_t MemberCompressionMethod() override { return Method; }
    int32_t& MemberCompressedSize() override { return Compressed; }
    int32_t MemberUncompressedSize() override { return Uncompressed; }
    uint32_t MemberCrc32() override { return 0; }
    uint32_t MemberDateTime() override { return 0; }
    uint32_t& RunningCrc() override { return Running; }
    int64_t& TotalDone() override { return Done; }
    int64_t TotalBytes() override { return Uncompressed; }
    TCipherKeys& CipherKeys() override { return Keys; }
    bool DoProcessMessages() override { return false; }
    void ProcessMessages() override {}
    bool& CancelRequested() override { return Cancel; }
    bool CanContinueOnNextVolume() override { return false; }
    TStream* OpenNextVolume() override { return nullptr; }
    bool HasFilePercentDone() override { return true; }
    void FilePercentDone(int) override {}
    bool HasTotalPercentDone() override { return true; }
    void TotalPercentDone(int) override {}
    void ShowMessage(const std::string&, const std::string&) override {}
};

// Decodes data as one member of method with the given flags and declared
// size; the reader's own exceptions are expected outcomes.
inline void DecodeMember(uint16_t method, uint16_t flags, int32_t size, const uint8_t* data, size_t n,
                         const std::string* password = nullptr) {
    static TFuzzHost host;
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
