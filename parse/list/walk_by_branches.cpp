#include "list_walks.h"
#include "skip_commas.h"
#include "list_token.h"

namespace tarnsplit::list {

namespace {

// The last comma in [first, last), or nullptr. Usually a few bytes from the
// end; a text without commas is looked through once.
const char* lastCommaIn(const char* first, const char* last) {
    while (last != first)
        if (*--last == ',') return last;
    return nullptr;
}

}  // namespace

double* parseByBranches(const char* first, const char* last, double* row) {
    // The tokenizer's position lives in this local variable only, so separate
    // calls never share state (unlike strtok's hidden static pointer).
    const char* p = first;

    // Every token that starts before the last comma ends at a comma, which
    // stops each loop as surely as the text's end: up to it the walk checks
    // no bounds. Those checks cost a tenth on short numbers.
    if (const char* const lastComma = lastCommaIn(first, last)) {
        while (p < lastComma) {
            // A run of commas separates like one. Most tokens follow a
            // single comma: only a second one pays for the skip.
            if (*p == ',') {
                p = skipCommas(p + 1, last);
                if (p > lastComma) break;  // at the last token, or at last
            }
            // Convert straight from the token's start: the number ends at or
            // before the token's end, so one forward pass both converts the
            // token and finds where it stops.
            p = readTokenValue<true>(p, last, *row++);
            while (*p != ',') ++p;  // whatever follows the number is ignored
            ++p;                    // the comma that ends the token
        }
    }

    // The token after the last comma, if any, with the checks: in a file of
    // its own, so that this one calls the conversion once, which GCC
    // inlines only then.
    return parseLastToken(p, last, row);
}

}  // namespace tarnsplit::list
