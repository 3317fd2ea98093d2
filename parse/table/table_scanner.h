// The table scan's state machine: records, the widest record and the cuts
// between chunks, over one stretch of the file's bytes, quote-aware.
//
// A scanner starts either at a record's first byte or where another scanner
// stopped (continue it then). A stretch that begins right after an LF is
// read correctly by a fresh scanner unless that LF was inside quotes, which
// only the scan of the bytes before it can tell: after its last LF a
// scanner says which it was (inQuotes), so that stretches can be scanned at
// once and the guesses checked in order afterwards.
#ifndef TARNSPLIT_PARSE_TABLE_SCANNER_H
#define TARNSPLIT_PARSE_TABLE_SCANNER_H

#include "table.h"
#include "record_grammar.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarnsplit::table {

// What a stretch of the file holds.
struct Stretch {
    std::uint64_t rows = 0;
    std::uint64_t cols = 0;
    std::uint64_t lines = 0;  // its LFs, in quotes or not
    std::vector<Cut> cuts;    // records counted from the stretch's first row
    Status status = Status::Ok;
    int error = 0;  // ReadError: errno
};

class Scanner {
public:
    explicit Scanner(const Options& options) : grammar_(options.delimiter) {}

    // Counts go to out from here on; cuts fall every `chunk` bytes, before
    // end (a cut there is the next stretch's).
    void countInto(Stretch& out, std::uint64_t chunk, std::uint64_t end) {
        out_ = &out;
        chunk_ = chunk;
        end_ = end;
    }

    // A record begins at offset: the first chunk's start.
    void beginAt(std::uint64_t offset) {
        out_->cuts.push_back({offset, out_->rows});
        nextCut_ = offset + chunk_;
    }

    // Takes the bytes [data, data + n), which begin at offset in the file.
    void take(const char* data, std::size_t n, std::uint64_t offset) {
        std::size_t i = 0;
#if defined(__SSE2__)
        while (n - i >= 64) {
            if (state_ == RecordGrammar::kQuoted || state_ == RecordGrammar::kQuoteInQuoted || !takeBlock(data + i, offset + i)) {
                for (std::size_t end = i + 64; i < end; ++i) step(data[i], offset + i);
            } else {
                i += 64;
            }
        }
#endif
        for (; i < n; ++i) step(data[i], offset + i);
    }

    // After the file's last byte: the record that no LF ended. False when a
    // quoted field is still open.
    bool finish() {
        if (state_ == RecordGrammar::kQuoted) return false;
        countRecord();  // a CR at the very end is dropped like one before an LF
        return true;
    }

    // Right after an LF: whether it was inside quotes (else a record begins).
    bool inQuotes() const { return state_ == RecordGrammar::kQuoted; }

    // The line, from this scanner's first byte (line 1), where the open
    // quoted field starts.
    std::uint64_t quoteLine() const { return quoteLine_; }

private:
    // The record just ended is a row unless nothing is in it but, at most,
    // the CR that goes with its line end.
    void countRecord() {
        if (recordBytes_ == 0 || (recordBytes_ == 1 && last_ == '\r')) return;
        ++out_->rows;
        out_->cols = std::max(out_->cols, fields_ + 1);
    }

    // An LF outside quotes ends the record; the next one begins at next.
    void endRecord(std::uint64_t next) {
        countRecord();
        fields_ = 0;
        recordBytes_ = 0;
        state_ = RecordGrammar::kFieldStart;
        newLine();
        if (next >= nextCut_ && next < end_) {
            out_->cuts.push_back({next, out_->rows});
            nextCut_ = next + chunk_;
        }
    }

    void newLine() {
        ++line_;
        ++out_->lines;
    }

    // One byte, as the grammar takes it; the scan's own counts besides.
    void step(char c, std::uint64_t offset) {
        switch (grammar_.step(state_, c)) {
            case RecordGrammar::kRecordEnd:
                endRecord(offset + 1);
                last_ = c;
                return;
            case RecordGrammar::kFieldEnd: ++fields_; break;
            case RecordGrammar::kQuoteOpens: quoteLine_ = line_; break;
            case RecordGrammar::kLineInQuotes: newLine(); break;
            case RecordGrammar::kNone: break;
        }
        ++recordBytes_;
        last_ = c;
    }

#if defined(__SSE2__)
    static std::uint64_t mask64(const char* p, char c) {
        const __m128i wanted = _mm_set1_epi8(c);
        std::uint64_t mask = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))))
                    << (16 * k);
        }
        return mask;
    }

    static std::uint64_t bitsFrom(unsigned from) { return from >= 64 ? 0 : ~std::uint64_t{0} << from; }

    // Sixty-four bytes outside quotes at once, when none of them is a '"':
    // there step() ends fields exactly at the delimiters and records at the
    // LFs, and leaves kUnquoted after any other byte but a blank, so the
    // delimiters are counted between line ends by their bit masks.
    // Returns false, having done nothing, when a '"' is among them.
    bool takeBlock(const char* p, std::uint64_t offset) {
        if (mask64(p, '"') != 0) return false;
        const std::uint64_t delimiters = mask64(p, grammar_.delimiter());
        std::uint64_t lines = mask64(p, '\n');
        std::uint64_t blanks = 0;
        for (char blank : {' ', '\t'})
            if (grammar_.isBlank(blank)) blanks |= mask64(p, blank);

        unsigned from = 0;
        for (; lines != 0; lines &= lines - 1) {
            const unsigned at = static_cast<unsigned>(__builtin_ctzll(lines));
            const std::uint64_t span = bitsFrom(from) & ~bitsFrom(at);
            fields_ += static_cast<std::uint64_t>(__builtin_popcountll(delimiters & span));
            recordBytes_ += at - from;
            if (at > 0) last_ = p[at - 1];
            endRecord(offset + at + 1);
            last_ = '\n';
            from = at + 1;
        }
        const std::uint64_t tail = bitsFrom(from);
        fields_ += static_cast<std::uint64_t>(__builtin_popcountll(delimiters & tail));
        recordBytes_ += 64 - from;
        if (from < 64) last_ = p[63];
        // The state after the block: that of its last byte that is no blank.
        const std::uint64_t marked = ~blanks & tail;
        if (marked != 0) {
            const unsigned at = 63 - static_cast<unsigned>(__builtin_clzll(marked));
            state_ = (p[at] == grammar_.delimiter()) ? RecordGrammar::kFieldStart : RecordGrammar::kUnquoted;
        }
        return true;
    }
#endif

    RecordGrammar grammar_;
    Stretch* out_ = nullptr;
    std::uint64_t chunk_ = 0;
    std::uint64_t end_ = 0;
    RecordGrammar::State state_ = RecordGrammar::kFieldStart;
    std::uint64_t fields_ = 0;       // delimiters outside quotes in this record so far
    std::uint64_t recordBytes_ = 0;  // its bytes so far, its LF not counted
    char last_ = '\n';               // the byte before the current one
    std::uint64_t line_ = 1;
    std::uint64_t quoteLine_ = 0;
    std::uint64_t nextCut_ = 0;
};

}  // namespace tarnsplit::table

#endif
