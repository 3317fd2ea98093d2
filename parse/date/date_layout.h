// Dates that are not ISO, read by a layout in datestr's codes:
// "mm/dd/yyyy", "dd.mm.yyyy HH:MM", "yyyymmdd", "dd-mmm-yyyy".
//
// The codes: yyyy (four digits), yy (two: 69-99 are 1969-1999, 00-68
// 2000-2068, as POSIX strptime reads them), mmmm (a month's name), mmm (its
// first three letters), mm (its number), dd (the day), HH (the hour), MM
// (the minutes), SS (the seconds), FFF (a fraction of the second, any
// number of digits), AM or PM (either, in any case: the hour then counts
// 1-12). Names are read in any case. A number code takes one or two digits
// where a byte that is no digit follows it ("3/4/2020" under
// "mm/dd/yyyy"), exactly two where a digit may ("yyyymmdd"). Any other
// letter but T and Z is refused, so that "YYYY-MM-DD" (minutes for months)
// fails loudly; any other byte stands for itself.
//
// The fields must name a moment that exists, as for ISO dates; their value
// is the same: Octave's datenum of them, or POSIX seconds.
#ifndef TARNSPLIT_PARSE_DATE_DATE_LAYOUT_H
#define TARNSPLIT_PARSE_DATE_DATE_LAYOUT_H

#include "iso_date.h"

#include <cstring>
#include <string>
#include <vector>

namespace tarnsplit::date {

// "yy": the first of the hundred years two digits name (69 is 1969, 68 is
// 2068), which the reader and the writer share.
constexpr int kTwoDigitFirstYear = 1969;

inline int yearOfTwoDigits(int twoDigits) {
    return kTwoDigitFirstYear + (twoDigits - kTwoDigitFirstYear % 100 + 100) % 100;
}

class DateLayout {
public:
    // Compiles format; false, with why set, when it is no layout: an
    // unknown code, a part twice, no year, month and day, FFF without SS.
    bool compile(const std::string& format, std::string& why) {
        parts_.clear();
        static const struct {
            const char* code;
            Part part;
        } kCodes[] = {{"yyyy", kYear4}, {"yy", kYear2},  {"mmmm", kMonthName}, {"mmm", kMonthAbbreviation},
                      {"mm", kMonth},   {"dd", kDay},    {"HH", kHour},        {"MM", kMinute},
                      {"SS", kSecond},  {"FFF", kFraction}, {"AM", kMeridiem}, {"PM", kMeridiem}};
        unsigned seen = 0;
        for (std::size_t i = 0; i < format.size();) {
            const char c = format[i];
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (!letter || c == 'T' || c == 'Z') {  // no code starts with T or Z
                parts_.push_back({kLiteral, c});
                ++i;
                continue;
            }
            bool found = false;
            for (const auto& code : kCodes) {
                const std::size_t n = std::strlen(code.code);
                if (format.compare(i, n, code.code) != 0) continue;
                const unsigned bit = 1u << groupOf(code.part);
                if (seen & bit) {
                    why = "a part of the date stands twice in it";
                    return false;
                }
                seen |= bit;
                parts_.push_back({code.part, '\0'});
                i += n;
                found = true;
                break;
            }
            if (!found) {
                why = std::string("'") + c +
                      "' is no code of it (yyyy, yy, mmmm, mmm, mm, dd, HH, MM, SS, FFF, AM or PM; other letters are "
                      "refused, minutes are MM and months mm)";
                return false;
            }
        }
        const unsigned date = (1u << groupOf(kYear4)) | (1u << groupOf(kMonth)) | (1u << groupOf(kDay));
        if ((seen & date) != date) {
            why = "it needs a year, a month and a day (yyyy or yy, mm or mmm or mmmm, dd)";
            return false;
        }
        if ((seen & (1u << groupOf(kFraction))) && !(seen & (1u << groupOf(kSecond)))) {
            why = "FFF (a fraction of the second) needs SS";
            return false;
        }
        meridiem_ = (seen & (1u << groupOf(kMeridiem))) != 0;
        return true;
    }

    bool empty() const { return parts_.empty(); }

