// Stepping over a run of commas, which in a list separates like one: a step
// both walks through a list take (list_walks.h).
#ifndef TARNSPLIT_PARSE_SKIP_COMMAS_H
#define TARNSPLIT_PARSE_SKIP_COMMAS_H

#include <cstdint>
#include <cstring>

namespace tarnsplit::list {

// The first byte in [p, last) that is not a comma, or last. Where eight
// bytes are left it takes them at once and finds the first non-comma by its
// bit position: in texts with empty fields the runs of commas have random
// lengths, and a byte loop mispredicts where each run ends.
inline const char* skipCommas(const char* p, const char* last) {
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
    while (p != last && *p == ',') ++p;
    return p;
}

}  // namespace tarnsplit::list

#endif
