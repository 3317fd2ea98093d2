/*
 * Reads what is left of a list where no later comma is certain, testing each step against last;
 * commas at the very end add no value.
 */
#include "list_walks.h"
#include "skip_commas.h"
#include "list_token.h"

namespace tarnsplit::list {

double* parseLastToken(const char* first, const char* last, double* row) {
    const char* p = first;
    while (p != last) {
        if (*p == ',') {
            p = skipCommas(p + 1, last);
            if (p == last) break;
        }
        p = readTokenValue(p, last, *row++);
        while (p != last && *p != ',') ++p;
        if (p == last) break;
        ++p;
    }
    return row;
}

}  // namespace tarnsplit::list
