// What decoding one member came to: the one vocabulary of every decoder, of
// the extraction component's OnMemberOutcome event and of the programs that
// report it.
#pragma once
#include <cstdint>

namespace qz {

enum class TMemberOutcome : uint8_t {
    moGood,               // the decoder reached the end of the member's data normally
    moDataError,          // the data (or the member's local header) is damaged
    moTruncated,          // the member's compressed bytes ran out before its end
    moUnsupportedMethod,  // a compression method the reader does not know: nothing decoded
};

// A decoder's result: the outcome and, unless it is moGood, a short text that
// says what was found (a string constant; empty for moGood).
struct TDecodeResult {
    TMemberOutcome Outcome = TMemberOutcome::moGood;
    const char* Reason = "";

    bool Good() const { return Outcome == TMemberOutcome::moGood; }
};

inline constexpr TDecodeResult DecodeGood{};
inline constexpr TDecodeResult DataError(const char* reason) { return {TMemberOutcome::moDataError, reason}; }
inline constexpr TDecodeResult Truncated(const char* reason) { return {TMemberOutcome::moTruncated, reason}; }

// The outcome's name for messages: "good", "data error", "truncated",
// "unsupported method".
const char* OutcomeName(TMemberOutcome outcome);

}  // namespace qz