    // Parses [first, last) whole by the layout into fields: false when it
    // does not fit or names no moment that exists.
    bool parse(const char* first, const char* last, DateFields& fields) const {
        DateFields f;
        bool pm = false;
        const char* p = first;
        for (std::size_t k = 0; k < parts_.size(); ++k) {
            const Token& t = parts_[k];
            // One or two digits where no digit may follow, else exactly two.
            const bool narrow = k + 1 < parts_.size() && !takesDigits(parts_[k + 1].part);
            const bool lastPart = k + 1 == parts_.size();
            switch (t.part) {
                case kLiteral:
                    if (p == last || *p != t.literal) return false;
                    ++p;
                    break;
                case kYear4:
                    if (last - p < 4 || !detail::digits(p, 4, f.year)) return false;
                    p += 4;
                    break;
                case kYear2:
                    if (last - p < 2 || !detail::digits(p, 2, f.year)) return false;
                    f.year = yearOfTwoDigits(f.year);
                    p += 2;
                    break;
                case kMonthName:
                case kMonthAbbreviation:
                    if (!readMonthName(p, last, t.part == kMonthName, f.month)) return false;
                    break;
                case kMonth: p = number(p, last, narrow || lastPart, f.month); break;
                case kDay: p = number(p, last, narrow || lastPart, f.day); break;
                case kHour: p = number(p, last, narrow || lastPart, f.hour); break;
                case kMinute: p = number(p, last, narrow || lastPart, f.minute); break;
                case kSecond: p = number(p, last, narrow || lastPart, f.second); break;
                case kFraction:
                    f.fraction = p;
                    p = f.fractionEnd = detail::digitsEnd(p, last);
                    if (p == f.fraction) return false;
                    break;
                case kMeridiem:
                    if (last - p < 2 || (p[1] | 0x20) != 'm' || ((p[0] | 0x20) != 'a' && (p[0] | 0x20) != 'p'))
                        return false;
                    pm = (p[0] | 0x20) == 'p';
                    p += 2;
                    break;
            }
            if (p == nullptr) return false;
        }
        if (p != last) return false;
        if (meridiem_) {
            if (f.hour < 1 || f.hour > 12) return false;
            f.hour = f.hour % 12 + (pm ? 12 : 0);
        }
        if (!detail::exists(f) || f.hour > 23) return false;
        fields = f;
        return true;
    }

    // Reads [first, last) whole by the layout into value: false, value
    // unset, when it does not fit.
    bool read(const char* first, const char* last, DateValue kind, double& value) const {
        DateFields fields;
        if (!parse(first, last, fields)) return false;
        value = kind == DateValue::Datenum ? datenumOf(fields) : posixOf(fields);
        return true;
    }

    enum Part : unsigned char {
        kLiteral, kYear4, kYear2, kMonthName, kMonthAbbreviation, kMonth, kDay, kHour, kMinute, kSecond, kFraction,
        kMeridiem
    };
    struct Token {
        Part part;
        char literal;
    };

    // The layout's parts in order, for the writer (date_text.h).
    const std::vector<Token>& tokens() const { return parts_; }
    bool has(Part part) const {
        for (const Token& t : parts_)
            if (t.part == part) return true;
        return false;
    }

    // The years the layout reads and writes: those of two digits with
    // "yy", else 0 to 9999.
    int firstYear() const { return has(kYear2) ? kTwoDigitFirstYear : 0; }
    int lastYear() const { return has(kYear2) ? kTwoDigitFirstYear + 99 : 9999; }

private:

    // Codes for the same part of the date share a group: one of each.
    static unsigned groupOf(Part part) {
        switch (part) {
            case kYear2: return kYear4;
            case kMonthName:
            case kMonthAbbreviation: return kMonth;
            default: return part;
        }
    }

    static bool takesDigits(Part part) {
        return part != kLiteral && part != kMonthName && part != kMonthAbbreviation && part != kMeridiem;
    }

    // One or two digits (narrow) or exactly two at p: past them, or nullptr.
    static const char* number(const char* p, const char* last, bool narrow, int& value) {
        if (last - p >= 2 && detail::digits(p, 2, value)) return p + 2;
        if (narrow && p != last && detail::digits(p, 1, value)) return p + 1;
        return nullptr;
    }

    static bool readMonthName(const char*& p, const char* last, bool full, int& month) {
        static const char* const kNames[12] = {"january", "february", "march",     "april",   "may",      "june",
                                               "july",    "august",   "september", "october", "november", "december"};
        for (int m = 0; m < 12; ++m) {
            const std::size_t n = full ? std::strlen(kNames[m]) : 3;
            if (static_cast<std::size_t>(last - p) < n) continue;
            std::size_t k = 0;
            while (k < n && (p[k] | 0x20) == kNames[m][k]) ++k;
            if (k == n) {
                month = m + 1;
                p += n;
                return true;
            }
        }
        return false;
    }

    std::vector<Token> parts_;
    bool meridiem_ = false;
};

}  // namespace tarnsplit::date

#endif
