// The number-list rule: a text of comma-separated fields becomes a row of doubles.
//
// The caller counts first, has a row of that many elements made, then
// parses into it. The text is only read, and no byte beyond its length:
// it may be a host's own array, with no zero byte after it. Nothing here
// allocates, calls a host, or keeps state between calls; each call uses only
// its arguments, so calls on different buffers may run on different threads
// at once.
#ifndef TARNSPLIT_PARSE_NUMBER_LIST_H
#define TARNSPLIT_PARSE_NUMBER_LIST_H

#include <algorithm>
#include <cstddef>

namespace tarnsplit::list {

// One more than the number of commas among text[0] .. text[length - 1].
// Every byte is examined, including any that follow a zero byte.
std::size_t countListValues(const char* text, std::size_t length);

// The tokens of text[0, length), as strtok(text, ",") would cut them, up to
// its first zero byte: writes the value of the k-th token into row[k] and
// returns how many it wrote. The elements after them are not touched.
// row must have countListValues(text, length) elements, counted before this
// call: there are never more tokens than that.
std::size_t parseListValues(const char* text, std::size_t length, double* row);

// Texts shorter than this, in bytes per thread, are not worth a thread:
// measured in Octave, two threads on 200 kB were slower than one, and
// faster from about 300 kB on.
constexpr std::size_t kMinPieceBytes = 256 * 1024;

// parseListValues on up to `threads` threads at once (or
// parallel::kThreadsFromEnvironment, threads.h), the calling thread among
// them, with the same row, bit for bit, for every thread count. The text
// before its first zero byte is cut at commas into pieces of about
// equal size, at least minPieceBytes each; a piece's first token goes to
// the element that the tokens before it (counted in one SSE2 pass) leave
// for it. The threads end before it returns.
std::size_t parseListValuesInPieces(const char* text, std::size_t length, double* row, unsigned threads,
                                    std::size_t minPieceBytes = kMinPieceBytes);

// The whole rule on one text: count, have makeRow(count) give a row of that
// many elements, parse into it on up to `threads` threads, and write 0 into
// the elements after the last token. The row need not be zeroed before:
// every element is written once, so a caller can hand over memory it never
// touched. Every caller - the module's entries, the tests and the
// benchmarks - goes through here, whatever makes its row.
template <typename MakeRow>
void readListValues(const char* text, std::size_t length, MakeRow&& makeRow, unsigned threads = 1,
                    std::size_t minPieceBytes = kMinPieceBytes) {
    const std::size_t count = countListValues(text, length);
    double* const row = makeRow(count);
    const std::size_t tokens = parseListValuesInPieces(text, length, row, threads, minPieceBytes);
    std::fill(row + tokens, row + count, 0.0);
}

}  // namespace tarnsplit::list

#endif
