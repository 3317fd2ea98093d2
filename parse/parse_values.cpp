#include "number_list.h"
#include "token_value.h"

void parseListValues(char* text, std::size_t length, double* row) {
    // The tokenizer's position lives in this local variable only, so separate
    // calls never share state (unlike strtok's hidden static pointer).
    char* p = text;
    const char* const last = text + length;  // *last is the zero byte that ends the buffer

    for (;;) {
        while (*p == ',') ++p;  // a run of commas separates like one
        if (*p == '\0') return;

        // Convert straight from the token's start: the number ends at or
        // before the token's end, so one forward pass both converts the token
        // and finds where it stops.
        p = const_cast<char*>(tarnsplit::readTokenValue(p, last, *row++));

        while (*p != ',' && *p != '\0') ++p;  // whatever follows the number is ignored
        if (*p == '\0') return;
        *p++ = '\0';  // cut the token in place, as strtok does
    }
}
