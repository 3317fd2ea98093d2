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
    std::uint64_t fields = 0;  // the most a record has
    std::uint64_t fewest = ~std::uint64_t{0};  // the fewest a record has
    std::uint64_t filled = 0;  // the most fields a record has up to its last that is not empty
    std::uint64_t lines = 0;  // its line ends (CR LF as one), in quotes or not
    std::vector<Cut> cuts;    // records counted from the stretch's first row
    Refusal refused = Refusal::None;  // the first, on this line from the scanner's first (1)
    std::uint64_t refusedLine = 0;
    Status status = Status::Ok;
    int error = 0;  // ReadError: errno
};

class Scanner {
public:
    explicit Scanner(const Options& options)
        : grammar_(options), rules_(options.consecutiveDelimiters != Options::Rule::Keep ||
                                    options.leadingDelimiters != Options::Rule::Keep ||
                                    options.trailingDelimiters != Options::Rule::Keep ||
                                    options.emptyLines != Options::Rule::Ignore),
          options_(&options) {}

    // Counts go to out from here on; cuts fall every `chunk` bytes, before
    // end (a cut there is the next stretch's).
    void countInto(Stretch& out, std::uint64_t chunk, std::uint64_t end) {
        out_ = &out;
        chunk_ = chunk;
        end_ = end;
    }

    // Stop after `rows` records: the rest of what take() gets is left, and
    // stoppedAt() says where the last counted record's line ended.
    void stopAfter(std::uint64_t rows) { limit_ = rows; }
    bool stopped() const { return stopped_; }
    std::uint64_t stoppedAt() const { return stoppedAt_; }

    // Note where the record after the first `rows` begins: marked() and
    // markedAt(), which after a CR may be the LF of a CR LF.
    void markAfter(std::uint64_t rows) { markRow_ = rows; }
    bool marked() const { return marked_; }
    std::uint64_t markedAt() const { return markedAt_; }
    bool markedAfterCr() const { return markedAfterCr_; }

    // Note the line (from this scanner's first, 1) on which each row's
    // record begins, into lines: byte by byte, since a block of bytes
    // taken at once counts its lines only at its end.
    void recordLines(std::vector<std::uint64_t>* lines) { lines_ = lines; }

    // A record begins at offset: the first chunk's start.
    void beginAt(std::uint64_t offset) {
        out_->cuts.push_back({offset, out_->rows});
        nextCut_ = offset + chunk_;
    }

    // Takes the bytes [data, data + n), which begin at offset in the file.
    void take(const char* data, std::size_t n, std::uint64_t offset) {
        std::size_t i = 0;
#if defined(__SSE2__)
        while (n - i >= 64 && !stopped_) {
            if (state_ > RecordGrammar::kUnquoted || rules_ || lines_ || !takeBlock(data + i, offset + i)) {
                for (std::size_t end = i + 64; i < end && !stopped_; ++i) step(data[i], offset + i);
            } else {
                i += 64;
            }
        }
#endif
        for (; i < n && !stopped_; ++i) step(data[i], offset + i);
    }

    // After the file's last byte: the record that no line end ended. False
    // when a quoted field is still open.
    bool finish() {
        if (state_ == RecordGrammar::kQuoted) return false;
        if (grammar_.commentAtEnd(state_)) {
            begun_ = filled_ = 0;
            comment_ = true;
        }
        countRecord(false, state_, line_);
        return true;
    }

    // Right after a line end: whether it was inside quotes (else a record
    // begins).
    bool inQuotes() const { return state_ == RecordGrammar::kQuoted; }

    // The line, from this scanner's first byte (line 1), where the open
    // quoted field starts.
    std::uint64_t quoteLine() const { return quoteLine_; }

private:
    // The record just ended (by a line end or not; last: the state before
    // that end; on `line`) is a row unless nothing is in it but blanks (or it
    // is a comment).
    void countRecord(bool lineEnded, RecordGrammar::State last, std::uint64_t line) {
        if (begun_ == 0 && ended_ == 0) {
            if (!rules_ || !lineEnded || comment_) return;
            if (options_->emptyLines == Options::Rule::Refuse) refuse(Refusal::EmptyLine, line);
            if (options_->emptyLines == Options::Rule::Keep) countRow();  // a row, but of no fields
            return;
        }
        if (rules_ && options_->trailingDelimiters == Options::Rule::Refuse && !grammar_.whitespace() &&
            last == RecordGrammar::kFieldStart)
            refuse(Refusal::TrailingDelimiter, line);
        countRow();
        const std::uint64_t fields = grammar_.whitespace() ? begun_ : ended_ + 1;
        out_->fields = std::max(out_->fields, fields);
        out_->fewest = std::min(out_->fewest, fields);
        out_->filled = std::max(out_->filled, grammar_.whitespace() ? fields : filled_);
    }

    void countRow() {
        ++out_->rows;
        if (lines_) lines_->push_back(recordLine_);
    }

