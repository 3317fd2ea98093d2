#include "list_walks.h"
#include "skip_commas.h"
#include "list_token.h"

namespace tarnsplit::list {

void parseByBranches(char* text, std::size_t length, double* row) {
    // The tokenizer's position lives in this local variable only, so separate
    // calls never share state (unlike strtok's hidden static pointer).
    char* p = text;
    const char* const last = text + length;  // *last is the zero byte that ends the buffer

    for (;;) {
        // A run of commas separates like one. Most tokens follow a single
        // comma: only a second one pays for the skip.
        if (*p == ',') p = skipCommas(p + 1, last);
        if (*p == '\0') return;

        // Convert straight from the token's start: the number ends at or
        // before the token's end, so one forward pass both converts the token
        // and finds where it stops.
        p = const_cast<char*>(readTokenValue(p, last, *row++));

        while (*p != ',' && *p != '\0') ++p;  // whatever follows the number is ignored
        if (*p == '\0') return;
        *p++ = '\0';  // cut the token in place, as strtok does
    }
}

}  // namespace tarnsplit::list
