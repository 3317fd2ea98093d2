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
// 0-23 and minutes 0-59; at UTC, of years 0 to 9999.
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
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int offsetMinutes = 0;             // to add to reach UTC: "+01:00" is -60
    const char* fraction = nullptr;    // the second's fraction: its digits within the text; none: 0
    const char* fractionEnd = nullptr;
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

// Octave's day count of 0000-01-01 and of 10000-01-01: dates are of years
// 0 to 9999.
constexpr std::int64_t kFirstDay = 1, kPastLastDay = 3652426;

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

inline bool isDigit(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c) - '0') <= 9; }

// Past the digits at p within [p, last).
inline const char* digitsEnd(const char* p, const char* last) {
    while (p != last && isDigit(*p)) ++p;
    return p;
}

// "SS" or "SS.f..." from p within [p, last) into f: where it ends, or
// nullptr.
inline const char* readSeconds(const char* p, const char* last, DateFields& f) {
    if (last - p < 2 || !digits(p, 2, f.second) || f.second > 59) return nullptr;
    p += 2;
    if (p != last && *p == '.') {
        f.fraction = ++p;
        p = f.fractionEnd = digitsEnd(p, last);
        if (p == f.fraction) return nullptr;
    }
    return p;
}

// Whether the fields' time of day is 24:00, with no minutes, seconds or
// fraction but zeros: the end of the day, as ISO 8601 allows.
inline bool endOfDay(const DateFields& f) {
    if (f.minute != 0 || f.second != 0) return false;
    for (const char* p = f.fraction; p != f.fractionEnd; ++p)
        if (*p != '0') return false;
    return true;
}

// Whether the fields name a moment that exists: a day the month has, a
// time of day within it (24:00 its end).
inline bool exists(const DateFields& f) {
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > daysInMonth(f.year, f.month)) return false;
    if (f.minute > 59 || f.second > 59) return false;
    return f.hour < 24 || (f.hour == 24 && endOfDay(f));
}

// Whether the moment, at UTC, is of years 0-9999: an offset or 24:00 may
// move 0000-01-01 or 9999-12-31 out of them.
inline bool inYears(const DateFields& f) {
    if (f.offsetMinutes == 0 && f.hour < 24) return true;
    const std::int64_t minutes = dayNumber(f.year, f.month, f.day) * 1440 + f.hour * 60 + f.minute + f.offsetMinutes;
    return minutes >= kFirstDay * 1440 && minutes < kPastLastDay * 1440;
}

}  // namespace detail

// Whether an ISO date may start with c: its year's first digit
// (parseIsoDate below).
inline bool mayStartIsoDate(char c) { return detail::isDigit(c); }

// Whether c may stand anywhere in an ISO date or date-time that
// parseIsoDate reads: a digit, the '-' and ':' between the fields, the 'T'
// or blank before the time, the '.' before a fraction of the second, and
// a zone's 'Z', '+' or '-'.
inline bool mayBeInIsoDate(char c) {
    return detail::isDigit(c) || c == '-' || c == ':' || c == 'T' || c == ' ' || c == '.' || c == 'Z' || c == '+';
}

// Parses [first, last) whole as an ISO date or date-time into fields:
// false, with fields unset, when it is none or names no moment that exists.
inline bool parseIsoDate(const char* first, const char* last, DateFields& fields) {
    using detail::digits;
    const char* p = first;
    if (last - p < 10 || p[4] != '-' || p[7] != '-') return false;
    DateFields f;
    if (!digits(p, 4, f.year) || !digits(p + 5, 2, f.month) || !digits(p + 8, 2, f.day)) return false;
    p += 10;
    if (p != last) {
        if ((*p != 'T' && *p != ' ') || last - p < 6 || p[3] != ':') return false;
        if (!digits(p + 1, 2, f.hour) || !digits(p + 4, 2, f.minute)) return false;
        p += 6;
        if (p != last && *p == ':') {
            p = detail::readSeconds(p + 1, last, f);
            if (p == nullptr) return false;
        }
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
    if (!detail::exists(f) || !detail::inYears(f)) return false;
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

// The decimal text whole.fraction, correctly rounded.
inline double decimalValue(std::int64_t whole, const char* fraction, const char* fractionEnd) {
    std::string text = std::to_string(whole);
    text += '.';
    text.append(fraction, fractionEnd);
    double value = 0.0;
    number::readNumber(text.data(), text.data() + text.size(), value);
    return value;
}

// The seconds as a double, correctly rounded.
inline double secondsValue(const DateFields& f) {
    if (f.fraction == f.fractionEnd) return f.second;
    return decimalValue(f.second, f.fraction, f.fractionEnd);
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
    const std::int64_t whole = (day - kEpochDay) * 86400 + hour * 3600 + minute * 60 + f.second;
    if (f.fraction == f.fractionEnd) return static_cast<double>(whole);
    if (whole >= 0) return decimalValue(whole, f.fraction, f.fractionEnd);
    // Below the epoch: -(|whole| - 1 + (1 - 0.fff)), the complement's
    // digits written out.
    std::string complement;
    for (const char* d = f.fraction; d != f.fractionEnd; ++d) complement += static_cast<char>('9' - (*d - '0'));
    // + 1 in the last place: the complement of a fraction above zero.
    std::size_t k = complement.size();
    while (k > 0 && complement[k - 1] == '9') complement[--k] = '0';
    if (k == 0) return static_cast<double>(whole);  // 0.000...: a whole number of seconds after all
    ++complement[k - 1];
    return -decimalValue(-whole - 1, complement.data(), complement.data() + complement.size());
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