    // A line end outside quotes (c) ends the record, in state last; the next
    // one begins at next.
    void endRecord(std::uint64_t next, char c, RecordGrammar::State last) {
        countRecord(true, last, line_ - 1);
        if (out_->rows == limit_ && !stopped_) {
            stopped_ = true;
            stoppedAt_ = next;
        }
        if (out_->rows == markRow_ && !marked_) {
            marked_ = true;
            markedAt_ = next;
            markedAfterCr_ = c == '\r';
        }
        begun_ = 0;
        ended_ = 0;
        filled_ = 0;
        comment_ = false;
        state_ = RecordGrammar::kLineStart;
        recordLine_ = line_;
        // Where empty lines count, no chunk begins between a CR and an LF:
        // its reader would take the LF for an empty line.
        if (c == '\r' && rules_) return;
        if (next >= nextCut_ && next < end_) {
            out_->cuts.push_back({next, out_->rows});
            nextCut_ = next + chunk_;
        }
    }

    // A line end, in quotes or not: a line, unless it is the LF of a CR LF.
    void countLine(char c) {
        if (c == '\n' && lastCr_) return;
        ++line_;
        ++out_->lines;
    }

    // One byte, as the grammar takes it; the scan's own counts besides.
    void step(char c, std::uint64_t offset) {
        const RecordGrammar::State before = state_;
        switch (grammar_.step(state_, c)) {
            case RecordGrammar::kRecordEnd:
                // The LF of a CR LF ends no record of its own where empty
                // lines count.
                if (c == '\n' && lastCr_ && rules_) break;
                countLine(c);
                endRecord(offset + 1, c, before);
                break;
            case RecordGrammar::kFieldBegins:
                ++begun_;
                filled_ = ended_ + 1;
                break;
            case RecordGrammar::kFieldEnd:
                ++ended_;
                if (rules_ && before <= RecordGrammar::kFieldStart) refuseDelimiter(before);
                break;
            case RecordGrammar::kQuoteOpens:
                ++begun_;
                filled_ = ended_ + 1;
                quoteLine_ = line_;
                break;
            case RecordGrammar::kLineInQuotes: countLine(c); break;
            case RecordGrammar::kCommentLine:
                begun_ = filled_ = 0;
                comment_ = true;
                break;
            case RecordGrammar::kCommentLineEnd:
                begun_ = filled_ = 0;
                comment_ = true;
                countLine(c);
                endRecord(offset + 1, c, before);
                break;
            case RecordGrammar::kNone: break;
        }
        lastCr_ = (c == '\r');
    }

    // A delimiter that ended a field from `before`: at a record's start, or
    // right after a delimiter.
    void refuseDelimiter(RecordGrammar::State before) {
        if (before == RecordGrammar::kLineStart && options_->leadingDelimiters == Options::Rule::Refuse)
            refuse(Refusal::LeadingDelimiter, line_);
        if (before == RecordGrammar::kFieldStart && options_->consecutiveDelimiters == Options::Rule::Refuse)
            refuse(Refusal::ConsecutiveDelimiters, line_);
    }

