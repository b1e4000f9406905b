// Traditional PKWARE decryption: the password check against the CRC or the
// DOS time, retries with another password, and decrypted data for stored and
// deflated members, also long ones decrypted a chunk ahead on a helper thread.
#include <gtest/gtest.h>

#include "DecodeHarness.h"

namespace qz::test {
namespace {

// The cipher written out from the ZIP application note, independently of the
// reader's code, to encrypt test data.
class TEncryptor {
public:
    explicit TEncryptor(const std::string& password) {
        for (const char c : password) Update(static_cast<uint8_t>(c));
    }
    Bytes Encrypt(const Bytes& plain) {
        Bytes out;
        for (const uint8_t p : plain) {
            const uint32_t t = (k2_ | 2) & 0xFFFF;
            out.push_back(static_cast<uint8_t>(p ^ static_cast<uint8_t>((t * (t ^ 1)) >> 8)));
            Update(p);
        }
        return out;
    }

private:
    static uint32_t Crc(uint32_t crc, uint8_t b) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        return crc;
    }
    void Update(uint8_t p) {
        k0_ = Crc(k0_, p);
        k1_ = (k1_ + (k0_ & 0xFF)) * 134775813u + 1;
        k2_ = Crc(k2_, static_cast<uint8_t>(k1_ >> 24));
    }
    uint32_t k0_ = 305419896u, k1_ = 591751049u, k2_ = 878082192u;
};

// An encrypted member: 12-byte header whose last byte is check, then data.
Bytes EncryptedMember(const std::string& password, uint8_t check, const Bytes& data) {
    Bytes plain{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, check};
    plain.insert(plain.end(), data.begin(), data.end());
    return TEncryptor(password).Encrypt(plain);
}

TEST(Decrypt, InfoZipEncryptedMembersDecodeLikeTheirPlainTwins) {
    if (FixtureDir().empty()) GTEST_SKIP() << "fixtures not made (no zip program)";
    ExpectFixtureDecodes("encrypted.zip", "fixture-pw");
    ExpectFixtureDecodes("encrypted-stored.zip", "fixture-pw");
    // Streamed: sizes and CRC after the data, the check byte from the time.
    const auto flags = ExpectFixtureDecodes("streamed.zip", "fixture-pw");
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_EQ(flags[0] & 0x09, 0x09);
}

TEST(Decrypt, CheckValueComesFromTheCrcOrWithADataDescriptorFromTheTime) {
    const Bytes data = ToBytes("secret data");
    const uint32_t crc = Crc32Of(data);
    const uint32_t dateTime = 0x5A3B7C21;  // time 0x7C21: check byte 0x7C
    struct Case {
        const char* name;
        uint16_t flags;
        uint8_t check;
        bool accepted;
    };
    const Case cases[] = {
        {"CRC high byte", 0x01, static_cast<uint8_t>(crc >> 24), true},
        {"time high byte with a data descriptor", 0x09, 0x7C, true},
        {"time byte without a data descriptor", 0x01, 0x7C, false},
        {"CRC byte with a data descriptor", 0x09, static_cast<uint8_t>(crc >> 24), false},
    };
    for (const auto& c : cases) {
        const auto out = Decode(0, EncryptedMember("pw", c.check, data), static_cast<int32_t>(data.size()), c.flags,
                                "pw", crc, dateTime);
        EXPECT_EQ(out.PasswordOk, c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(out.Output, data) << c.name;
        }
    }
}

TEST(Decrypt, EmptyPasswordIsAcceptedWhenTheCheckByteMatches) {
    const Bytes data = ToBytes("opened with the empty password");
    const uint32_t crc = Crc32Of(data);
    const auto out = Decode(0, EncryptedMember("", static_cast<uint8_t>(crc >> 24), data),
                            static_cast<int32_t>(data.size()), 1, "", crc);
    EXPECT_TRUE(out.PasswordOk);
    EXPECT_EQ(out.Output, data);
    EXPECT_EQ(out.Crc, crc);
}

TEST(Decrypt, FailedCheckRewindsTheHeaderForAnotherPassword) {
    const Bytes data = ToBytes("try again");
    const uint32_t crc = Crc32Of(data);
    const Bytes member = EncryptedMember("right", static_cast<uint8_t>(crc >> 24), data);
    TTestHost host;
    host.Flags = 1;
    host.Crc = crc;
    host.Compressed = static_cast<int32_t>(member.size());
    host.Uncompressed = static_cast<int32_t>(data.size());
    TMemoryStream archive(member), target;
    TExtractState state(host);
    EXPECT_FALSE(state.CheckPassword("wrong", archive));
    EXPECT_EQ(archive.Position(), 0);
    EXPECT_EQ(host.Compressed, static_cast<int32_t>(member.size()));
    ASSERT_TRUE(state.CheckPassword("right", archive));
    EXPECT_EQ(archive.Position(), 12);
    EXPECT_EQ(host.Compressed, static_cast<int32_t>(data.size()));
    state.StartMember(&archive, &target);
    state.ExpandMember();
    EXPECT_EQ(target.Bytes(), data);
}

TEST(Decrypt, KeysRunOnAcrossBlocksAndAShortHeaderFailsTheCheck) {
    Bytes data(50000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
    const uint32_t crc = Crc32Of(data);
    const auto out = Decode(0, EncryptedMember("k", static_cast<uint8_t>(crc >> 24), data),
                            static_cast<int32_t>(data.size()), 1, "k", crc);
    EXPECT_EQ(out.Output, data);
    EXPECT_EQ(out.Crc, crc);

    const Bytes header = EncryptedMember("k", 0x00, {});
    const auto shortHeader = Decode(0, Bytes(header.begin(), header.begin() + 5), 0, 1, "k", 0x00FFFFFF);
    EXPECT_FALSE(shortHeader.PasswordOk);
}

// Long members are decrypted in chunks on a helper thread: the output is the
// same at and around every chunk boundary, and the refill blocks that do not
// divide a chunk carry the keys across.
TEST(Decrypt, LongMembersDecryptAheadToTheSameBytesAroundEveryChunkBoundary) {
    constexpr int32_t chunk = TDecryptAhead::kChunk;
    for (const int32_t size : {2 * chunk - 1, 2 * chunk, 2 * chunk + 1, 3 * chunk + 7 * 16000 + 5}) {
        SCOPED_TRACE(size);
        Bytes data(static_cast<size_t>(size));
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
        const uint32_t crc = Crc32Of(data);
        const auto out = Decode(0, EncryptedMember("ahead", static_cast<uint8_t>(crc >> 24), data), size, 1, "ahead", crc);
        ASSERT_TRUE(out.PasswordOk);
        EXPECT_EQ(out.Output, data);
        EXPECT_EQ(out.Crc, crc);
    }
}

// Members decrypted side by side, as the reader's helper runs them: each lane
// comes out as the member encrypted on its own, whatever the number of lanes
// and wherever the shorter ones end.
TEST(Decrypt, MembersDecryptedSideBySideComeOutAsEachOnItsOwn) {
    for (const std::vector<size_t>& sizes :
         std::vector<std::vector<size_t>>{{700}, {0, 1}, {513, 9000}, {1, 4000, 4001}, {3000, 20, 3000}}) {
        SCOPED_TRACE(::testing::PrintToString(sizes));
        std::vector<Bytes> plain, cipher;
        std::vector<TDecryptLane> lanes;
        for (size_t m = 0; m < sizes.size(); ++m) {
            plain.emplace_back(sizes[m]);
            for (size_t i = 0; i < sizes[m]; ++i) plain.back()[i] = static_cast<uint8_t>((i * 2654435761u + m) >> 11);
            const std::string password = "lane" + std::to_string(m);
            cipher.push_back(TEncryptor(password).Encrypt(plain.back()));
            lanes.push_back({CipherKeysOf(password), cipher.back().data(), cipher.back().size()});
        }
        for (;;) {
            std::vector<TDecryptLane> going;
            for (const TDecryptLane& lane : lanes)
                if (lane.left > 0) going.push_back(lane);
            if (going.empty()) break;
            size_t step = going[0].left;
            for (const TDecryptLane& lane : going) step = std::min(step, lane.left);
            DecryptInterleaved(going.data(), static_cast<int>(going.size()), step);
            for (size_t m = 0, g = 0; m < lanes.size(); ++m)
                if (lanes[m].left > 0) lanes[m] = going[g++];
        }
        for (size_t m = 0; m < sizes.size(); ++m) EXPECT_EQ(cipher[m], plain[m]) << "member " << m;
    }
}

}  // namespace
}  // namespace qz::test
