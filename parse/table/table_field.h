// The value of one field of the table rule.
#ifndef TARNSPLIT_PARSE_TABLE_FIELD_H
#define TARNSPLIT_PARSE_TABLE_FIELD_H

#include "read_number.h"

#include <limits>

namespace tarnsplit::table {

// The value of a field's text [first, last), blanks at both ends already
// left out: emptyValue when empty; the number, when the text is exactly one
// (white space before it skipped, as strtod does); else NaN. *last must be
// readable.
inline double fieldValue(const char* first, const char* last, double emptyValue) {
    if (first == last) return emptyValue;
    const char* p = first;
    while (p != last && number::isCSpace(*p)) ++p;
    double value;
    const char* const end = number::readNumber(p, last, value);
    return (end != p && end == last) ? value : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace tarnsplit::table

#endif
