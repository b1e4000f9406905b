#include "platform/services/PhaseTimes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace qz {
namespace {

struct PhaseRow {
    const char* name;
    long calls = 0;
    double seconds = 0;
};

// The rows in the order the phases first ran; printed when the program ends.
class PhaseTable {
public:
    ~PhaseTable() {
        if (rows_.empty()) return;
        std::fprintf(stderr, "%-28s %8s %10s\n", "phase", "calls", "seconds");
        for (const PhaseRow& row : rows_) std::fprintf(stderr, "%-28s %8ld %10.3f\n", row.name, row.calls, row.seconds);
    }

    void Add(const char* name, double seconds) {
        for (PhaseRow& row : rows_)
            if (row.name == name || std::strcmp(row.name, name) == 0) {
                ++row.calls;
                row.seconds += seconds;
                return;
            }
        rows_.push_back({name, 1, seconds});
    }

private:
    std::vector<PhaseRow> rows_;
};

PhaseTable& Table() {
    static PhaseTable table;
    return table;
}

}  // namespace

bool PhaseTimesEnabled() {
    static const bool enabled = [] {
        const char* value = std::getenv("QZ_PHASE_TIMES");
        return value != nullptr && *value != '\0' && std::string(value) != "0";
    }();
    return enabled;
}

TPhaseTimer::TPhaseTimer(const char* name) : name_(PhaseTimesEnabled() ? name : nullptr) {
    if (name_ != nullptr) {
        Table();  // made before the first phase ends, so it outlives every timer
        start_ = std::chrono::steady_clock::now();
    }
}

TPhaseTimer::~TPhaseTimer() {
    if (name_ == nullptr) return;
    Table().Add(name_, std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
}

}  // namespace qz
