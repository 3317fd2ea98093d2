// The value of one field of the table rule.
#ifndef TARNSPLIT_PARSE_TABLE_FIELD_H
#define TARNSPLIT_PARSE_TABLE_FIELD_H

#include "date_layout.h"
#include "field_number.h"
#include "iso_date.h"
#include "read_number.h"
#include "record_grammar.h"
#include "table.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace tarnsplit::table {

// What a field holds: nothing (empty, or a missing text), a number, a date
// (where dates are asked for), or text.
enum class FieldKind { Blank, Number, Date, Text };

// What dates are in a column, the one place that says it:
// - None: no date is read (dates are not asked for, or date columns are
//   given and this is none of them): a date's text is text;
// - Found: dates are read, and the column is a date column if every field
//   is a date, empty or missing; where it is not, its dates are read again
//   as None reads them (table_read.cpp);
// - Given: a date column given: each date is read, and any other field
//   that is neither empty nor missing is text (NaN), numbers too.
enum class DateRole : unsigned char { None, Found, Given };

inline DateRole dateRoleOf(const Options& options, std::uint64_t tableColumn) {
    if (options.dates == Options::Dates::Text) return DateRole::None;
    if (options.dateColumns.empty()) return DateRole::Found;
    const bool given =
        std::find(options.dateColumns.begin(), options.dateColumns.end(), tableColumn) != options.dateColumns.end();
    return given ? DateRole::Given : DateRole::None;
}

// The role of each matrix column.
inline std::vector<DateRole> dateRoles(const Options& options, const ColumnMap& map) {
    std::vector<DateRole> roles(map.cols, DateRole::None);
    for (std::uint64_t c = 0; c < map.target.size(); ++c)
        if (map.target[c] != ColumnMap::kNotRead) roles[map.target[c]] = dateRoleOf(options, c);
    return roles;
}

// A number whose integer digits are grouped in threes by `separator`
// ("-1,234,567.5"), read from [first, last) whole: false when the text is
// not exactly one such number, or holds no separator.
inline bool readGrouped(const char* first, const char* last, char decimal, char separator, double& value) {
    if (std::memchr(first, separator, static_cast<std::size_t>(last - first)) == nullptr) return false;
    char small[96];
    std::string large;
    const std::size_t n = static_cast<std::size_t>(last - first);
    char* out = small;
    if (n > sizeof small) {
        large.resize(n);
        out = &large[0];
    }
    char* const start = out;
    const char* p = first;
    if (p != last && (*p == '+' || *p == '-')) *out++ = *p++;
    std::size_t digits = 0;  // in the group being read
    bool grouped = false;
    for (; p != last; ++p) {
        if (*p >= '0' && *p <= '9') {
            *out++ = *p;
            ++digits;
        } else if (*p == separator) {
            // The first group has 1 to 3 digits, every later one 3.
            if (digits == 0 || digits > 3 || (grouped && digits != 3)) return false;
            grouped = true;
            digits = 0;
        } else {
            break;
        }
    }
    if (!grouped || digits != 3) return false;
    // The rest (the decimal mark, a fraction, an exponent) holds no separator.
    for (; p != last; ++p) {
        if (*p == separator) return false;
        *out++ = *p;
    }
    const char* const end = number::readNumber(start, out, value, decimal);
    return end == out;
}

// Where FieldValue::read found a number: its text, blanks left out, and,
// where it is complex, its imaginary part (the value being the real one).
struct NumberText {
    const char* first = nullptr;
    const char* last = nullptr;
    bool complex = false;
    double imaginary = 0;
};

// Whether a quoted field's quotes keep its text from being a number:
// Options::quotedText asks, the field is quoted and not empty, and its
// quotes protect nothing (no byte of it ends an unquoted field, and no
// thousands separator or ',' is in it, which a writer quotes to keep whole;
// a ',' that is the decimal mark needs no quotes beside ';' or a tab, so
// there the quotes are a text's, as a writer puts them on "1,5").
// The caller counts the fields read for the rule's other half (a field
// neither empty nor missing unquoted somewhere in the read).
// With Options::quotesAlwaysText (always), every quoted field not empty
// between its quotes: a text cell of blanks is a text too, kept whole.
inline bool quotesKeepText(const RecordGrammar& grammar, const RecordGrammar::Field& field, char decimal,
                           char thousands, bool always = false) {
    if (!field.quoted) return false;
    if (always) return field.first != field.last;
    const char* const first = grammar.skipBlanks(field.first, field.last);
    const char* const last = grammar.trimEnd(first, field.last);
    if (first == last) return false;
    if (!field.plain) return false;
    for (const char* p = first; p != last; ++p)
        if (grammar.endsField(*p) || (*p == ',' && decimal != ',') || (thousands != '\0' && *p == thousands))
            return false;
    return true;
}

