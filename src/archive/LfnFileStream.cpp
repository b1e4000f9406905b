/*
 * Moves file data through two stacked buffers: the base class's buffer feeds a transfer stream,
 * which feeds the platform file. Pending output must leave the upper buffer before the transfers
 * are flushed or destroyed, and both need the file still present. The remaining functions stand
 * apart from the streams: two string helpers, and DOS date-time code that splits the packed value
 * into fields, then clamps them or turns them into a day count.
 */
#include "archive/LfnFileStream.h"

#include <algorithm>

namespace qz {

TLFNFileStream::TLFNFileStream(const std::string& fileName, unsigned mode)
    : TLFNFileStream(std::make_unique<TFileStream>(fileName, mode)) {}

// The base starts without an inner stream because transfers_ is built after it; file_ is declared
// before transfers_, so file_.get() is already set.
TLFNFileStream::TLFNFileStream(std::unique_ptr<TFileStream> file)
    : TS_BufferStream(nullptr), file_(std::move(file)), transfers_(std::make_unique<TTransferStream>(file_.get())) {
    SetInner(transfers_.get());
}

// After ReleaseFile transfers_ is null, so nothing is written a second time.
TLFNFileStream::~TLFNFileStream() {
    // The buffers are written out while the file is still open.
    if (transfers_) FinishBuffer();
    transfers_.reset();
}

std::unique_ptr<TFileStream> TLFNFileStream::ReleaseFile() {
    FinishBuffer();
    transfers_.reset();  // writes its pending output
    SetInner(nullptr);
    return std::move(file_);
}

bool TLFNFileStream::WriteToFile() {
    // The result is kept, not returned at once, so the transfers are flushed even when the upper
    // buffer fails.
    const bool buffered = Mode() != BufferMode::Writing || FlushBuffer();
    return transfers_->Flush() && buffered;
}

std::string& SlashesToBackslashes(std::string& text) {
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

std::string RightPart(const std::string& text, int n) {
    // A negative n counts as 0 and gives an empty string.
    const size_t count = static_cast<size_t>(std::max(n, 0));
    return count >= text.size() ? text : text.substr(text.size() - count);
}

namespace {

// The fields of a DOS date-time.
struct DosFields {
    uint32_t seconds2, minute, hour, day, month, year;  // year counted from 1980
};

DosFields SplitDosDateTime(uint32_t v) {
    return {v & 0x1F, (v >> 5) & 0x3F, (v >> 11) & 0x1F, (v >> 16) & 0x1F, (v >> 21) & 0x0F, (v >> 25) & 0x7F};
}

uint32_t JoinDosDateTime(const DosFields& f) {
    return f.seconds2 | (f.minute << 5) | (f.hour << 11) | (f.day << 16) | (f.month << 21) | (f.year << 25);
}

}  // namespace

// The day is clamped without regard to the month, so 31 February passes unchanged. A value of 0
// becomes 0x00210000, 1 January 1980.
uint32_t RepairDosDateTime(uint32_t value) {
    DosFields f = SplitDosDateTime(value);
    const DosFields before = f;
    f.seconds2 = std::min<uint32_t>(f.seconds2, 29);  // seconds 0 to 59, stored halved
    f.minute = std::min<uint32_t>(f.minute, 59);
    f.hour = std::min<uint32_t>(f.hour, 23);
    f.day = std::clamp<uint32_t>(f.day, 1, 31);
    f.month = std::clamp<uint32_t>(f.month, 1, 12);
    f.year = std::min<uint32_t>(f.year, 2099 - 1980);
    if (f.seconds2 == before.seconds2 && f.minute == before.minute && f.hour == before.hour &&
        f.day == before.day && f.month == before.month && f.year == before.year)
        return value;
    return JoinDosDateTime(f);
}

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days from 0001-01-01 to the given date (proleptic Gregorian).
long DaysBefore(int year, int month, int day) {
    const long y = year - 1;
    long days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    return days + day - 1;
}

}  // namespace

bool TryDosDateTimeToDateTime(uint32_t value, double& dateTime) {
    const DosFields f = SplitDosDateTime(value);
    const int year = static_cast<int>(f.year) + 1980;
    const int month = static_cast<int>(f.month);
    const int day = static_cast<int>(f.day);
    // The month is tested first because DaysInMonth uses it as an array index.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
    if (f.hour > 23 || f.minute > 59 || f.seconds2 > 29) return false;
    // 1 January 1980 gives 29221 here; noon then adds 43200 / 86400 = 0.5.
    const long days = DaysBefore(year, month, day) - DaysBefore(1899, 12, 30);
    const double seconds = f.hour * 3600.0 + f.minute * 60.0 + f.seconds2 * 2.0;
    dateTime = static_cast<double>(days) + seconds / 86400.0;
    return true;
}

}  // namespace qz
