// One field of the table rule: which bytes are blanks, and a field's value.
#ifndef TARNSPLIT_PARSE_TABLE_FIELD_H
#define TARNSPLIT_PARSE_TABLE_FIELD_H

#include "read_number.h"

#include <limits>

namespace tarnsplit::table {

// Spaces and tabs are ignored at both ends of a field, unless the tab is the
// delimiter.
inline bool isBlank(char c, char delimiter) { return (c == ' ' || c == '\t') && c != delimiter; }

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
