// The value of one field of the table rule.
#ifndef TARNSPLIT_PARSE_TABLE_FIELD_H
#define TARNSPLIT_PARSE_TABLE_FIELD_H

#include "read_number.h"
#include "record_grammar.h"
#include "table.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace tarnsplit::table {

class FieldValue {
public:
    explicit FieldValue(const Options& options)
        : empty_(options.emptyValue), decimal_(options.decimal), missing_(options.missing) {
        for (const std::string& text : missing_) {
            double value;
            const char* const first = text.c_str();
            const char* const last = first + text.size();
            if (!text.empty() && number::readNumber(first, last, value, decimal_) == last) missingNumbers_ = true;
        }
    }

    double empty() const { return empty_; }

    // Whether a missing text is also a number ("-999"): then every field
    // must be compared with them before it is converted.
    bool missingNumbers() const { return missingNumbers_; }

    // The value of a whole field: emptyValue when its text (blanks at both
    // ends left out) is empty or a missing text; the number, when the text
    // is exactly one (white space before it skipped, as strtod does); else
    // NaN, and text set. *field.end must be readable.
    double of(const RecordGrammar& grammar, const RecordGrammar::Field& field, bool& text) const {
        if (!field.plain) {
            text = true;
            return std::numeric_limits<double>::quiet_NaN();
        }
        const char* first = field.first;
        const char* last = field.last;
        if (field.quoted) {
            first = grammar.skipBlanks(first, last);
            last = grammar.trimEnd(first, last);
        }
        if (first == last || isMissing(first, last)) return empty_;
        const char* p = first;
        while (p != last && number::isCSpace(*p)) ++p;
        double value;
        const char* const end = number::readNumber(p, last, value, decimal_);
        if (end != p && end == last) return value;
        text = true;
        return std::numeric_limits<double>::quiet_NaN();
    }

private:
    bool isMissing(const char* first, const char* last) const {
        const std::size_t n = static_cast<std::size_t>(last - first);
        for (const std::string& text : missing_)
            if (text.size() == n && std::memcmp(text.data(), first, n) == 0) return true;
        return false;
    }

    double empty_;
    char decimal_;
    std::vector<std::string> missing_;
    bool missingNumbers_ = false;
};

}  // namespace tarnsplit::table

#endif
