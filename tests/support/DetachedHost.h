// A decoder host with nothing attached, for the benchmarks and fuzz targets:
// one member, no volumes, messages or events, no CRC or date to compare.
#pragma once
#include <cstdint>
#include <string>

#include "archive/ExtractState.h"

namespace qz::test {

class TDetachedHost : public TExtractHost {
public:
    uint16_t Flags = 0, Method = 0;
    int32_t Compressed = 0, Uncompressed = 0;
    uint32_t Running = 0;
    int64_t Done = 0;
    TCipherKeys Keys;
    bool Cancel = false;
    bool HasPercentEvents = false;  // whether the decoders report progress (to nowhere)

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
    bool HasFilePercentDone() override { return HasPercentEvents; }
    void FilePercentDone(int) override {}
    bool HasTotalPercentDone() override { return HasPercentEvents; }
    void TotalPercentDone(int) override {}
    void ShowMessage(const std::string&, const std::string&) override {}
};

}  // namespace qz::test
