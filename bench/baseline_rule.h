// The rule written the plain way, with the C library's strtok and atof: the
// baseline the module is measured against. Not thread-safe (strtok) and
// bound to the locale (atof) - two of the reasons the module does not do
// this.
#ifndef TARNSPLIT_BENCH_BASELINE_RULE_H
#define TARNSPLIT_BENCH_BASELINE_RULE_H

#include <cstddef>
#include <cstdlib>
#include <cstring>

inline std::size_t baselineCount(const char* text, std::size_t length) {
    std::size_t count = 1;
    for (std::size_t i = 0; i < length; ++i)
        if (text[i] == ',') ++count;
    return count;
}

// Returns the element after the last one written.
inline double* baselineParse(char* text, double* row) {
    for (char* token = std::strtok(text, ","); token; token = std::strtok(nullptr, ","))
        *row++ = std::atof(token);
    return row;
}

#endif