class FieldValue {
public:
    explicit FieldValue(const Options& options)
        : empty_(options.emptyValue), decimal_(options.decimal), thousands_(options.thousands),
          exponents_{options.exponents.find('d') != std::string::npos,
                     options.exponents.find('D') != std::string::npos},
          missing_(options.missing), dates_(options.dates), trim_(options.trimNonNumeric),
          dateValue_(options.dates == Options::Dates::Posix ? date::DateValue::Posix : date::DateValue::Datenum),
          role_(options.dates == Options::Dates::Text ? DateRole::None : DateRole::Found) {
        std::string why;
        if (dates_ != Options::Dates::Text && !options.dateFormat.empty() && !layout_.compile(options.dateFormat, why))
            layout_ = date::DateLayout();  // refused by optionsValid before
        for (const std::string& text : missing_) {
            double value;
            const char* const first = text.c_str();
            const char* const last = first + text.size();
            if (!text.empty() && number::readNumber(first, last, value, decimal_) == last) missingNumbers_ = true;
        }
    }

    double empty() const { return empty_; }
    char decimal() const { return decimal_; }

    // Whether every field must be looked at whole before it is converted:
    // a missing text is also a number ("-999"), a date layout may take
    // digits alone ("yyyymmdd"), or a number is text (a date column given).
    bool wholeFieldsFirst() const { return wholeFieldsFirst(role_); }
    bool wholeFieldsFirst(DateRole role) const {
        return missingNumbers_ || role == DateRole::Given || (role == DateRole::Found && !layout_.empty());
    }

    // Whether a missing text is also a number ("-999"): then every field
    // must be compared with them before it is converted. (A thousands
    // separator needs no such care: a number read from a field's first
    // byte stops at the separator, which ends no field.)
    bool missingNumbers() const { return missingNumbers_; }

    // The value of a whole field: emptyValue when its text (blanks at both
    // ends left out) is empty or a missing text; the number, when the text
    // is exactly one (white space before it skipped, as strtod does); a
    // date's value, where dates are asked for; else NaN, and text set. *field.end must be readable.
    double of(const RecordGrammar& grammar, const RecordGrammar::Field& field, bool& text) const {
        double value;
        const FieldKind kind = read(grammar, field, value);
        text = kind == FieldKind::Text;
        return value;
    }

    FieldKind kindOf(const RecordGrammar& grammar, const RecordGrammar::Field& field) const {
        double value;
        return read(grammar, field, value);
    }
    FieldKind kindOf(const RecordGrammar& grammar, const RecordGrammar::Field& field, DateRole role) const {
        double value;
        return read(grammar, field, value, role);
    }

    // The field's kind, and its value as of() gives it: in a column of
    // role Found where dates are asked for, else of none. For a number,
    // its text in *number where given. A complex number is a number, its
    // value the real part: its imaginary one is in *number.
    FieldKind read(const RecordGrammar& grammar, const RecordGrammar::Field& field, double& value,
                   NumberText* number = nullptr) const {
        return read(grammar, field, value, role_, number);
    }

