/*
 * Turns comma-separated text into doubles, compares such rows by their bits and renders rows and
 * texts in printable form.
 */
#include "reference_row.h"

#include "c_locale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace reference {
namespace {

double tokenValue(const char* token) {
    const char* p = token;
    while (cIsSpace(static_cast<unsigned char>(*p))) ++p;
    const bool negative = (*p == '-');
    if (*p == '+' || *p == '-') ++p;
    // The sign is kept: "-0x1F" gives -0.0, which sameValue tells apart from 0.0.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return negative ? -0.0 : 0.0;
    return cStrtod(token, nullptr);
}

}  // namespace

std::vector<double> row(std::string_view text) {
    std::string buffer(text);
    // One slot per comma plus one, so tokens cannot outnumber slots. strtok_r skips empty tokens:
    // "1,,2" gives {1, 2, 0}, the values packed to the front and the unfilled slots left at 0.0.
    std::vector<double> values(1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')), 0.0);
    std::size_t k = 0;
    char* position = nullptr;
    for (char* token = strtok_r(buffer.data(), ",", &position); token;
         token = strtok_r(nullptr, ",", &position))
        values.at(k++) = tokenValue(token);
    return values;
}

bool sameValue(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameRow(const std::vector<double>& a, const std::vector<double>& b) {
    // The sizes must be compared first: this std::equal has no end for b and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameValue);
}

std::string describe(const std::vector<double>& row) {
    std::string out = "[";
    char buf[64];
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (std::isnan(row[i])) {  // %a hides a NaN's sign and payload
            unsigned long long bits;
            std::memcpy(&bits, &row[i], sizeof bits);
            std::snprintf(buf, sizeof buf, "%snan:%016llx", i ? " " : "", bits);
        } else {
            std::snprintf(buf, sizeof buf, "%s%a", i ? " " : "", row[i]);
        }
        out += buf;
    }
    return out + "]";
}

std::string printable(std::string_view text) {
    std::string out;
    char buf[8];
    // Unsigned, so that byte 0xE9 becomes \xe9 rather than a sign-extended number; a backslash is
    // escaped too, to keep it distinct from these escapes.
    for (unsigned char c : text) {
        if (c >= 32 && c < 127 && c != '\\') {
            out += static_cast<char>(c);
        } else {
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace reference
