// Dates written: a datenum (or POSIX seconds) as the ISO text that the date
// rule reads back to the same double, or by a layout.
//
// ISO: "yyyy-mm-dd" for a column of whole days, else "yyyy-mm-dd HH:MM:SS"
// with the fewest fraction digits (none to six) whose text reads back
// exactly. A layout: its fields, the time of day rounded to its finest
// field (the nearest millisecond with FFF, written as three digits); a
// layout without a time writes the day the value falls in.
//
// Only the values the reader gives are written: those of years 0 to 9999
// (1969 to 2068 by a layout with "yy"), up to and including the first
// moment of the year after, which the text of the last year's last moment
// may read as ("9999-12-31T23:59:59.9999999"); such a value is written as
// that last moment. datesWritable() says where a value is none of them.
#ifndef TARNSPLIT_PARSE_DATE_DATE_TEXT_H
#define TARNSPLIT_PARSE_DATE_DATE_TEXT_H

#include "date_layout.h"
#include "iso_date.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tarnsplit::date {

// The most bytes isoDateText writes.
constexpr std::size_t kIsoDateMost = 26;

// The value of a day's first moment.
inline double valueOfDay(std::int64_t day, DateValue kind) {
    return kind == DateValue::Datenum ? static_cast<double>(day) : static_cast<double>((day - kEpochDay) * 86400);
}

// The days of a layout's years (an empty layout: ISO's), and the values
// the reader gives for them: from the first year's first moment to the
// first moment after the last year, both included.
struct DateRange {
    std::int64_t firstDay, pastLastDay;
    double first, pastLast;
};

inline DateRange rangeOf(const DateLayout& layout, DateValue kind) {
    DateRange range;
    range.firstDay = detail::dayNumber(layout.firstYear(), 1, 1);
    range.pastLastDay = detail::dayNumber(layout.lastYear() + 1, 1, 1);
    range.first = valueOfDay(range.firstDay, kind);
    range.pastLast = valueOfDay(range.pastLastDay, kind);
    return range;
}

namespace detail {

// The date of Octave's day count (from days since 1970 by the civil-date
// algorithm).
inline void civilOf(std::int64_t day, DateFields& f) {
    std::int64_t z = day - kEpochDay + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    f.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    f.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    f.year = static_cast<int>(yoe + era * 400 + (f.month <= 2));
}

inline char* twoDigits(char* out, int v) {
    out[0] = static_cast<char>('0' + v / 10);
    out[1] = static_cast<char>('0' + v % 10);
    return out + 2;
}

inline char* fourDigits(char* out, int v) {
    twoDigits(out, v / 100);
    return twoDigits(out + 2, v % 100);
}

// The whole days and the time of day (in ticks of 10^-digits s, rounded,
// a whole day carried) of a value, or false where it is no date of years
// 0 to pastLastDay. The first moment of pastLastDay is the day before's
// 24:00.
inline bool splitValue(double value, DateValue kind, int digits, std::int64_t pastLastDay, std::int64_t& day,
                       std::int64_t& ticks) {
    if (!std::isfinite(value)) return false;
    const double scale = std::pow(10.0, digits);
    double whole, rest;  // whole days, and the rest in ticks
    if (kind == DateValue::Datenum) {
        whole = std::floor(value);
        rest = (value - whole) * 86400.0 * scale;
    } else {
        const double seconds = std::floor(value);
        whole = std::floor(seconds / 86400.0);
        rest = (seconds - whole * 86400.0 + (value - seconds)) * scale;
        whole += static_cast<double>(kEpochDay);
    }
    if (whole == static_cast<double>(pastLastDay)) {
        whole -= 1;
        rest += 86400.0 * scale;
    }
    if (!(whole >= kFirstDay && whole < static_cast<double>(pastLastDay))) return false;
    day = static_cast<std::int64_t>(whole);
    ticks = std::llround(rest);
    return true;
}

// The fields of day and ticks (of 10^-digits s) into f, the fraction's
// digits into fraction.
inline void fieldsOf(std::int64_t day, std::int64_t ticks, int digits, DateFields& f, char* fraction) {
    std::int64_t perSecond = 1;
    for (int k = 0; k < digits; ++k) perSecond *= 10;
    const std::int64_t perDay = 86400 * perSecond;
    if (ticks >= perDay) {
        ticks -= perDay;
        ++day;
    } else if (ticks < 0) {
        ticks += perDay;
        --day;
    }
    civilOf(day, f);
    std::int64_t seconds = ticks / perSecond;
    std::int64_t part = ticks % perSecond;
    f.hour = static_cast<int>(seconds / 3600);
    f.minute = static_cast<int>(seconds / 60 % 60);
    f.second = static_cast<int>(seconds % 60);
    for (int k = digits - 1; k >= 0; --k) {
        fraction[k] = static_cast<char>('0' + part % 10);
        part /= 10;
    }
    f.fraction = fraction;
    f.fractionEnd = fraction + digits;
}

}  // namespace detail

