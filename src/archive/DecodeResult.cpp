// The names of the member outcomes.
#include "archive/DecodeResult.h"

namespace qz {

const char* OutcomeName(TMemberOutcome outcome) {
    switch (outcome) {
        case TMemberOutcome::moGood: return "good";
        case TMemberOutcome::moDataError: return "data error";
        case TMemberOutcome::moTruncated: return "truncated";
        case TMemberOutcome::moUnsupportedMethod: return "unsupported method";
    }
    // Every case above returns, so only a value outside the enumerators gets here; the caller
    // still receives a printable string, not null.
    return "unknown outcome";
}

}  // namespace qz
