// The number-list rule: a text of comma-separated fields becomes a row of doubles.
//
// The caller counts first, creates a zero-filled row of that many elements,
// then parses into it. Nothing here allocates, calls a host, or keeps state
// between calls; each call uses only its arguments, so calls on different
// buffers may run on different threads at once.
#ifndef TARNSPLIT_PARSE_NUMBER_LIST_H
#define TARNSPLIT_PARSE_NUMBER_LIST_H

#include <cstddef>

namespace tarnsplit::list {

// One more than the number of commas among text[0] .. text[length - 1].
// Every byte is examined, including any that follow a zero byte.
std::size_t countListValues(const char* text, std::size_t length);

// Splits text in place into tokens, as strtok(text, ",") would, and writes the
// value of the k-th token into row[k]. Elements after the last token are left
// untouched, so the values of the non-empty fields end up packed at the front.
//
// text must hold length + 1 bytes with text[length] == 0; tokens end at the
// first zero byte. The commas that end tokens are overwritten with zero bytes.
// row must have countListValues(text, length) elements, counted before this
// call: there are never more tokens than that.
void parseListValues(char* text, std::size_t length, double* row);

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
void parseListValuesInPieces(char* text, std::size_t length, double* row, unsigned threads,
                             std::size_t minPieceBytes = kMinPieceBytes);

// The whole rule on one text, in the order it needs: count (before parsing
// cuts the commas), have makeRow(count) give a zero-filled row of that many
// elements, parse into it on up to `threads` threads. Every caller - the
// module's entry, the tests and the benchmarks - goes through here, whatever
// makes its row.
template <typename MakeRow>
void readListValues(char* text, std::size_t length, MakeRow&& makeRow, unsigned threads = 1,
                    std::size_t minPieceBytes = kMinPieceBytes) {
    const std::size_t count = countListValues(text, length);
    double* const row = makeRow(count);
    parseListValuesInPieces(text, length, row, threads, minPieceBytes);
}

}  // namespace tarnsplit::list

#endif
