// Test support for the decoders: a host that records what the decoders ask
// of the component, a one-call decode of member data, and a minimal reader of
// ZIP central directories to find member data in real archives.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/Crc32.h"
#include "archive/ExtractState.h"
#include "platform/services/MemoryStream.h"
#include "Corpus.h"
#include "ZipDirectoryReader.h"

namespace qz::test {


inline Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline uint32_t Crc32Of(const Bytes& data) { return ~Crc32Update(0xFFFFFFFFu, data.data(), data.size()); }

// Writes bit fields least significant bit first, as ZIP's methods read them.
class TBitWriter {
public:
    void Put(uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) Bit((value >> i) & 1);
    }
    // A prefix code, most significant bit first.
    void PutCode(uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
    }
    void PutBytes(const Bytes& bytes) {
        for (const uint8_t b : bytes) Put(b, 8);
    }
    Bytes Finish() {
        if (count_) bytes_.push_back(static_cast<uint8_t>(acc_));
        acc_ = count_ = 0;
        return bytes_;
    }

private:
    void Bit(uint32_t b) {
        acc_ |= b << count_;
        if (++count_ == 8) {
            bytes_.push_back(static_cast<uint8_t>(acc_));
            acc_ = count_ = 0;
        }
    }
    Bytes bytes_;
    uint32_t acc_ = 0;
    int count_ = 0;
};

// Canonical codes of RFC 1951 3.2.2 for the given lengths.
inline std::vector<uint32_t> CanonicalCodes(const std::vector<int>& lengths) {
    int count[17] = {};
    for (const int l : lengths) ++count[l];
    count[0] = 0;
    uint32_t next[18] = {};
    for (int len = 1; len <= 16; ++len) next[len + 1] = (next[len] + count[len]) << 1;
    std::vector<uint32_t> codes(lengths.size());
    for (size_t i = 0; i < lengths.size(); ++i)
        if (lengths[i]) codes[i] = next[lengths[i]]++;
    return codes;
}


class TTestHost : public TExtractHost {
public:
    uint16_t Flags = 0, Method = 0;
    int32_t Compressed = 0, Uncompressed = 0;
    uint32_t Crc = 0, DateTime = 0;
    uint32_t Running = 0;
    int64_t Done = 0, Total = 0;
    TCipherKeys Keys;
    bool Process = true, Cancel = false;
    int ProcessCalls = 0;
    std::function<void()> OnProcess;           // runs inside ProcessMessages
    std::vector<TStream*> Volumes;             // handed out by OpenNextVolume, in order
    bool MultiVolume = false;
    bool Percents = false;
    std::vector<int> FilePercents, TotalPercents;
    std::vector<std::string> Messages;

    uint16_t MemberFlags() override { return Flags; }
    uint16_t MemberCompressionMethod() override { return Method; }
    int32_t& MemberCompressedSize() override { return Compressed; }
    int32_t MemberUncompressedSize() override { return Uncompressed; }
    uint32_t MemberCrc32() override { return Crc; }
    uint32_t MemberDateTime() override { return DateTime; }
    uint32_t& RunningCrc() override { return Running; }
    int64_t& TotalDone() override { return Done; }
    int64_t TotalBytes() override { return Total; }
    TCipherKeys& CipherKeys() override { return Keys; }
    bool DoProcessMessages() override { return Process; }
    void ProcessMessages() override {
        ++ProcessCalls;
        if (OnProcess) OnProcess();
    }
    bool& CancelRequested() override { return Cancel; }
    bool CanContinueOnNextVolume() override { return MultiVolume; }
    TStream* OpenNextVolume() override {
        if (Volumes.empty()) return nullptr;
        TStream* next = Volumes.front();
        Volumes.erase(Volumes.begin());
        return next;
    }
    bool HasFilePercentDone() override { return Percents; }
    void FilePercentDone(int percent) override { FilePercents.push_back(percent); }
    bool HasTotalPercentDone() override { return Percents; }
    void TotalPercentDone(int percent) override { TotalPercents.push_back(percent); }
    void ShowMessage(const std::string& text, const std::string& caption) override {
        Messages.push_back(caption + ": " + text);
    }
};

// What one decode produced.
struct TDecodeOutcome {
    Bytes Output;
    uint32_t Crc = 0;            // complemented RunningCrc
    std::string Error;           // what() of an exception that left the method, else empty
    bool PasswordOk = true;
};

// Decodes one member's data (with its 12-byte header when flags bit 0 is set)
// with method, declaring uncompressedSize.
inline TDecodeOutcome Decode(uint16_t method, const Bytes& data, int32_t uncompressedSize, uint16_t flags = 0,
                             const std::string& password = "", uint32_t storedCrc = 0, uint32_t dateTime = 0,
                             TTestHost* hostOut = nullptr) {
    TTestHost localHost;
    TTestHost& host = hostOut ? *hostOut : localHost;
    host.Method = method;
    host.Flags = flags;
    host.Compressed = static_cast<int32_t>(data.size());
    host.Uncompressed = uncompressedSize;
    host.Crc = storedCrc;
    host.DateTime = dateTime;
    TMemoryStream archive(data);
    TMemoryStream target;
    auto state = std::make_unique<TExtractState>(host);
    TDecodeOutcome out;
    try {
        if ((flags & 1) && !state->CheckPassword(password, archive)) {
            out.PasswordOk = false;
            return out;
        }
        state->StartMember(&archive, &target);
        state->ExpandMember();
    } catch (const std::exception& e) {
        out.Error = e.what();
    }
    out.Output = target.Bytes();
    out.Crc = ~host.Running;
    return out;
}

// Decodes member m of zip as the component would.
inline TDecodeOutcome DecodeMember(const Bytes& zip, const TZipMember& m, const std::string& password = "") {
    return Decode(m.Method, MemberData(zip, m), static_cast<int32_t>(m.UncompressedSize), m.Flags, password, m.Crc,
                  m.DateTime);
}

}  // namespace qz::test

namespace qz::test {

// The folder of the Info-ZIP fixtures (tests/archive/fixtures), or empty when
// they were not made (no zip program on the build host).
inline std::string FixtureDir() {
    const std::string dir = std::string(QZ_TEST_BINARY_DIR) + "/fixtures";
    return std::ifstream(dir + "/stamp").good() ? dir : std::string();
}

// Decodes every member of fixture archive name and compares it with its
// source file; gives the members' flags.
inline std::vector<uint16_t> ExpectFixtureDecodes(const std::string& name, const std::string& password = "") {
    const std::string dir = FixtureDir();
    const Bytes zip = ReadFile(dir + "/" + name);
    const auto members = ReadZipDirectory(zip);
    EXPECT_FALSE(members.empty()) << name;
    std::vector<uint16_t> flags;
    for (const auto& m : members) {
        const Bytes expected = ReadFile(dir + "/src/" + (m.Name == "-" ? std::string("text.txt") : m.Name));
        const auto out = DecodeMember(zip, m, password);
        EXPECT_TRUE(out.PasswordOk) << name << " " << m.Name;
        EXPECT_EQ(out.Error, "") << name << " " << m.Name;
        EXPECT_TRUE(out.Output == expected) << name << " " << m.Name << ": " << out.Output.size() << " bytes";
        EXPECT_EQ(out.Crc, m.Crc) << name << " " << m.Name;
        flags.push_back(m.Flags);
    }
    return flags;
}

}  // namespace qz::test