// Whether every value is NaN or a date the layout (empty: ISO) writes,
// and whether all are whole days (ISO: written as days alone); bad: the
// first that is neither NaN nor such a date.
template <typename Values>
bool datesWritable(const Values& values, std::size_t n, DateValue kind, const DateLayout& layout, bool& wholeDays,
                   std::size_t& bad) {
    const DateRange range = rangeOf(layout, kind);
    wholeDays = true;
    for (std::size_t k = 0; k < n; ++k) {
        const double v = values[k];
        if (v != v) continue;
        if (!(v >= range.first && v <= range.pastLast)) {
            bad = k;
            return false;
        }
        // The range's end is written as the last day's last moment.
        if (v == range.pastLast || (kind == DateValue::Datenum ? v != std::floor(v) : std::fmod(v, 86400.0) != 0))
            wholeDays = false;
    }
    return true;
}

// value (a date ISO writes: datesWritable) as ISO text at out, at
// most kIsoDateMost bytes: its end.
inline char* isoDateText(char* out, double value, DateValue kind, bool wholeDays) {
    DateFields f;
    char fraction[8];
    std::int64_t day = detail::kFirstDay, ticks = 0;  // as they stay for no date (datesWritable refuses it)
    const std::int64_t past = detail::kPastLastDay;
    if (wholeDays) {
        detail::splitValue(value, kind, 0, past, day, ticks);
        detail::fieldsOf(day, 0, 0, f, fraction);
    } else {
        // The fewest fraction digits that read back to value; six where
        // none does. None passes into year 10000: the last day's end is
        // its last tick.
        std::int64_t perDay = 86400;
        for (int digits = 0; digits <= 6; ++digits, perDay *= 10) {
            detail::splitValue(value, kind, digits, past, day, ticks);
            if (ticks >= perDay && day + 1 >= past) ticks = perDay - 1;
            bool exact = false;
            for (std::int64_t t : {ticks, ticks - 1, ticks + 1}) {
                if (t < 0) continue;  // the day before: never the nearer text
                if (t >= perDay && day + 1 >= past) continue;
                detail::fieldsOf(day, t, digits, f, fraction);
                if ((kind == DateValue::Datenum ? datenumOf(f) : posixOf(f)) == value) {
                    exact = true;
                    break;
                }
            }
            if (exact) break;
            if (digits == 6) detail::fieldsOf(day, ticks, digits, f, fraction);
        }
    }
    out = detail::fourDigits(out, f.year);
    *out++ = '-';
    out = detail::twoDigits(out, f.month);
    *out++ = '-';
    out = detail::twoDigits(out, f.day);
    if (wholeDays) return out;
    *out++ = ' ';
    out = detail::twoDigits(out, f.hour);
    *out++ = ':';
    out = detail::twoDigits(out, f.minute);
    *out++ = ':';
    out = detail::twoDigits(out, f.second);
    if (f.fraction != f.fractionEnd) {
        *out++ = '.';
        std::memcpy(out, f.fraction, static_cast<std::size_t>(f.fractionEnd - f.fraction));
        out += f.fractionEnd - f.fraction;
    }
    return out;
}

