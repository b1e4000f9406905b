// Phase timers for finding where a run's time goes: each timed phase counts
// its calls and adds up its wall-clock time. Off unless the environment
// variable QZ_PHASE_TIMES is set (to anything but empty or 0); then the table
// (phase, calls, seconds) goes to standard error when the program ends. A
// phase timed inside another is counted in both.
#pragma once
#include <chrono>

namespace qz {

class TPhaseTimer {
public:
    // name: a string literal, the phase's row in the table.
    explicit TPhaseTimer(const char* name);
    ~TPhaseTimer();
    TPhaseTimer(const TPhaseTimer&) = delete;
    TPhaseTimer& operator=(const TPhaseTimer&) = delete;

private:
    const char* name_;
    std::chrono::steady_clock::time_point start_;
};

bool PhaseTimesEnabled();

}  // namespace qz
