// The texts the benchmarks read, generated at run time to about a given size.
#ifndef TARNSPLIT_BENCH_TEXTS_H
#define TARNSPLIT_BENCH_TEXTS_H

#include <cstddef>
#include <string>

enum class TextKind {
    Mixed,       // integers, decimals, exponents, signs, spaces after commas
    Integers,    // short integers
    Long,        // 17-significant-digit decimals, as %.17g writes them
    ManyEmpty,   // numbers with runs of empty fields between them
};

const char* textKindName(TextKind kind);

// Comma-separated numbers of the given kind, about `bytes` long.
std::string benchText(TextKind kind, std::size_t bytes);

#endif
