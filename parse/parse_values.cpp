#include "number_list.h"
#include "token_value.h"

#include <cstdint>
#include <cstring>

namespace {

// The first byte at or after p that is not a comma. Where eight bytes are
// left it takes them at once and finds the first non-comma by its bit
// position: in texts with empty fields the runs of commas have random
// lengths, and a byte loop mispredicts where each run ends.
inline char* skipCommas(char* p, const char* last) {
    while (last - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const std::uint64_t others = word ^ 0x2C2C2C2C2C2C2C2Cu;  // a zero byte for each comma
        if (others != 0) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
            return p + (__builtin_clzll(others) >> 3);
#else
            return p + (__builtin_ctzll(others) >> 3);
#endif
        }
        p += 8;
    }
    while (*p == ',') ++p;
    return p;
}

}  // namespace

void parseListValues(char* text, std::size_t length, double* row) {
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
        p = const_cast<char*>(tarnsplit::readTokenValue(p, last, *row++));

        while (*p != ',' && *p != '\0') ++p;  // whatever follows the number is ignored
        if (*p == '\0') return;
        *p++ = '\0';  // cut the token in place, as strtok does
    }
}