    // The same in a column of the role given.
    FieldKind read(const RecordGrammar& grammar, const RecordGrammar::Field& field, double& value,
                   DateRole role, NumberText* number = nullptr) const {
        value = std::numeric_limits<double>::quiet_NaN();
        if (!field.plain) {
            // A quoted field with "" inside, closed and nothing after it:
            // its number, where trimmed, lies between the quotes (a quote
            // within it makes it none).
            const bool closed = field.quoted && field.last != field.end &&
                                grammar.trimEnd(field.last + 1, field.end) == field.last + 1;
            if (trim_ && closed) {
                const char* const first = grammar.skipBlanks(field.first, field.last);
                if (readTrimmed(first, grammar.trimEnd(first, field.last), value, number)) return FieldKind::Number;
                value = std::numeric_limits<double>::quiet_NaN();
            }
            return FieldKind::Text;
        }
        const char* first = field.first;
        const char* last = field.last;
        if (field.quoted) {
            first = grammar.skipBlanks(first, last);
            last = grammar.trimEnd(first, last);
        }
        if (first == last || isMissing(first, last)) {
            value = empty_;
            return FieldKind::Blank;
        }
        const char* p = first;
        while (p != last && number::isCSpace(*p)) ++p;
        if (dates_ == Options::Dates::Text) role = DateRole::None;
        // A layout before numbers: "20200101" is a date by "yyyymmdd".
        if (role != DateRole::None && !layout_.empty() && layout_.read(p, last, dateValue_, value))
            return FieldKind::Date;
        if (role == DateRole::Given) {
            if (date::readIsoDate(p, last, dateValue_, value)) return FieldKind::Date;
            value = std::numeric_limits<double>::quiet_NaN();
            return FieldKind::Text;
        }
        if (number) *number = NumberText{p, last};
        const char* const end = number::readNumber(p, last, value, decimal_);
        if (end != p && end == last) return FieldKind::Number;
        if (thousands_ != '\0' && readGrouped(p, last, decimal_, thousands_, value)) return FieldKind::Number;
        if (role == DateRole::Found && date::readIsoDate(p, last, dateValue_, value)) return FieldKind::Date;
        // A number that is more than a plain one: looked for only here, in
        // a field that failed to read as one.
        if (exponents_.any() && p != last &&
            number::readNumberWithExponents(p, last, value, decimal_, exponents_) == last)
            return FieldKind::Number;
        double imaginary;
        if (number::readComplex(p, last, value, imaginary, decimal_, exponents_)) {
            if (number) {
                number->complex = true;
                number->imaginary = imaginary;
            }
            return FieldKind::Number;
        }
        if (trim_ && readTrimmed(p, last, value, number)) return FieldKind::Number;
        value = std::numeric_limits<double>::quiet_NaN();
        return FieldKind::Text;
    }

    // The number that trimNonNumeric finds inside [first, last) (table.h):
    // where its bytes begin and end; false where the text holds no digit,
    // or nothing lies around the number to trim.
    static bool trimmedNumber(const char* first, const char* last, char decimal, const char*& begin,
                              const char*& end) {
        const char* b = first;
        while (b != last && !number::isDigit(*b)) ++b;
        if (b == last) return false;
        const char* e = last;
        while (!number::isDigit(e[-1])) --e;
        if (b != first && b[-1] == decimal) --b;
        if (b != first && (b[-1] == '+' || b[-1] == '-')) --b;
        if (b == first && e == last) return false;
        // A field that opens with a sign or a parenthesis, dropped before
        // the number, would lose its sign ("-$2", "(5)"): no number then.
        if (b != first && (*first == '+' || *first == '-' || *first == '(')) return false;
        // Nor a minus beside it: one that ends the field, as accounts write
        // a negative ("5-"), or a Unicode minus sign (U+2212) before it.
        const char* tail = last;
        while (tail != e && (tail[-1] == ' ' || tail[-1] == '\t')) --tail;
        if (tail != e && tail[-1] == '-') {
            const char* p = e;
            while (p != tail - 1 && (*p == ' ' || *p == '\t')) ++p;
            if (p == tail - 1) return false;
        }
        const char* before = b;
        while (before != first && (before[-1] == ' ' || before[-1] == '\t')) --before;
        if (before - first >= 3 && std::memcmp(before - 3, "\xE2\x88\x92", 3) == 0) return false;
        begin = b;
        end = e;
        return true;
    }

private:
    // The number inside a field trimmed of what is around it, read as a
    // whole field's is: plain, grouped or with a Fortran exponent.
    bool readTrimmed(const char* first, const char* last, double& value, NumberText* number) const {
        const char* b;
        const char* e;
        if (!trimmedNumber(first, last, decimal_, b, e)) return false;
        if (number) *number = NumberText{b, e};
        if (number::readNumber(b, e, value, decimal_) == e) return true;
        if (thousands_ != '\0' && readGrouped(b, e, decimal_, thousands_, value)) return true;
        return exponents_.any() && number::readNumberWithExponents(b, e, value, decimal_, exponents_) == e;
    }

    bool isMissing(const char* first, const char* last) const {
        const std::size_t n = static_cast<std::size_t>(last - first);
        // The first bytes before the call: most fields of a missing text's
        // size differ there.
        for (const std::string& text : missing_)
            if (text.size() == n && text[0] == *first && std::memcmp(text.data(), first, n) == 0) return true;
        return false;
    }

    double empty_;
    char decimal_;
    char thousands_;
    number::ExponentLetters exponents_;
    std::vector<std::string> missing_;
    Options::Dates dates_;
    bool trim_;
    date::DateValue dateValue_;
    date::DateLayout layout_;
    DateRole role_;  // where no column's is given: dates found, where asked for
    bool missingNumbers_ = false;
};

}  // namespace tarnsplit::table

#endif
