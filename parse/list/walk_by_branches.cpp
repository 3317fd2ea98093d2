#include "list_walks.h"
#include "skip_commas.h"
#include "list_token.h"

namespace tarnsplit::list {

double* parseByBranches(const char* first, const char* last, double* row) {
    // The tokenizer's position lives in this local variable only, so separate
    // calls never share state (unlike strtok's hidden static pointer).
    const char* p = first;

    while (p != last) {
        // A run of commas separates like one. Most tokens follow a single
        // comma: only a second one pays for the skip.
        if (*p == ',') {
            p = skipCommas(p + 1, last);
            if (p == last) break;
        }

        // Convert straight from the token's start: the number ends at or
        // before the token's end, so one forward pass both converts the token
        // and finds where it stops.
        p = readTokenValue(p, last, *row++);

        while (p != last && *p != ',') ++p;  // whatever follows the number is ignored
        if (p == last) break;
        ++p;  // the comma that ends the token
    }
    return row;
}

}  // namespace tarnsplit::list
