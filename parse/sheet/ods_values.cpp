#include "ods_values.h"

#include "iso_date.h"
#include "workbook.h"
#include "xml_value.h"

#include <cmath>
#include <cstdint>

namespace tarnsplit::sheet {
namespace {

// 1900-03-01, from which the 1900 system's serials count true days.
constexpr double kMarch1900 = 694021;
// 1904-01-01, the 1904 system's serial 0.

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A run of digits at text[i] (at most 15: far past any real duration, and
// no overflow), as a whole number; i moves past it.
bool digitRun(std::string_view text, std::size_t& i, std::int64_t& value, std::size_t& count) {
    const std::size_t start = i;
    value = 0;
    while (i < text.size() && isDigit(text[i])) {
        if (i - start >= 15) return false;
        value = value * 10 + (text[i] - '0');
        ++i;
    }
    count = i - start;
    return true;
}

}  // namespace

bool isoDatenum(std::string_view text, double& datenum) {
    text = trimmedXml(text);
    return date::readIsoDate(text.data(), text.data() + text.size(), date::DateValue::Datenum, datenum);
}

double serialOfDatenum(double datenum, bool date1904) {
    if (date1904) return datenum - date::kDatenum1904;  // exact for the dates of years 0 to 9999
    // The 1900 system adds a day that never was (1900-02-29, serial 60):
    // the serials before it are one less than the true count.
    const double base = datenum < kMarch1900 ? kOdsNullDate + 1 : kOdsNullDate;
    double serial = datenum - base;
    // The subtraction is exact for any date of the last thousand years; far
    // before them a fraction of a day may round, and a neighbour may be the
    // one that reads back exactly.
    if (serialToDatenum(serial, false) == datenum) return serial;
    for (const double toward : {INFINITY, -INFINITY}) {
        double s = serial;
        for (int k = 0; k < 4; ++k) {
            s = std::nextafter(s, toward);
            if (serialToDatenum(s, false) == datenum) return s;
        }
    }
    return serial;
}

bool odsDurationDays(std::string_view text, double& days) {
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    if (i >= text.size() || text[i] != 'P') return false;
    ++i;
    std::int64_t whole = 0;  // seconds
    const char* fraction = nullptr;
    const char* fractionEnd = nullptr;
    bool inTime = false;
    int parts = 0, timeParts = 0;
    int lastUnit = -1;  // each designator once, in the order D, H, M, S
    while (i < text.size()) {
        if (text[i] == 'T') {
            if (inTime) return false;
            inTime = true;
            ++i;
            continue;
        }
        std::int64_t n = 0;
        std::size_t count = 0;
        if (!digitRun(text, i, n, count) || count == 0 || i >= text.size()) return false;
        const char* fracStart = nullptr;
        const char* fracStop = nullptr;
        if (text[i] == '.' || text[i] == ',') {
            fracStart = text.data() + ++i;
            while (i < text.size() && isDigit(text[i])) ++i;
            fracStop = text.data() + i;
            // A fraction only on the seconds, the last part.
            if (fracStart == fracStop || i + 1 != text.size() || text[i] != 'S') return false;
        }
        static const std::string_view kOrder = "DHMS";
        const std::size_t unit = kOrder.find(text[i++]);
        if (unit == std::string_view::npos || static_cast<int>(unit) <= lastUnit || (unit == 0) == inTime) return false;
        lastUnit = static_cast<int>(unit);
        static const std::int64_t kSeconds[] = {86400, 3600, 60, 1};
        const std::int64_t scale = kSeconds[unit];
        constexpr std::int64_t kMost = std::int64_t{1} << 52;  // seconds: whole numbers exact in a double
        if (n > kMost / scale) return false;
        whole += n * scale;
        if (whole > kMost) return false;
        if (fracStart) {
            fraction = fracStart;
            fractionEnd = fracStop;
        }
        ++parts;
        if (inTime) ++timeParts;
    }
    if (parts == 0 || (inTime && timeParts == 0)) return false;
    const double seconds = fraction ? date::decimalValue(whole, fraction, fractionEnd) : static_cast<double>(whole);
    days = (negative ? -seconds : seconds) / 86400;
    return true;
}

}  // namespace tarnsplit::sheet
