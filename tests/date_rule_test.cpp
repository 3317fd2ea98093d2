// The date rule (iso_date.h): every accepted form against the values
// Octave's datenum gives for the same fields (written out here from
// Octave 7.3, at UTC where an offset is given), POSIX seconds, and each
// impossible date refused.
#include "date_layout.h"
#include "date_text.h"
#include "iso_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using tarnsplit::date::DateValue;

// Hands the reader a half-open range, so the string's terminating NUL lies outside it and can't
// serve as an end mark. The result says whether the text was read. The tests below also rely on
// value staying untouched after a refusal.
bool readDate(const std::string& text, DateValue kind, double& value) {
    return tarnsplit::date::readIsoDate(text.data(), text.data() + text.size(), kind, value);
}

// One row for both the datenum and the POSIX table. The row doesn't say which scale its number is
// on: each test's loop passes the kind, so a row moved between the tables needs a new value.
struct DateCase {
    const char* text;
    double value;
};

// Values are compared with EXPECT_EQ, not a tolerance, so the literals need enough digits to name
// one double. A datenum counts days with 0000-01-01 as 1, and the time is the fraction: 13:45 is
// 13.75/24 = 0.572916..., which added to day 737957 gives the value for 2020-06-15 13:45.
TEST(DateRule, DatenumEqualsOctaves) {
    // An offset is subtracted to reach UTC: 00:30+01:00 on 2020-01-01 is 23:30 the day before,
    // 737790 + 23.5/24 = 737790.979166... The row "0000-01-01T01:00+01:00" lands exactly on 1, the
    // lowest moment accepted; half an hour earlier is among the refused texts further down.
    const DateCase cases[] = {
        {"2020-01-01", 737791},
        {"0000-01-01", 1},
        {"0000-02-29", 60},  // year 0 is a leap year
        {"9999-12-31", 3652425},
        {"1900-02-28", 694020},
        {"2000-02-29T23:59:59.999", 730545.99999998847},
        {"2020-06-15 13:45", 737957.57291666663},
        {"2020-06-15T13:45:30.123456789", 737957.57326531783},
        {"2020-06-15T13:45:30.1", 737957.57326504635},
        {"2020-06-15T13:45:07.000000000000000000001", 737957.57299768517},
        // Offsets: moved to UTC, across midnight, a year's end, a leap day.
        {"2020-01-01T00:30+01:00", 737790.97916666663},
        {"2020-01-01T00:30:00+0100", 737790.97916666663},
        {"2020-12-31T23:00:00-02", 738157.04166666663},
        {"2024-02-28T22:00:00.5-05:30", 739311.14583912038},
        {"2023-03-01T00:00:00+23:59", 738945.0006944444},
        {"1999-12-31T22:00:00Z", 730485.91666666663},
        {"0000-01-01T01:00+01:00", 1},
        // 24:00 is the next day's start.
        {"2021-03-01T24:00", 738217},
        {"2021-03-01T24:00:00.000Z", 738217},
    };
    for (const DateCase& c : cases) {
        double value = -1;
        // ASSERT rather than EXPECT: after a failed read value would still hold -1, and comparing
        // it would only add a second, misleading failure.
        ASSERT_TRUE(readDate(c.text, DateValue::Datenum, value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(DateRule, PosixSecondsSinceTheEpoch) {
    // Before 1970 the fraction still counts forward from the whole second: 23:59:59.75 on
    // 1969-12-31 is -1 + 0.75 = -0.25, not -1.75. A text without an offset is taken as UTC, so
    // "1970-01-01" gives 0 just as the form with Z does. Year 0 starts 719528 days before 1970,
    // times 86400 is -62167219200.
    const DateCase cases[] = {
        {"1970-01-01", 0},
        {"1970-01-01T00:00:00Z", 0},
        {"2000-01-01", 946684800},
        {"2001-09-09T01:46:40Z", 1e9},
        {"2001-09-09T03:46:40+02:00", 1e9},
        {"2001-09-09T01:46:40.123456789Z", 1000000000.123456789},
        {"1969-12-31T23:59:59.75Z", -0.25},
        {"1969-12-31T23:59:58.5", -1.5},
        {"1969-12-31T23:59:59.000", -1},
        {"1900-01-01T00:00:00.1", -2208988799.9},
        {"0000-01-01", -62167219200},
    };
    for (const DateCase& c : cases) {
        double value = -1;
        ASSERT_TRUE(readDate(c.text, DateValue::Posix, value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(DateRule, RefusesWhatIsNoDateOrNoMoment) {
    // The year range is tested after the move to UTC. 9999-12-31T23:00-02 has valid fields, but
    // becomes 01:00 on the first day of year 10000. 9999-12-31T24:00 fails likewise, although hour
    // 24 is accepted on other days.
    const char* const refused[] = {
        // No moment: month 13, 30 February, 29 February of a common year
        // (1900 and 2100 too), hour 24 with minutes or seconds, minute 60,
        // second 60, offsets past 23:59.
        "2020-13-01", "2020-00-10", "2020-02-30", "2019-02-29", "1900-02-29", "2100-02-29", "2020-04-31",
        "2020-01-00", "2020-01-01T24:01", "2020-01-01T24:00:01", "2020-01-01T24:00:00.5", "2020-01-01T25:00",
        "2020-01-01T12:60", "2020-01-01T12:00:60", "2020-01-01T12:00+24:00", "2020-01-01T12:00+01:60",
        // At UTC, out of years 0-9999.
        "9999-12-31T24:00", "9999-12-31T23:00-02", "0000-01-01T00:30+01:00",
        // Not the form: other digit counts, separators, missing or extra parts.
        "", "2020", "2020-01", "20-01-01", "2020-1-01", "2020-01-1", "02020-01-01", "2020/01/01", "20200101",
        "2020-01-01T", "2020-01-01 ", " 2020-01-01", "2020-01-01T12", "2020-01-01T1:00", "2020-01-01T12:0",
        "2020-01-01T12:00:0", "2020-01-01T12:00:00.", "2020-01-01T12:00.5", "2020-01-01t12:00",
        "2020-01-01  12:00", "2020-01-01T12:00z", "2020-01-01T12:00+1", "2020-01-01T12:00+01:0",
        "2020-01-01T12:00+010", "2020-01-01T12:00+01:00Z", "2020-01-01Z", "2020-01-01x", "-2020-01-01",
        "2020-0a-01", "2020-01-01T12:00:00.5x",
    };
    for (const char* text : refused) {
        // 42 is a marker: a refused text must leave the caller's value as it was, so a reader that
        // stored a partial result before finding the error would fail here.
        double value = 42;
        EXPECT_FALSE(readDate(text, DateValue::Datenum, value)) << text;
        EXPECT_EQ(value, 42) << text;
    }
}

// Within its bounds: a date cut anywhere is refused, never read past.
TEST(DateRule, ReadsOnlyWithinItsBounds) {
    // The text is 29 characters long and holds every optional part, so its prefixes cover a cut
    // inside each of them. The loop stops short of the full length, as only cut texts are of
    // interest.
    const std::string whole = "2024-02-29T23:59:59.125+05:30";
    for (std::size_t n = 0; n < whole.size(); ++n) {
        // A vector holds exactly n characters with no NUL behind them, unlike a string, so a
        // memory checker can catch a read past the end. At n = 0 the range is empty.
        const std::vector<char> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));  // no byte after
        double value;
        const bool read = tarnsplit::date::readIsoDate(cut.data(), cut.data() + n, DateValue::Datenum, value);
        // The lengths at which a cut still leaves a whole form: 10 the date, 16 with minutes, 19
        // with seconds, 21 to 23 with one to three fraction digits, 26 with an offset of hours
        // alone. Length 20 ends in a bare point, 24 and 25 in an unfinished offset hour, 27 and 28
        // in an unfinished offset minute.
        const bool complete = n == 10 || n == 16 || n == 19 || (n >= 21 && n <= 23) || n == 26;
        EXPECT_EQ(read, complete) << whole.substr(0, n);
    }
}

// Every format here has to compile. NaN means that the text, not the layout, is refused.
struct LayoutCase {
    const char* format;
    const char* text;
    double value;  // NaN: refused
};

// Layouts in datestr's codes: one or two digits where a separator
// follows, exactly two where digits do, names in any case, AM and PM,
// two-digit years by the POSIX pivot, and what does not fit refused.
TEST(DateRule, LayoutsReadDatesThatAreNotIso) {
    // The pivot puts 69 to 99 in the 1900s and 00 to 68 in the 2000s, so 07/20/69 is in 1969 and
    // 01/01/68 in 2068. With AM or PM the hour runs on a 12-hour clock: 12:30 AM is half past
    // midnight, 737795 + 0.5/24, and 13:30 PM is refused. In "yyyymmdd" nothing separates the
    // fields, so "2024229" lacks a digit instead of meaning month 2.
    const LayoutCase cases[] = {
        {"mm/dd/yyyy", "03/04/2020", 737854},
        {"mm/dd/yyyy", "3/4/2020", 737854},
        {"dd.mm.yyyy HH:MM", "31.12.2020 23:05", 738156.9618055555},
        {"yyyymmdd", "20240229", 739311},
        {"yyyymmdd", "2024229", NAN},
        {"mm/dd/yy", "07/20/69", 719364},
        {"mm/dd/yy", "01/01/68", 755323},
        {"dd-mmm-yyyy", "29-FEB-2024", 739311},
        {"dd-mmm-yyyy", "29-feb-2024", 739311},
        {"dd mmmm yyyy", "29 February 2024", 739311},
        {"dd mmmm yyyy", "29 Feb 2024", NAN},
        {"mm/dd/yyyy HH:MM PM", "1/5/2020 12:30 AM", 737795.02083333337},
        {"mm/dd/yyyy HH:MM PM", "1/5/2020 12:30 pm", 737795.52083333337},
        {"mm/dd/yyyy HH:MM PM", "1/5/2020 13:30 PM", NAN},
        {"yyyy-mm-ddTHH:MM:SS.FFF", "2021-09-01T14:07:03.25", 738400.5882320602},
        {"mm/dd/yyyy", "02/30/2020", NAN},
        {"mm/dd/yyyy", "13/01/2020", NAN},
        {"mm/dd/yyyy", "03/04/2020 ", NAN},
        {"mm/dd/yyyy", "03/04/20", NAN},
        {"mm/dd/yyyy", "", NAN},
    };
    for (const LayoutCase& c : cases) {
        tarnsplit::date::DateLayout layout;
        std::string why;
        ASSERT_TRUE(layout.compile(c.format, why)) << c.format << ": " << why;
        const std::vector<char> text(c.text, c.text + std::strlen(c.text));  // no byte after it
        double value = -1;
        const bool read = layout.read(text.data(), text.data() + text.size(), DateValue::Datenum, value);
        EXPECT_EQ(read, !std::isnan(c.value)) << c.format << " " << c.text;
        // A refused case has NaN as its expected value, which equals nothing, so the comparison
        // must be left to the texts that were read.
        if (read) {
            EXPECT_EQ(value, c.value) << c.format << " " << c.text;
        }
    }
}

TEST(DateRule, RefusesLayoutsThatAreNone) {
    // Case matters in the codes: mm is the month and MM the minutes. Other rows lack a day or any
    // date at all, give the year or month twice, or have fractions without seconds. The empty
    // format is refused by compile because an empty layout, one never compiled, stands for ISO in
    // the tests below.
    for (const char* format : {"YYYY-MM-DD", "yyyy-mm", "HH:MM", "mm/dd/yyyy/yy", "dd-mmm-yyyy mmm", "yyyy-mm-dd HH:MM.FFF",
                               "ddd dd-mm-yyyy", "m/d/yyyy", "", "yyyy-mm-dd hh:mm"}) {
        tarnsplit::date::DateLayout layout;
        std::string why;
        EXPECT_FALSE(layout.compile(format, why)) << format;
        EXPECT_FALSE(why.empty()) << format;
    }
}

// The buffer is sized for the longest ISO text, and the extent of the result comes from the return
// value, so no terminating NUL is needed. With wholeDays the time is left out, which loses it if
// the value has one.
std::string isoText(double value, DateValue kind, bool wholeDays) {
    char out[tarnsplit::date::kIsoDateMost];
    return std::string(out, tarnsplit::date::isoDateText(out, value, kind, wholeDays));
}

TEST(DateText, WritesTheShortestIsoTextThatReadsBack) {
    EXPECT_EQ(isoText(737791, DateValue::Datenum, true), "2020-01-01");
    EXPECT_EQ(isoText(1, DateValue::Datenum, true), "0000-01-01");
    EXPECT_EQ(isoText(3652425, DateValue::Datenum, true), "9999-12-31");
    EXPECT_EQ(isoText(737791, DateValue::Datenum, false), "2020-01-01 00:00:00");
    // The value was read from .123456789 seconds but is written as .12346. Near 737957 doubles are
    // 2^-33 day apart, about 10 microseconds, so five digits already single out this one.
    EXPECT_EQ(isoText(737957.57326531783, DateValue::Datenum, false), "2020-06-15 13:45:30.12346");
    EXPECT_EQ(isoText(730545.99999998847, DateValue::Datenum, false), "2000-02-29 23:59:59.999");
    EXPECT_EQ(isoText(1e9, DateValue::Posix, false), "2001-09-09 01:46:40");
    EXPECT_EQ(isoText(-0.25, DateValue::Posix, false), "1969-12-31 23:59:59.75");
    EXPECT_EQ(isoText(86400 * 3, DateValue::Posix, true), "1970-01-04");
    // A value read from any text with up to six fraction digits is written
    // as a text that reads back to it: the round trip of a file. Any
    // datenum from year 359 on does too (spaced wider than a microsecond;
    // earlier ones and POSIX seconds beyond 2^33 are spaced finer).
    std::mt19937_64 random(5);
    // Days stop at 28 so that every drawn year and month has the day; a 30 February would be
    // refused and fail the test for no reason.
    std::uniform_int_distribution<int> year(0, 9999), month(1, 12), day(1, 28), hour(0, 23), sixty(0, 59),
        digits(0, 6), digit(0, 9);
    // The lower bound is 2^17. From there on doubles are at least 2^-35 day apart, about 2.5
    // microseconds, so six fraction digits can tell neighbours apart. The upper bound stays within
    // the last day of 9999.
    std::uniform_real_distribution<double> datenums(131072, 3652425.999);
    for (int k = 0; k < 200000; ++k) {
        char text[40];
        const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year(random), month(random),
                                    day(random), hour(random), sixty(random), sixty(random));
        std::string written(text, static_cast<std::size_t>(n));
        const int d = digits(random);
        // The point is added only when digits follow, since a text ending in a bare point is
        // refused.
        if (d > 0) written += '.';
        for (int j = 0; j < d; ++j) written += static_cast<char>('0' + digit(random));
        for (DateValue kind : {DateValue::Datenum, DateValue::Posix}) {
            double value, back;
            ASSERT_TRUE(readDate(written, kind, value)) << written;
            const std::string again = isoText(value, kind, false);
            ASSERT_TRUE(readDate(again, kind, back)) << again;
            // The doubles are compared, not the texts: a drawn ".50" may come back as ".5", and
            // both read as the same value.
            ASSERT_EQ(back, value) << written << " written as " << again;
        }
        double value = datenums(random);
        // Even rounds test the date alone and odd ones the date with its time. The flag passed to
        // isoText has to follow the same parity, or the fraction of a day would be dropped and the
        // value would not read back.
        if (k % 2 == 0) value = std::floor(value);
        const std::string again = isoText(value, DateValue::Datenum, k % 2 == 0);
        double back;
        ASSERT_TRUE(readDate(again, DateValue::Datenum, back)) << again;
        ASSERT_EQ(back, value) << again;
    }
}

TEST(DateText, WritesByLayoutsAndRefusesNoDates) {
    // A layout without a time drops it, so 737795.99 stays on 5 January. One ending in minutes
    // rounds to the nearest: 738156.99999 is 23:59:59.1 on 31 December and is written as 00:00 on
    // 1 January. At the end of 9999 rounding up would leave the years allowed, so the text is held
    // at 23:59.
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"mm/dd/yyyy HH:MM PM", 737795.52083333337, "01/05/2020 12:30 PM"},
        {"mm/dd/yyyy HH:MM PM", 737795.02083333337, "01/05/2020 12:30 AM"},
        {"dd-mmm-yyyy", 737795.99, "05-Jan-2020"},
        {"dd mmmm yy", 739311, "29 February 24"},
        {"yyyymmdd", 739311, "20240229"},
        {"dd.mm.yyyy HH:MM", 738156.99999, "01.01.2021 00:00"},
        {"yyyy-mm-ddTHH:MM:SS.FFF", 738400.5882320602, "2021-09-01T14:07:03.250"},
        {"dd/mm/yyyy HH:MM", 3652425.9999999, "31/12/9999 23:59"},
    };
    for (const auto& c : cases) {
        tarnsplit::date::DateLayout layout;
        std::string why;
        ASSERT_TRUE(layout.compile(c.format, why)) << c.format;
        std::vector<char> out(tarnsplit::date::layoutTextMost(layout));
        const char* const end = tarnsplit::date::layoutText(out.data(), c.value, DateValue::Datenum, layout);
        // The cast gives both ends the type const char*, which the string's iterator constructor
        // needs; out.data() alone is a char*.
        EXPECT_EQ(std::string(static_cast<const char*>(out.data()), end), c.text) << c.format;
    }
    const tarnsplit::date::DateLayout iso;
    // Each value lies outside the ISO years: below 1, or past 3652426, the first moment after
    // 9999. 3652426.0000000005 is the very next double after that limit.
    for (double value : {0.5, -3.0, 3652426.0000000005, double(INFINITY), 1e300}) {
        bool whole;
        std::size_t bad = 9;
        const double values[] = {737791, NAN, value};
        EXPECT_FALSE(tarnsplit::date::datesWritable(values, 3, DateValue::Datenum, iso, whole, bad)) << value;
        // The index must be 2, so the NaN before it counts as writable, a missing value and not a
        // bad one.
        EXPECT_EQ(bad, 2u) << value;
    }
    bool whole = false;
    std::size_t bad;
    const double days[] = {737791, NAN, 1};
    EXPECT_TRUE(tarnsplit::date::datesWritable(days, 3, DateValue::Datenum, iso, whole, bad));
    // NaN doesn't spoil the answer that all values are whole days. The flag starts as false, so
    // the call itself must have set it.
    EXPECT_TRUE(whole);
}

// The writer takes every value the reader gives, and no other: those of
// the layout's years (ISO: 0 to 9999; "yy": 1969 to 2068), up to the first
// moment after them, which the last moment's text may read as and which is
// written as that moment.
TEST(DateText, WritesTheValuesTheReaderGives) {
    // The first two texts end a microsecond before year 10000. Datenums there are some 40
    // microseconds apart and POSIX seconds some 30, so both read as the limit itself, 3652426 or
    // 253402300800. That value has to be writable, or a file could be read and not saved. It is
    // written with its time, because "9999-12-31" alone would read back as 3652425.
    const struct {
        const char* format;  // "" for ISO
        const char* read;    // read by the format, or nullptr: value given
        double value;
        DateValue kind;
        bool writable;
        const char* text;  // written, when writable
    } cases[] = {
        {"", "9999-12-31T23:59:59.999999", 0, DateValue::Datenum, true, "9999-12-31 23:59:59.99999"},
        {"", "9999-12-31T23:59:59.999999", 0, DateValue::Posix, true, "9999-12-31 23:59:59.99999"},
        {"", "9999-12-31T23:59:59.99996", 0, DateValue::Datenum, true, nullptr},
        {"", "0000-01-01", 0, DateValue::Posix, true, "0000-01-01"},
        {"", nullptr, 3652426.0000000005, DateValue::Datenum, false, nullptr},
        {"", nullptr, 0.9999999999999999, DateValue::Datenum, false, nullptr},
        {"", nullptr, 253402300800.00003, DateValue::Posix, false, nullptr},
        {"mm/dd/yyyy HH:MM", "12/31/9999 23:59", 0, DateValue::Datenum, true, "12/31/9999 23:59"},
        {"mm/dd/yyyy HH:MM", nullptr, 3652426, DateValue::Datenum, true, "12/31/9999 23:59"},
        {"mm/dd/yyyy", nullptr, 3652426, DateValue::Datenum, true, "12/31/9999"},
        {"mm/dd/yy", "03/04/69", 0, DateValue::Datenum, true, "03/04/69"},
        {"mm/dd/yy", "12/31/68", 0, DateValue::Posix, true, "12/31/68"},
        {"mm/dd/yy HH:MM:SS.FFF", "12/31/68 23:59:59.99999999", 0, DateValue::Datenum, true, "12/31/68 23:59:59.999"},
        {"mm/dd/yy", nullptr, 712300, DateValue::Datenum, false, nullptr},          // 1950
        {"mm/dd/yy", nullptr, 719163.99999, DateValue::Datenum, false, nullptr},    // 1968-12-31
        {"mm/dd/yy", nullptr, 755689.00001, DateValue::Datenum, false, nullptr},    // 2069-01-01
        {"mm/dd/yy", nullptr, -31536000.5, DateValue::Posix, false, nullptr},       // 1968-12-31
    };
    for (const auto& c : cases) {
        tarnsplit::date::DateLayout layout;
        std::string why;
        // For ISO the empty format skips compile and leaves the layout empty, which then selects
        // readIsoDate and isoText below.
        ASSERT_TRUE(*c.format == '\0' || layout.compile(c.format, why)) << c.format;
        double value = c.value;
        if (c.read) {
            const char* const last = c.read + std::strlen(c.read);
            ASSERT_TRUE(layout.empty() ? tarnsplit::date::readIsoDate(c.read, last, c.kind, value)
                                       : layout.read(c.read, last, c.kind, value))
                << c.read;
        }
        bool whole;
        std::size_t bad = 9;
        const double values[] = {value};
        ASSERT_EQ(tarnsplit::date::datesWritable(values, 1, c.kind, layout, whole, bad), c.writable)
            << c.format << " " << value;
        if (!c.writable) continue;
        std::string text;
        if (layout.empty()) {
            text = isoText(value, c.kind, whole);
            double back;
            ASSERT_TRUE(readDate(text, c.kind, back)) << text;
            EXPECT_EQ(back, value) << text;  // six digits at most: exact
        } else {
            // Layout texts are not read back, as a layout may drop part of the value: 3652426
            // becomes "12/31/9999", which would read as 3652425.
            std::vector<char> out(tarnsplit::date::layoutTextMost(layout));
            text.assign(out.data(), tarnsplit::date::layoutText(out.data(), value, c.kind, layout));
        }
        if (c.text) {
            EXPECT_EQ(text, c.text) << c.format << " " << value;
        }
    }
}

}  // namespace
