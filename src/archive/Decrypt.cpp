// The traditional PKWARE decryption of the ZIP application note: key set-up
// from the password, the 12-byte encryption header with its check byte, and
// in-place decryption of member data.
#include <array>
#include <cstring>

#include "archive/Crc32.h"
#include "archive/ExtractState.h"

namespace qz {
namespace {

constexpr uint32_t KeyMultiplier = 134775813u;

inline void UpdateKeys(uint32_t& k0, uint32_t& k1, uint32_t& k2, uint8_t plain) {
    k0 = Crc32Byte(k0, plain);
    k1 = (k1 + (k0 & 0xFF)) * KeyMultiplier + 1;
    k2 = Crc32Byte(k2, static_cast<uint8_t>(k1 >> 24));
}

inline uint8_t KeystreamByte(uint32_t k2) {
    const uint32_t t = (k2 | 2) & 0xFFFF;
    return static_cast<uint8_t>((t * (t ^ 1)) >> 8);
}

// What the keystream byte and the low byte of its CRC table entry are, by
// bits 2-15 of Key2 (all the keystream byte depends on: bit 0 only swaps the
// two factors of its product): the stream byte in the low half, the CRC
// byte in the high half. One load instead of a multiply and a load on the
// chain that links one byte's keys to the next.
using TStreamTable = std::array<uint16_t, 1 << 14>;
const TStreamTable& StreamTable() {
    static const TStreamTable table = [] {
        TStreamTable t{};
        for (uint32_t i = 0; i < t.size(); ++i) {
            const uint8_t stream = KeystreamByte(i << 2);
            t[i] = static_cast<uint16_t>(stream | (CrcTables[0][stream] & 0xFF) << 8);
        }
        return t;
    }();
    return table;
}

}  // namespace

TCipherKeys CipherKeysOf(const std::string& password) {
    uint32_t k0 = 305419896u, k1 = 591751049u, k2 = 878082192u;
    for (const char c : password) UpdateKeys(k0, k1, k2, static_cast<uint8_t>(c));
    return TCipherKeys{k0, k1, k2};
}

namespace {

// The keys of each lane live in registers for the whole block: the buffers
// may alias anything, so working on the callers' fields would reload them
// after every byte written. Each step is the standard's key update, regrouped
// so that little waits for the keystream byte. The CRC table is linear
// (T[a ^ b] = T[a] ^ T[b]), so the CRC steps split into a part known early
// and a part of the late byte: Key0's into T[Key0 ^ cipher byte] and
// T[keystream byte], Key2's into T[Key2] and T[Key1 >> 24]. Key1 needs only
// the low byte of the new Key0, taken from StreamTable().
template <int N>
void DecryptSideBySide(TDecryptLane* lanes, size_t count) {
    uint32_t k0[N], k1[N], k2[N];
    uint8_t* bytes[N];
    for (int j = 0; j < N; ++j) {
        k0[j] = lanes[j].keys.Key0;
        k1[j] = lanes[j].keys.Key1;
        k2[j] = lanes[j].keys.Key2;
        bytes[j] = lanes[j].next;
    }
    const uint32_t* const table = CrcTables[0].data();
    const uint16_t* const streamTable = StreamTable().data();
    for (size_t i = 0; i < count; ++i) {
#pragma GCC unroll 4
        for (int j = 0; j < N; ++j) {
            const uint8_t cipher = bytes[j][i];
            const uint32_t early0 = (k0[j] >> 8) ^ table[(k0[j] ^ cipher) & 0xFF];
            const uint32_t early1 = k1[j] * KeyMultiplier + 1;
            const uint32_t early2 = (k2[j] >> 8) ^ table[k2[j] & 0xFF];
            const uint32_t pair = streamTable[(k2[j] >> 2) & 0x3FFF];
            const uint8_t low0 = static_cast<uint8_t>(early0 ^ (pair >> 8));
            const uint8_t stream = static_cast<uint8_t>(pair);
            bytes[j][i] = static_cast<uint8_t>(cipher ^ stream);
            k0[j] = early0 ^ table[stream];
            k1[j] = early1 + low0 * KeyMultiplier;
            k2[j] = early2 ^ table[k1[j] >> 24];
        }
    }
    for (int j = 0; j < N; ++j) {
        lanes[j].keys = TCipherKeys{k0[j], k1[j], k2[j]};
        lanes[j].next += count;
        lanes[j].left -= count;
    }
}

}  // namespace

void DecryptBytes(TCipherKeys& keys, uint8_t* buffer, int32_t count) {
    if (count <= 0) return;
    TDecryptLane lane{keys, buffer, static_cast<size_t>(count)};
    DecryptSideBySide<1>(&lane, lane.left);
    keys = lane.keys;
}

void DecryptInterleaved(TDecryptLane* lanes, int laneCount, size_t count) {
    switch (laneCount) {
        case 1: return DecryptSideBySide<1>(lanes, count);
        case 2: return DecryptSideBySide<2>(lanes, count);
        default: return DecryptSideBySide<kDecryptLanes>(lanes, count);
    }
}

void TExtractState::InitCipherKeys(const std::string& password) { Host.CipherKeys() = CipherKeysOf(password); }

void TExtractState::DecryptBlock(uint8_t* buffer, int32_t count) { DecryptBytes(Host.CipherKeys(), buffer, count); }

uint8_t TExtractState::DecryptEncryptionHeader(const std::string& password, TStream& stream) {
    // A short read leaves zeros in the missing bytes; the check then fails.
    uint8_t header[12] = {};
    stream.Read(header, sizeof header);
    Host.MemberCompressedSize() -= 12;
    InitCipherKeys(password);
    DecryptBlock(header, sizeof header);
    return header[11];
}

uint8_t TExtractState::PasswordCheckValue() {
    if (Host.MemberFlags() & 0x08) return static_cast<uint8_t>(Host.MemberDateTime() >> 8);
    return static_cast<uint8_t>(Host.MemberCrc32() >> 24);
}

bool TExtractState::CheckPassword(const std::string& password, TStream& archive) {
    if (DecryptEncryptionHeader(password, archive) == PasswordCheckValue()) return true;
    archive.Seek(-12, soFromCurrent);
    Host.MemberCompressedSize() += 12;
    return false;
}

}  // namespace qz
