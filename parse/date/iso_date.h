// The date rule: an ISO 8601 date or date-time, read whole from a field's
// text, as a number of days (Octave's datenum) or of seconds since
// 1970-01-01 00:00 UTC (POSIX time).
//
// Accepted: yyyy-mm-dd, optionally followed by 'T' or one space and HH:MM,
// then optionally :SS and a fraction of any length ('.' and digits), then
// optionally 'Z' or an offset: +HH:MM, +HHMM, +HH, or the same with '-'.
// Every part has exactly its digits; nothing else may stand before or
// after. The fields must make a moment that exists: month 1-12, a day the
// month has (29 February only in leap years), hour 0-23 or 24:00 with
// nothing after the minutes but zeros, minute and second 0-59, offset hours
// 0-23 and minutes 0-59.
//
// A date-time with 'Z' or an offset is moved to UTC first (its fields as
// they are at UTC, across midnight, a month's or a year's end); one without
// is taken as written.
//
// datenum: the value Octave's datenum (y, mo, d, h, mi, s) gives for the
// same fields, bit for bit: the whole days as an exact integer, plus
// (h + (mi + s / 60) / 60) / 24 in that order, where s is the seconds'
// text correctly rounded. POSIX: the seconds since the epoch, correctly
// rounded from the exact decimal value.
#ifndef TARNSPLIT_PARSE_DATE_ISO_DATE_H
#define TARNSPLIT_PARSE_DATE_ISO_DATE_H

#include "read_number.h"

#include <cstdint>
#include <string>

