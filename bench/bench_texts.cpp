/*
 * Builds pseudo-random comma-separated number texts for the benchmarks and gives each kind its
 * printed name. One generator with a fixed seed feeds every draw, so the order of the draws shapes
 * the text, and repeating a call in the same build returns the same bytes.
 */
#include "bench_texts.h"

#include <cstdio>
#include <random>

const char* textKindName(TextKind kind) {
    switch (kind) {
        case TextKind::Mixed: return "mixed";
        case TextKind::Integers: return "integers";
        case TextKind::Long: return "17digits";
        case TextKind::ManyEmpty: return "emptyfields";
    }
    return "?";
}

std::string benchText(TextKind kind, std::size_t bytes) {
    std::mt19937_64 random(20261212);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> small(0, 9999);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::string text;
    // The loop ends with the first field that reaches the wanted size, so the text overshoots by
    // less than one field and its commas, which the 64 spare bytes hold without a reallocation.
    text.reserve(bytes + 64);
    char buf[64];
    while (text.size() < bytes) {
        if (!text.empty()) text += ',';
        int n = 0;
        switch (kind) {
            case TextKind::Mixed:
                if (percent(random) < 30) text += ' ';
                switch (percent(random) % 4) {
                    case 0: n = std::snprintf(buf, sizeof buf, "%d", small(random) - 5000); break;
                    case 1: n = std::snprintf(buf, sizeof buf, "%.3f", unit(random) * 1000); break;
                    case 2: n = std::snprintf(buf, sizeof buf, "%.6e", unit(random) * 1e10); break;
                    default: n = std::snprintf(buf, sizeof buf, "%.9g", unit(random) / 7); break;
                }
                break;
            case TextKind::Integers:
                n = std::snprintf(buf, sizeof buf, "%d", small(random) % 1000);
                break;
            case TextKind::Long:
                n = std::snprintf(buf, sizeof buf, "%.17g", unit(random) * 1e3);
                break;
            case TextKind::ManyEmpty:
                // Adds 0 to 3 commas after the separator: a draw of 2 after 1.5000 gives 1.5000,,,
                // and so two empty fields before the next number.
                for (int empties = percent(random) % 4; empties > 0; --empties) text += ',';
                n = std::snprintf(buf, sizeof buf, "%.4f", unit(random) * 100);
                break;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
}
