#include "platform/ui/native/NativeClock.h"

#include <vector>

#include "platform/ui/Forms.h"

namespace qz::native {
namespace {

struct Armed {
    TTimer* timer;
    uint64_t due;
};

uint64_t now = 0;
// Never destroyed: forms owned by the application object outlive static
// destruction order.
std::vector<Armed>& Timers() {
    static auto* timers = new std::vector<Armed>;
    return *timers;
}

// The armed timer due first at or before limit, or nullptr.
Armed* NextDue(uint64_t limit) {
    Armed* next = nullptr;
    for (Armed& armed : Timers())
        if (armed.due <= limit && (!next || armed.due < next->due)) next = &armed;
    return next;
}

void RunUntil(uint64_t limit, const std::function<bool()>& stillWaiting) {
    while (Armed* armed = NextDue(limit)) {
        TTimer* timer = armed->timer;
        if (armed->due > now) now = armed->due;
        armed->due = now + (timer->Interval() ? timer->Interval() : 1);
        if (timer->OnTimer) timer->OnTimer();
        if (stillWaiting && !stillWaiting()) return;
    }
    if (limit > now) now = limit;
}

}  // namespace

uint64_t Now() { return now; }

void AdvanceTime(uint64_t milliseconds, const std::function<bool()>& stillWaiting) {
    RunUntil(now + milliseconds, stillWaiting);
}

void FireDueTimers() { RunUntil(now, nullptr); }

void TimerChanged(TTimer& timer) {
    TimerDestroyed(timer);
    if (timer.Enabled()) Timers().push_back({&timer, now + (timer.Interval() ? timer.Interval() : 1)});
}

void TimerDestroyed(TTimer& timer) {
    auto& timers = Timers();
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->timer == &timer) {
            timers.erase(it);
            return;
        }
    }
}

}  // namespace qz::native