namespace tarnsplit::date {

// What a date's value counts.
enum class DateValue { Datenum, Posix };

// The fields of a date-time, as written in the text.
struct DateFields {
    int year = 0, month = 1, day = 1, hour = 0, minute = 0;
    int offsetMinutes = 0;           // to add to reach UTC: "+01:00" is -60
    const char* seconds = nullptr;   // "SS" or "SS.fff" within the text; none: 0
    const char* secondsEnd = nullptr;
};

namespace detail {

inline bool digits(const char* p, int n, int& value) {
    value = 0;
    for (int k = 0; k < n; ++k) {
        const unsigned d = static_cast<unsigned char>(p[k]) - '0';
        if (d > 9) return false;
        value = value * 10 + static_cast<int>(d);
    }
    return true;
}

inline bool isLeap(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

inline int daysInMonth(std::int64_t year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

inline std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Octave's day count of a date (datenum with no time of day): the year
// starts in March so that a leap day is its last.
inline std::int64_t dayNumber(std::int64_t year, int month, int day) {
    static const int kMonthStart[12] = {306, 337, 0, 31, 61, 92, 122, 153, 184, 214, 245, 275};
    if (month < 3) --year;
    return day + kMonthStart[month - 1] + 60 + 365 * year + floorDiv(year, 4) - floorDiv(year, 100) +
           floorDiv(year, 400);
}

// "SS" or "SS.f..." from p within [p, last): where it ends, or nullptr.
inline const char* secondsEnd(const char* p, const char* last) {
    int s;
    if (last - p < 2 || !digits(p, 2, s) || s > 59) return nullptr;
    p += 2;
    if (p != last && *p == '.') {
        const char* const fraction = ++p;
        while (p != last && static_cast<unsigned>(static_cast<unsigned char>(*p) - '0') <= 9) ++p;
        if (p == fraction) return nullptr;
    }
    return p;
}

// Whether [p, last) holds only '0', '.' and ':' (24:00 must be followed by
// zero seconds, if any).
inline bool allZero(const char* p, const char* last) {
    for (; p != last; ++p)
        if (*p != '0' && *p != '.' && *p != ':') return false;
    return true;
}

}  // namespace detail

// Parses [first, last) whole as an ISO date or date-time into fields:
// false, with fields unset, when it is none or names no moment that exists.
inline bool parseIsoDate(const char* first, const char* last, DateFields& fields) {
    using detail::digits;
    const char* p = first;
    if (last - p < 10 || p[4] != '-' || p[7] != '-') return false;
    DateFields f;
    if (!digits(p, 4, f.year) || !digits(p + 5, 2, f.month) || !digits(p + 8, 2, f.day)) return false;
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > detail::daysInMonth(f.year, f.month)) return false;
    p += 10;
    if (p != last) {
        if ((*p != 'T' && *p != ' ') || last - p < 6 || p[3] != ':') return false;
        if (!digits(p + 1, 2, f.hour) || !digits(p + 4, 2, f.minute) || f.hour > 24 || f.minute > 59) return false;
        const char* const clock = p + 1;
        p += 6;
        if (p != last && *p == ':') {
            const char* const end = detail::secondsEnd(p + 1, last);
            if (end == nullptr) return false;
            f.seconds = p + 1;
            f.secondsEnd = end;
            p = end;
        }
        if (f.hour == 24 && !detail::allZero(clock + 2, p)) return false;
        if (p != last) {
            if (*p == 'Z') {
                ++p;
            } else if (*p == '+' || *p == '-') {
                const int sign = *p == '+' ? -1 : 1;  // +01:00 is an hour ahead of UTC
                int h, m = 0;
                const std::ptrdiff_t n = last - p - 1;
                if (n == 2) {
                    if (!digits(p + 1, 2, h)) return false;
                } else if (n == 4) {
                    if (!digits(p + 1, 2, h) || !digits(p + 3, 2, m)) return false;
                } else if (n == 5 && p[3] == ':') {
                    if (!digits(p + 1, 2, h) || !digits(p + 4, 2, m)) return false;
                } else {
                    return false;
                }
                if (h > 23 || m > 59) return false;
                f.offsetMinutes = sign * (h * 60 + m);
                p = last;
            }
            if (p != last) return false;
        }
    }
    fields = f;
    return true;
}

// The fields moved to UTC: the whole days (Octave's day count) and the
// hour and minute of that day. 24:00 stays as written when no offset
// moves it (datenum adds the whole day itself).
inline void utcDay(const DateFields& f, std::int64_t& day, int& hour, int& minute) {
    day = detail::dayNumber(f.year, f.month, f.day);
    hour = f.hour;
    minute = f.minute;
    if (f.offsetMinutes == 0) return;
    const std::int64_t minutes = hour * 60 + minute + f.offsetMinutes;
    const std::int64_t days = detail::floorDiv(minutes, 1440);
    day += days;
    hour = static_cast<int>((minutes - days * 1440) / 60);
    minute = static_cast<int>((minutes - days * 1440) % 60);
}

// The seconds as a double, correctly rounded; 0 when there are none.
inline double secondsValue(const DateFields& f) {
    if (f.seconds == nullptr) return 0.0;
    double s = 0.0;
    number::readNumber(f.seconds, f.secondsEnd, s);
    return s;
}

// Octave's datenum of the fields (at UTC where an offset is given).
inline double datenumOf(const DateFields& f) {
    std::int64_t day;
    int hour, minute;
    utcDay(f, day, hour, minute);
    const double s = secondsValue(f);
    return static_cast<double>(day) + (hour + (minute + s / 60.0) / 60.0) / 24.0;
}

// The day count of 1970-01-01.
constexpr std::int64_t kEpochDay = 719529;

// Seconds since 1970-01-01 00:00 UTC: the whole seconds exact, and the
// fraction's digits read with them, so that the value is rounded once.
inline double posixOf(const DateFields& f) {
    std::int64_t day;
    int hour, minute;
    utcDay(f, day, hour, minute);
    std::int64_t whole = (day - kEpochDay) * 86400 + hour * 3600 + minute * 60;
    const char* fraction = nullptr;  // the digits after the point
    const char* fractionEnd = nullptr;
    if (f.seconds != nullptr) {
        whole += (f.seconds[0] - '0') * 10 + (f.seconds[1] - '0');
        if (f.secondsEnd - f.seconds > 3) {
            fraction = f.seconds + 3;
            fractionEnd = f.secondsEnd;
        }
    }
    if (fraction == nullptr) return static_cast<double>(whole);
    // whole + 0.fff as a decimal text; below the epoch, -(|whole| - 1 +
    // (1 - 0.fff)), the complement's digits written out.
    std::string text;
    const bool negative = whole < 0;
    if (negative) {
        text = "-" + std::to_string(-whole - 1) + ".";
        const std::size_t at = text.size();
        for (const char* d = fraction; d != fractionEnd; ++d) text += static_cast<char>('9' - (*d - '0'));
        // + 1 in the last place: the complement of a fraction above zero.
        std::size_t k = text.size();
        while (k > at && text[k - 1] == '9') text[--k] = '0';
        if (k > at) {
            ++text[k - 1];
        } else {  // 0.000...: a whole number of seconds after all
            return static_cast<double>(whole);
        }
    } else {
        text = std::to_string(whole) + "." + std::string(fraction, fractionEnd);
    }
    double value = 0.0;
    number::readNumber(text.data(), text.data() + text.size(), value);
    return value;
}

// Reads [first, last) whole as an ISO date or date-time into value: false,
// value unset, when it is none.
inline bool readIsoDate(const char* first, const char* last, DateValue kind, double& value) {
    DateFields fields;
    if (!parseIsoDate(first, last, fields)) return false;
    value = kind == DateValue::Datenum ? datenumOf(fields) : posixOf(fields);
    return true;
}

}  // namespace tarnsplit::date

#endif
