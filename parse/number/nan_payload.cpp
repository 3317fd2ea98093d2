#include "nan_payload.h"

#include <cstdint>
#include <cstring>

namespace tarnsplit::number {

namespace {

// A letter or a digit as a digit of base 36; anything else is out of every base.
inline unsigned digitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    const char lower = static_cast<char>(c | 0x20);
    if (lower >= 'a' && lower <= 'z') return static_cast<unsigned>(lower - 'a' + 10);
    return 64;
}

constexpr std::uint64_t kQuietNan = 0x7FF8000000000000;
constexpr std::uint64_t kPayloadBits = 0x0007FFFFFFFFFFFF;  // the mantissa below the quiet bit

}  // namespace

void nanPayload(const char* chars, const char* end, double& value) {
    // strtoull's base 0: "0x" before a hexadecimal digit, else a leading 0 is octal.
    const char* p = chars;
    unsigned base = 10;
    if (end - p >= 3 && p[0] == '0' && (p[1] | 0x20) == 'x' && digitValue(p[2]) < 16) {
        base = 16;
        p += 2;
    } else if (p != end && *p == '0') {
        base = 8;
    }

    std::uint64_t payload = 0;
    bool saturated = false;  // strtoull gives its largest value on overflow
    for (; p != end; ++p) {
        const unsigned digit = digitValue(*p);
        if (digit >= base) return;  // not an integer to its end: the plain NaN
        if (payload > (UINT64_MAX - digit) / base) saturated = true;
        else payload = payload * base + digit;
    }
    if (saturated) payload = UINT64_MAX;

    const std::uint64_t bits = kQuietNan | (payload & kPayloadBits);
    std::memcpy(&value, &bits, sizeof value);
}

}  // namespace tarnsplit::number
