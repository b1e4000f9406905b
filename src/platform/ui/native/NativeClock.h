// The native backend's virtual clock and its timers. Time passes only when a
// window waits for input: one "think time" of 1000 ms before each scripted
// step (and before an unscripted window is closed), or the milliseconds of a
// "wait" step. Due timers fire in order of their due time.
#pragma once
#include <cstdint>
#include <functional>

namespace qz {
class TTimer;

namespace native {

constexpr uint64_t kThinkTimeMs = 1000;

uint64_t Now();
// Lets time run by the given milliseconds; stops early when stillWaiting
// turns false after a timer fired.
void AdvanceTime(uint64_t milliseconds, const std::function<bool()>& stillWaiting);
// Fires the timers due at the current time.
void FireDueTimers();
void TimerChanged(TTimer& timer);
void TimerDestroyed(TTimer& timer);

}  // namespace native
}  // namespace qz