    void refuse(Refusal why, std::uint64_t line) {
        if (out_->refused != Refusal::None) return;
        out_->refused = why;
        out_->refusedLine = line;
    }

#if defined(__SSE2__)
    // Sixty-four bytes, loaded once for all the masks taken of them.
    struct Block {
        __m128i bytes[4];
        explicit Block(const char* p) {
            for (int k = 0; k < 4; ++k) bytes[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        }
        // Bit i set where byte i is c.
        std::uint64_t mask(char c) const {
            const __m128i wanted = _mm_set1_epi8(c);
            std::uint64_t out = 0;
            for (int k = 0; k < 4; ++k)
                out |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes[k], wanted))))
                       << (16 * k);
            return out;
        }
    };

    static std::uint64_t bitsFrom(unsigned from) { return from >= 64 ? 0 : ~std::uint64_t{0} << from; }
    static unsigned highest(std::uint64_t mask) { return 63 - static_cast<unsigned>(__builtin_clzll(mask)); }

    // Sixty-four bytes outside quotes and comments at once, when none of
    // them is a '"' or could begin a comment: there step() ends records at
    // the line ends and fields at the delimiters (or begins them at the
    // first byte after blanks), so the counts come from bit masks, span by
    // span between line ends. Returns false, having done nothing, when a
    // '"' or the comment's first byte is among them.
    bool takeBlock(const char* p, std::uint64_t offset) {
        const Block block(p);
        if (block.mask('"') != 0) return false;
        if (!grammar_.comment().empty() && block.mask(grammar_.comment()[0]) != 0) return false;
        const std::uint64_t crs = block.mask('\r');
        std::uint64_t ends = block.mask('\n') | crs;
        std::uint64_t blanks = 0;
        for (char blank : {' ', '\t'})
            if (grammar_.isBlank(blank)) blanks |= block.mask(blank);
        const bool whitespace = grammar_.whitespace();
        std::uint64_t delimiters = 0;
        for (char d : grammar_.delimiters()) delimiters |= block.mask(d);
        const std::uint64_t content = ~(ends | blanks | delimiters);  // bytes that make or continue a field
        // In a whitespace table a field begins at content after anything else.
        const std::uint64_t begins =
            content & ~((content << 1) | (state_ == RecordGrammar::kUnquoted ? 1 : 0));
        const std::uint64_t counted = whitespace ? begins : content;  // delimited: only whether any
        // Lines: every CR, and every LF not right after a CR.
        const std::uint64_t lfs = ends & ~crs;
        const std::uint64_t lines = crs | (lfs & ~((crs << 1) | (lastCr_ ? 1 : 0)));
        const std::uint64_t lineCount = static_cast<std::uint64_t>(__builtin_popcountll(lines));
        line_ += lineCount;
        out_->lines += lineCount;

        unsigned from = 0;
        for (; ends != 0; ends &= ends - 1) {
            const unsigned at = static_cast<unsigned>(__builtin_ctzll(ends));
            const std::uint64_t span = bitsFrom(from) & ~bitsFrom(at);
            fill(span, content, delimiters);
            begun_ += static_cast<std::uint64_t>(__builtin_popcountll(counted & span));
            ended_ += static_cast<std::uint64_t>(__builtin_popcountll(delimiters & span));
            settle(p, span, content, delimiters);
            endRecord(offset + at + 1, p[at], state_);
            if (stopped_) return true;
            from = at + 1;
        }
        const std::uint64_t tail = bitsFrom(from);
        fill(tail, content, delimiters);
        begun_ += static_cast<std::uint64_t>(__builtin_popcountll(counted & tail));
        ended_ += static_cast<std::uint64_t>(__builtin_popcountll(delimiters & tail));
        settle(p, tail, content, delimiters);
        lastCr_ = (p[63] == '\r');
        return true;
    }

    // The field of the span's last byte that makes one, counted from the
    // record's first (before the span's delimiters are added to ended_).
    void fill(std::uint64_t span, std::uint64_t content, std::uint64_t delimiters) {
        const std::uint64_t filling = content & span;
        if (filling == 0) return;
        const std::uint64_t before = delimiters & span & ~bitsFrom(highest(filling));
        filled_ = ended_ + static_cast<std::uint64_t>(__builtin_popcountll(before)) + 1;
    }

    // The state after the bytes of span (none of them a line end): that of
    // its last byte that is no blank; after blanks, in a whitespace table, a
    // field has ended.
    void settle(const char* p, std::uint64_t span, std::uint64_t content, std::uint64_t delimiters) {
        const std::uint64_t marked = (content | delimiters) & span;
        if (marked != 0) {
            const unsigned at = highest(marked);
            if (grammar_.whitespace()) {
                const bool blankAfter = span != 0 && highest(span) > at;
                state_ = blankAfter ? RecordGrammar::kFieldStart : RecordGrammar::kUnquoted;
            } else {
                state_ = grammar_.isDelimiter(p[at]) ? RecordGrammar::kFieldStart : RecordGrammar::kUnquoted;
            }
        } else if (span != 0 && grammar_.whitespace() && state_ == RecordGrammar::kUnquoted) {
            state_ = RecordGrammar::kFieldStart;  // blanks only, after a field
        }
    }
#endif

    RecordGrammar grammar_;
    bool rules_;  // a rule other than the default: byte by byte, and the rules' counts
    const Options* options_;
    bool comment_ = false;  // the record is a comment line
    Stretch* out_ = nullptr;
    std::uint64_t chunk_ = 0;
    std::uint64_t end_ = 0;
    RecordGrammar::State state_ = RecordGrammar::kLineStart;
    // In this record so far: fields begun (in a delimited table, only
    // whether any byte is more than a blank) and delimiters outside quotes.
    std::uint64_t begun_ = 0;
    std::uint64_t ended_ = 0;
    std::uint64_t filled_ = 0;  // the fields up to the last that is not empty
    bool lastCr_ = false;  // the byte before the current one was a CR
    std::uint64_t line_ = 1;
    std::uint64_t recordLine_ = 1;  // the line on which the record being scanned begins
    std::vector<std::uint64_t>* lines_ = nullptr;
    std::uint64_t quoteLine_ = 0;
    std::uint64_t nextCut_ = 0;
    std::uint64_t limit_ = ~std::uint64_t{0};
    bool stopped_ = false;
    std::uint64_t stoppedAt_ = 0;
    std::uint64_t markRow_ = ~std::uint64_t{0};
    bool marked_ = false;
    std::uint64_t markedAt_ = 0;
    bool markedAfterCr_ = false;
};

}  // namespace tarnsplit::table

#endif
