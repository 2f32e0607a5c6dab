/*
 * Converts between ISO 8601 text and milliseconds since 1970, working in whole days plus the time
 * within the day. For parsing, one Cursor moves forward over the trimmed text and parseIsoTimeMs
 * checks each field as it is read, so the first bad one ends the parse; zoneOffsetMinutes comes
 * last and also insists that nothing follows. For formatting, civilTime splits the number into
 * fields and formatIsoTimeMs prints them. Both calendar formulas count years from March, which
 * puts the leap day at the end.
 */
#include "IsoTime.h"

#include <cstdio>

namespace vt {
namespace {

constexpr std::int64_t MsPerDay = 86'400'000;

bool isLeap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// The month indexes the table unchecked, so callers must have it within 1 to 12 first.
int daysInMonth(int year, int month)
{
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : Days[month - 1];
}

// Days from 1970-01-01 to a date (H. Hinnant's days_from_civil).
std::int64_t daysFromCivil(int year, int month, int day)
{
    const int y = year - (month <= 2);
    // Division truncates toward zero, so negative years are shifted to round down: January of year
    // 0 has y = -1, which gives era -1 and yearOfEra 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    // For 2026-05-01 May is month 2 counted from March, so dayOfYear is 308 / 5 = 61; with era 5
    // and yearOfEra 26, dayOfEra is 9557 and the result 20574.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return std::int64_t(era) * 146097 + dayOfEra - 719468;
}

// Reads the text from left to right, one field at a time.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++pos_;
        return true;
    }

    // Exactly `count` digits.
    std::optional<int> digits(int count)
    {
        // A failure leaves the cursor behind the digits already read, so a caller has to give up
        // rather than try another form.
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const char c = peek();
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
            ++pos_;
        }
        return value;
    }

    // One or more digits after the decimal mark, as milliseconds.
    std::optional<int> fractionMs()
    {
        int ms = 0, count = 0;
        for (char c = peek(); c >= '0' && c <= '9'; c = peek(), ++count) {
            // Later digits are passed over but not added, so "1239" gives 123 and a long fraction
            // cannot overflow; "25" is padded to 250 below.
            if (count < 3)
                ms = ms * 10 + (c - '0');
            ++pos_;
        }
        if (count == 0)
            return std::nullopt;
        for (; count < 3; ++count)
            ms *= 10;
        return ms;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The zone's offset east of UTC in minutes: "Z", "+hh:mm", "+hhmm", "+hh"
// or nothing (UTC).
std::optional<int> zoneOffsetMinutes(Cursor& in)
{
    if (in.atEnd())
        return 0;
    if (in.take('Z') || in.take('z'))
        return in.atEnd() ? std::optional<int>(0) : std::nullopt;
    const int sign = in.take('+') ? 1 : in.take('-') ? -1 : 0;
    if (sign == 0)
        return std::nullopt;
    const auto hours = in.digits(2);
    if (!hours || *hours > 23)
        return std::nullopt;
    int minutes = 0;
    if (!in.atEnd()) {
        // The colon is optional, so the result of take does not matter.
        in.take(':');
        const auto mm = in.digits(2);
        if (!mm || *mm > 59 || !in.atEnd())
            return std::nullopt;
        minutes = *mm;
    }
    return sign * (*hours * 60 + minutes);
}

} // namespace

std::optional<std::int64_t> parseIsoTimeMs(std::string_view text)
{
    Cursor in(trimmed(text));
    const auto year = in.digits(4);
    if (!year || !in.take('-'))
        return std::nullopt;
    const auto month = in.digits(2);
    if (!month || *month < 1 || *month > 12 || !in.take('-'))
        return std::nullopt;
    const auto day = in.digits(2);
    if (!day || *day < 1 || *day > daysInMonth(*year, *month) || !(in.take('T') || in.take('t')))
        return std::nullopt;
    const auto hour = in.digits(2);
    if (!hour || *hour > 23 || !in.take(':'))
        return std::nullopt;
    const auto minute = in.digits(2);
    if (!minute || *minute > 59 || !in.take(':'))
        return std::nullopt;
    // 60 is a leap second; it reads as the next second.
    const auto second = in.digits(2);
    if (!second || *second > 60)
        return std::nullopt;
    std::optional<int> ms = 0;
    if (in.take('.') || in.take(','))
        ms = in.fractionMs();
    // A bad fraction also empties the offset, so the one check below covers both.
    const auto offset = ms ? zoneOffsetMinutes(in) : std::nullopt;
    if (!offset)
        return std::nullopt;
    // Local time minus the offset is UTC: 10:00 at +02:00 gives 480 minutes. The sum may be
    // negative or exceed a day, as 00:30 at +02:00 does with -90 minutes; adding it to the day
    // count then lands on the neighbouring date.
    const std::int64_t seconds = ((std::int64_t(*hour) * 60 + *minute - *offset) * 60) + *second;
    return daysFromCivil(*year, *month, *day) * MsPerDay + seconds * 1000 + *ms;
}

CivilTime civilTime(std::int64_t ms)
{
    std::int64_t days = ms / MsPerDay;
    std::int64_t inDay = ms % MsPerDay;
    // Rounds down for times before 1970: -1 ms becomes day -1 with 86,399,999 ms, the last
    // millisecond of 1969.
    if (inDay < 0) {
        inDay += MsPerDay;
        --days;
    }
    // H. Hinnant's civil_from_days.
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int dayOfEra = int(z - era * 146097);
    // The terms take out the leap days before dividing by 365. The last one matters only on day
    // 146096, the end of an era: 145999 / 365 stays at year 399, where 146000 would give 400.
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int mp = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * mp + 2) / 5 + 1;
    // mp counts from March, so 10 and 11 are January and February, which belong to the next
    // calendar year; hence the year's + 1 below.
    const int month = mp < 10 ? mp + 3 : mp - 9;
    const int year = int(yearOfEra + era * 400) + (month <= 2);
    const int msOfDay = int(inDay);
    return {year, month, day, msOfDay / 3'600'000, msOfDay / 60'000 % 60, msOfDay / 1000 % 60, msOfDay % 1000};
}

std::string formatIsoTimeMs(std::int64_t ms)
{
    const CivilTime t = civilTime(ms);
    // The year takes at most 10 characters for a 64-bit millisecond count, sign included, and 20
    // follow it, so the text is not cut.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.year, t.month, t.day, t.hour, t.minute,
        t.second, t.millisecond);
    return text;
}

} // namespace vt
