// TIniFile: reads values of a Windows INI file with the semantics of
// GetPrivateProfileStringA: section and key names without regard to letter
// case, values trimmed of surrounding blanks and quotes, at most 2047 characters.
#pragma once
#include <cstdint>
#include <string>

namespace qz {

class TIniFile {
public:
    explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

    // The value, or defaultValue when the file, section or key is missing.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // The value read as an integer (ParseInteger); defaultValue when it is
    // missing or not an integer.
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t defaultValue) const;

    const std::string& FileName() const { return fileName_; }

    static constexpr size_t kMaxValueLength = 2047;

private:
    std::string fileName_;
};

// Reads an integer: leading blanks, an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x", "X", "0x" or "0X" (up to FFFFFFFF, taken
// as 32 bits). Nothing may follow. False when the text is not such an integer
// or a decimal value is out of the 32-bit range.
bool ParseInteger(const std::string& text, int32_t& value);

}  // namespace qz
