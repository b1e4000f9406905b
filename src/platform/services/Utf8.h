// Encoding and decoding of single UTF-8 characters, for the conversions
// between 8-bit code pages and the UTF-8 of sources, transcripts and disks.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qz {

// Appends c (at most U+10FFFF) to out as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// Decodes the character at text[pos] and moves pos past it. A malformed or
// cut sequence gives nothing and moves pos by one byte.
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& pos);

}  // namespace qz
