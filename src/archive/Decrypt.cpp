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

// The low byte of the CRC table entry of the keystream byte, by bits 2-15 of
// Key2 (all the keystream byte depends on: bit 0 only swaps the two factors
// of its product). One load instead of a multiply and a load on the chain
// that links one byte's keys to the next.
using TStreamCrcLow = std::array<uint8_t, 1 << 14>;
const TStreamCrcLow& StreamCrcLow() {
    static const TStreamCrcLow table = [] {
        TStreamCrcLow t{};
        for (uint32_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint8_t>(CrcTables[0][KeystreamByte(i << 2)]);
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

void DecryptBytes(TCipherKeys& keys, uint8_t* buffer, int32_t count) {
    // The keys live in registers for the whole block: the buffer may alias
    // anything, so working on the caller's fields would reload them after
    // every byte written. Each step is the standard's key update, regrouped
    // so that little waits for the keystream byte. The CRC table is linear
    // (T[a ^ b] = T[a] ^ T[b]), so the CRC steps split into a part known
    // early and a part of the late byte: Key0's into T[Key0 ^ cipher byte]
    // and T[keystream byte], Key2's into T[Key2] and T[Key1 >> 24]. Key1
    // needs only the low byte of the new Key0, taken from StreamCrcLow().
    uint32_t k0 = keys.Key0, k1 = keys.Key1, k2 = keys.Key2;
    const auto& table = CrcTables[0];
    const uint8_t* const streamCrcLow = StreamCrcLow().data();
    for (uint8_t* p = buffer; p < buffer + count; ++p) {
        const uint8_t cipher = *p;
        const uint32_t early0 = (k0 >> 8) ^ table[(k0 ^ cipher) & 0xFF];
        const uint32_t early1 = k1 * KeyMultiplier + 1;
        const uint32_t early2 = (k2 >> 8) ^ table[k2 & 0xFF];
        const uint8_t low0 = static_cast<uint8_t>(early0 ^ streamCrcLow[(k2 >> 2) & 0x3FFF]);
        const uint8_t stream = KeystreamByte(k2);
        *p = static_cast<uint8_t>(cipher ^ stream);
        k0 = early0 ^ table[stream];
        k1 = early1 + low0 * KeyMultiplier;
        k2 = early2 ^ table[k1 >> 24];
    }
    keys = TCipherKeys{k0, k1, k2};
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
