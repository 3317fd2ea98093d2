// One token of the number list: the value that strtok plus atof give it.
#ifndef TARNSPLIT_PARSE_LIST_LIST_TOKEN_H
#define TARNSPLIT_PARSE_LIST_LIST_TOKEN_H

#include "read_number.h"

namespace tarnsplit::list {

using number::isCSpace;
using number::readNumber;

// The value of the token that starts at first, which lies before last:
// white space before the number is skipped, and a token that does not start
// with a number gives 0.0 and returns first. Returns the position just after
// the number. No byte at or after last is read.
//
// The number grammar never includes ',' or a zero byte, so reading stops at
// the end of the token even when last lies beyond it. kCommaAhead: a comma
// lies between first and last, and stops the white space as last would; the
// check is left out (a walk's bounds checks cost it a tenth on short
// numbers).
template <bool kCommaAhead = false>
inline const char* readTokenValue(const char* first, const char* last, double& value) {
    const char* p = first;
    // One space after the comma is common and comes and goes at random, which
    // defeats branch prediction: step over it without a branch.
    p += (*p == ' ');
    while ((kCommaAhead || p != last) && isCSpace(*p)) ++p;
    const char* const end = readNumber(p, last, value);
    if (end == p) {
        value = 0.0;
        return first;
    }
    return end;
}

}  // namespace tarnsplit::list

#endif
