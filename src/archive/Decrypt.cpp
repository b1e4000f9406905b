// The traditional PKWARE decryption of the ZIP application note: key set-up
// from the password, the 12-byte encryption header with its check byte, and
// in-place decryption of member data.
#include <cstring>

#include "Crc32.h"
#include "ExtractState.h"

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

}  // namespace

void TExtractState::InitCipherKeys(const std::string& password) {
    uint32_t k0 = 305419896u, k1 = 591751049u, k2 = 878082192u;
    for (const char c : password) UpdateKeys(k0, k1, k2, static_cast<uint8_t>(c));
    Host.CipherKeys() = TCipherKeys{k0, k1, k2};
}

void TExtractState::DecryptBlock(uint8_t* buffer, int32_t count) {
    // The keys live in registers for the whole block: the buffer may alias
    // anything, so working on the component's fields would reload them after
    // every byte written.
    TCipherKeys& keys = Host.CipherKeys();
    uint32_t k0 = keys.Key0, k1 = keys.Key1, k2 = keys.Key2;
    for (uint8_t* p = buffer; p < buffer + count; ++p) {
        const uint8_t plain = static_cast<uint8_t>(*p ^ KeystreamByte(k2));
        *p = plain;
        UpdateKeys(k0, k1, k2, plain);
    }
    keys = TCipherKeys{k0, k1, k2};
}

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
