// DOS date-times (date in the high word, local time) and host times.
#pragma once
#include <cstdint>
#include <ctime>

namespace qz::native {

// -1 when the time cannot be expressed (before 1980 or after 2107).
int32_t DosDateTimeOf(time_t time);
// False when dosDateTime is not a valid date and time. The zone is the one
// in force when the process first converted a time (as for localtime_r).
bool TimeOfDosDateTime(int32_t dosDateTime, time_t& time);

}  // namespace qz::native
