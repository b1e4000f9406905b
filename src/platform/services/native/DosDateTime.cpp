#include "platform/services/native/DosDateTime.h"

namespace qz::native {
namespace {

// The local zone's offset from UTC at time, in seconds east.
long OffsetAt(time_t time) {
    tm local{};
    return localtime_r(&time, &local) != nullptr ? local.tm_gmtoff : 0;
}

}  // namespace

int32_t DosDateTimeOf(time_t time) {
    tm local{};
    if (localtime_r(&time, &local) == nullptr) return -1;
    const int year = local.tm_year + 1900;
    if (year < 1980 || year > 2107) return -1;
    const uint32_t date = ((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday;
    const uint32_t clock = (local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2);
    return static_cast<int32_t>((date << 16) | clock);
}

bool TimeOfDosDateTime(int32_t dosDateTime, time_t& time) {
    const auto value = static_cast<uint32_t>(dosDateTime);
    tm local{};
    local.tm_year = static_cast<int>((value >> 25) & 0x7F) + 80;
    local.tm_mon = static_cast<int>((value >> 21) & 0x0F) - 1;
    local.tm_mday = static_cast<int>((value >> 16) & 0x1F);
    local.tm_hour = static_cast<int>((value >> 11) & 0x1F);
    local.tm_min = static_cast<int>((value >> 5) & 0x3F);
    local.tm_sec = static_cast<int>((value & 0x1F) * 2);
    if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday < 1 || local.tm_hour > 23 ||
        local.tm_min > 59 || local.tm_sec > 59) {
        return false;
    }
    // The reading taken as UTC, less the zone's offset; the offset is taken
    // again at the result, which differs only across a change of offset. In
    // the hour skipped when clocks go forward the result lies an hour off, as
    // mktime's would. (mktime itself looks at the zone file on every call,
    // one more system call for each extracted file.)
    const time_t asUtc = timegm(&local);
    if (asUtc == static_cast<time_t>(-1)) return false;
    time = asUtc - OffsetAt(asUtc);
    time = asUtc - OffsetAt(time);
    return true;
}

}  // namespace qz::native
