// Two ways through the tokens of a number list, with the same result: each
// writes the value of every token in [first, last) into the row and returns
// the element after the last one written. The stretch holds no zero byte
// (parseListValues stops the text at its first one); no byte outside it is
// read.
//
// Converting a token costs far more than finding it, so what decides the
// speed is whether the processor can run ahead into the next token while it
// converts this one. The branch walk steps from token to token on predicted
// branches, which costs nothing while they are predicted: in a text whose
// tokens mostly follow a single comma (or mostly a run of them). Where runs
// of commas come and go at random, "is another comma next?" is mispredicted
// for every fourth token or so, and each miss throws away the work begun on
// the next one. The window walk loads the 32 bytes at a token and takes both
// the token's end and the next token's start from where their commas lie,
// with no branch on either: a fixed cost on every token, worth paying only
// where the misses cost more. Knowing the end also lets the conversion stop
// there rather than look at the bytes after the number.
#ifndef TARNSPLIT_PARSE_LIST_WALKS_H
#define TARNSPLIT_PARSE_LIST_WALKS_H

#include <cstddef>

namespace tarnsplit::list {

double* parseByBranches(const char* first, const char* last, double* row);

#if defined(__SSE2__)
double* parseByWindows(const char* first, const char* last, double* row);

// Whether the window walk is the faster for this text, judged from its first
// kWalkSampleBytes: more than a fifth of the tokens there follow a run of
// two commas or more. (Measured: below that the branch walk is the faster,
// by up to a sixth on short integers; above it the window walk, by up to a
// seventh; where every token follows a run they are on a par.)
bool commaRunsAtRandom(const char* text, std::size_t length);
constexpr std::size_t kWalkSampleBytes = 2048;
#endif

// The branch walk with every bound checked, for the tokens after a text's
// last comma (the walks' own loops rely on a comma ahead).
double* parseLastToken(const char* first, const char* last, double* row);

// The walk that suits the text, as just described.
double* parseTokens(const char* first, const char* last, double* row);

}  // namespace tarnsplit::list

#endif
