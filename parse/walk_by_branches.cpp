#include "list_steps.h"
#include "list_walks.h"

void tarnsplit::parseByBranches(char* text, std::size_t length, double* row) {
    // The tokenizer's position lives in this local variable only, so separate
    // calls never share state (unlike strtok's hidden static pointer).
    char* p = text;
    const char* const last = text + length;  // *last is the zero byte that ends the buffer

    for (;;) {
        // A run of commas separates like one. Most tokens follow a single
        // comma: only a second one pays for the skip.
        if (*p == ',') p = skipCommas(p + 1, last);
        if (*p == '\0') return;
        p = takeToken(p, last, *row++);
        if (!p) return;
    }
}
