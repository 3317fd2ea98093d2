// Two ways through the tokens of a number list, with the same result: each
// is parseListValues (number_list.h) for one shape of text.
//
// Converting a token costs far more than finding it, so what decides the
// speed is whether the processor can run ahead into the next token while it
// converts this one. The branch walk steps from token to token on predicted
// branches, which costs nothing while they are predicted: in a text whose
// tokens mostly follow a single comma (or mostly a run of them). Where runs
// of commas come and go at random, "is another comma next?" is mispredicted
// for every fourth token or so, and each miss throws away the work begun on
// the next one. The window walk loads the 32 bytes at a token and takes both
// the token's end and the next token's start from where their commas and
// zero bytes lie, with no branch on either: a fixed cost on every token,
// worth paying only where the misses cost more. Knowing the end also lets
// the conversion stop there rather than look at the bytes after the number.
#ifndef TARNSPLIT_PARSE_LIST_WALKS_H
#define TARNSPLIT_PARSE_LIST_WALKS_H

#include <cstddef>

namespace tarnsplit::list {

void parseByBranches(char* text, std::size_t length, double* row);

#if defined(__SSE2__)
void parseByWindows(char* text, std::size_t length, double* row);

// Whether the window walk is the faster for this text, judged from its first
// kWalkSampleBytes: more than a fifth of the tokens there follow a run of
// two commas or more. (Measured: below that the branch walk is the faster,
// by up to a sixth on short integers; above it the window walk, by up to a
// seventh; where every token follows a run they are on a par.)
bool commaRunsAtRandom(const char* text, std::size_t length);
constexpr std::size_t kWalkSampleBytes = 2048;
#endif

}  // namespace tarnsplit::list

#endif