// The most bytes layoutText writes by layout.
inline std::size_t layoutTextMost(const DateLayout& layout) {
    std::size_t n = 0;
    for (const DateLayout::Token& t : layout.tokens()) {
        switch (t.part) {
            case DateLayout::kLiteral: n += 1; break;
            case DateLayout::kYear4: n += 4; break;
            case DateLayout::kMonthName: n += 9; break;
            case DateLayout::kMonthAbbreviation:
            case DateLayout::kFraction: n += 3; break;
            default: n += 2; break;
        }
    }
    return n;
}

// value (a date the layout writes: datesWritable) by layout at out, at most
// layoutTextMost bytes: its end. The time of day is rounded to the
// layout's finest field; without one, the day is the one value falls in.
inline char* layoutText(char* out, double value, DateValue kind, const DateLayout& layout) {
    static const char* const kNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    std::int64_t unit = 0;  // the finest field's, in ticks; 0: the day alone
    bool meridiem = false;
    for (const DateLayout::Token& t : layout.tokens()) {
        if (t.part == DateLayout::kFraction || t.part == DateLayout::kSecond) unit = 1;
        if (t.part == DateLayout::kMinute && unit != 1) unit = 60;
        if (t.part == DateLayout::kHour && unit == 0) unit = 3600;
        meridiem = meridiem || t.part == DateLayout::kMeridiem;
    }
    const bool milliseconds = layout.has(DateLayout::kFraction);
    const int digits = milliseconds ? 3 : 0;
    const DateRange range = rangeOf(layout, kind);
    std::int64_t day = range.firstDay, ticks = 0;  // as they stay for no date (datesWritable refuses it)
    detail::splitValue(value, kind, digits, range.pastLastDay, day, ticks);
    if (unit == 0) {
        ticks = 0;
    } else if (!milliseconds) {
        ticks = (ticks + unit / 2) / unit * unit;
    }
    // Rounded up past the layout's last year: its last tick instead.
    const std::int64_t perDay = milliseconds ? 86400000 : 86400;
    if (ticks >= perDay && day + 1 >= range.pastLastDay) ticks = perDay - (unit > 1 ? unit : 1);
    DateFields f;
    char fraction[4];
    detail::fieldsOf(day, ticks, digits, f, fraction);
    for (const DateLayout::Token& t : layout.tokens()) {
        switch (t.part) {
            case DateLayout::kLiteral: *out++ = t.literal; break;
            case DateLayout::kYear4: out = detail::fourDigits(out, f.year); break;
            case DateLayout::kYear2: out = detail::twoDigits(out, f.year % 100); break;
            case DateLayout::kMonthName:
                std::memcpy(out, kNames[f.month - 1], std::strlen(kNames[f.month - 1]));
                out += std::strlen(kNames[f.month - 1]);
                break;
            case DateLayout::kMonthAbbreviation:
                std::memcpy(out, kNames[f.month - 1], 3);
                out += 3;
                break;
            case DateLayout::kMonth: out = detail::twoDigits(out, f.month); break;
            case DateLayout::kDay: out = detail::twoDigits(out, f.day); break;
            case DateLayout::kHour: out = detail::twoDigits(out, meridiem ? (f.hour + 11) % 12 + 1 : f.hour); break;
            case DateLayout::kMinute: out = detail::twoDigits(out, f.minute); break;
            case DateLayout::kSecond: out = detail::twoDigits(out, f.second); break;
            case DateLayout::kFraction:
                std::memcpy(out, fraction, 3);
                out += 3;
                break;
            case DateLayout::kMeridiem:
                *out++ = f.hour < 12 ? 'A' : 'P';
                *out++ = 'M';
                break;
        }
    }
    return out;
}

}  // namespace tarnsplit::date

#endif
