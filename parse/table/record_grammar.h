// The record grammar of the table rule: the one definition of records and
// fields that the scan, the read and the header share.
//
// - A record ends at an LF or a CR outside quotes; CR LF thus ends one and
//   leaves an empty one. A record with nothing in it but blanks (space and
//   tab, unless one is the delimiter) is no row, nor is a comment line: one
//   whose first non-blank bytes are the comment text.
// - A field ends at the delimiter outside quotes; in a whitespace table
//   (kWhitespace), at a blank, and the blanks that follow belong to no
//   field, so that runs of blanks separate fields and blanks at a record's
//   ends make none. Blanks before a field's first byte are skipped. With
//   consecutive delimiters joined, a delimiter right after a delimiter
//   (blanks between) is as a blank; with leading ones ignored, so is one
//   before a record's first field.
// - A '"' as a field's first byte opens a quoted field, in which the
//   delimiter, blanks, CR and LF are ordinary and "" stands for one '"', up
//   to the closing '"'. After it the field runs on, unquoted, to its end. A
//   '"' anywhere else is an ordinary byte.
// - A line whose first field is a missing text that begins with the comment
//   text ("#N/A" under "#", as spreadsheets write it) is a record, not a
//   comment: that text, followed by a field's end, guards the line.
//
// step() is the grammar, one byte at a time: the scan runs it over every
// byte. lexField() takes a whole field at once for the read and the header;
// it skips over runs of bytes that step() would take without a change of
// state or an event (runEnd, quotedRunEnd), so the two agree by
// construction, and a test holds every state and byte to that.
#ifndef TARNSPLIT_PARSE_TABLE_RECORD_GRAMMAR_H
#define TARNSPLIT_PARSE_TABLE_RECORD_GRAMMAR_H

#include "fixed_width.h"
#include "table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarnsplit::table {

class RecordGrammar {
public:
    // Where a byte stands. kLineStart: nothing but blanks so far in the
    // record; kFieldStart: after a field's end, blanks skipped. A '"' opens
    // a quoted field only at either; one inside a quoted field closes it or,
    // doubled, stands for itself. kCommentPrefix + k - 1: the record so far
    // is blanks and the comment text's first k bytes. kGuard + (g << 8) + k:
    // blanks and the first k bytes of guard g (and of those after it that
    // share them), the comment text among them.
    using State = unsigned;
    static constexpr State kLineStart = 0, kFieldStart = 1, kUnquoted = 2, kQuoted = 3, kQuoteInQuoted = 4,
                           kComment = 5, kCommentPrefix = 6, kGuard = 1u << 30;

    // What a byte does beyond moving to its state. kFieldBegins: the first
    // byte of a field (kQuoteOpens too begins one). kCommentLine: the record
    // is a comment after all, its field begun at the prefix's first byte
    // none. kCommentLineEnd: the same, and the line ends with this byte.
    enum Event : unsigned char {
        kNone, kFieldBegins, kFieldEnd, kRecordEnd, kQuoteOpens, kLineInQuotes, kCommentLine, kCommentLineEnd
    };

    static constexpr char kQuote = '"';

    explicit RecordGrammar(const Options& options)
        : delimiter_(options.delimiter), whitespace_(options.delimiter == kWhitespace), decimal_(options.decimal),
          comment_(options.comment), fixed_(options.fixedStarts), quotes_(options.fixedStarts.empty()),
          joins_(options.consecutiveDelimiters == Options::Rule::Ignore),
          dropsLeading_(options.leadingDelimiters == Options::Rule::Ignore) {
        if (!whitespace_) delimiters_ = std::string(1, delimiter_) + options.moreDelimiters;
        for (char c : whitespace_ ? std::string(" \t") : delimiters_) ends_[static_cast<unsigned char>(c)] = true;
        ends_['\n'] = ends_['\r'] = true;
        // The blanks skipBlanks() compares with: a space or a tab among the
        // delimiters is no blank, and the other stands for it.
        blanks_ = isBlank(' ') || isBlank('\t');
        firstBlank_ = isBlank(' ') ? ' ' : '\t';
        secondBlank_ = isBlank('\t') ? '\t' : ' ';
        // The guards: missing texts longer than the comment text that begin
        // with it, sorted, so that those sharing their first k bytes stand
        // together. One that a field's end splits ("#N/A" where '/' is the
        // delimiter) is never a whole field, and guards nothing.
        if (comment_.empty()) return;
        for (const std::string& text : options.missing)
            if (text.size() > comment_.size() && text.size() < kGuardMost && text.compare(0, comment_.size(), comment_) == 0 &&
                std::none_of(text.begin(), text.end(), [this](char c) { return endsField(c); }))
                guards_.push_back(text);
        std::sort(guards_.begin(), guards_.end());
        guards_.erase(std::unique(guards_.begin(), guards_.end()), guards_.end());
    }

    char delimiter() const { return delimiter_; }
    // The bytes that split fields (not in a whitespace table): the
    // delimiter, then any others.
    const std::string& delimiters() const { return delimiters_; }
    bool isDelimiter(char c) const { return !whitespace_ && ends_[static_cast<unsigned char>(c)] && !isLineEnd(c); }
    bool whitespace() const { return whitespace_; }
    // Consecutive delimiters are one; leading ones make no field.
    bool joins() const { return joins_ && !whitespace_; }
    bool dropsLeading() const { return dropsLeading_ && !whitespace_; }
    char decimal() const { return decimal_; }
    const std::string& comment() const { return comment_; }

    // Fixed-width columns' starts (fixed_width.h); none when empty.
    const std::vector<std::uint64_t>& fixedStarts() const { return fixed_; }

    bool isBlank(char c) const { return (c == ' ' || c == '\t') && (whitespace_ || !isDelimiter(c)); }
    static bool isLineEnd(char c) { return c == '\n' || c == '\r'; }
    // A byte that ends an unquoted field: a delimiter (a blank, in a
    // whitespace table) or a line end.
    bool endsField(char c) const { return ends_[static_cast<unsigned char>(c)]; }

    // Whether no number can hold the delimiter. A number's text holds
    // digits, '+', '-', the decimal mark, letters ("1e5", "inf", "nan") and,
    // in "nan(chars)", '_', '(' and ')'. Where it cannot, a number read from
    // a field's first byte ends at or before the field's end, so that the
    // field ends right there when endsField() holds for the byte after it.
    bool delimiterOutsideNumbers() const {
        for (char d : delimiters_) {
            const unsigned char c = static_cast<unsigned char>(d);
            const bool alphanumeric = (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
            if (alphanumeric || d == decimal_ || std::strchr("_()+-", d) != nullptr) return false;
        }
        return true;
    }

    // The grammar itself: the state after byte c, and what c did.
    Event step(State& state, char c) const {
        if (state >= kGuard) {
            const Event event = stepGuard(state, c);
            if (event != kNone || state != kUnquoted) return event;
            // A guard followed by a field's end: a field after all, and c
            // is taken as after any field's bytes.
        }
        if (state == kQuoted) {
            if (c == kQuote) state = kQuoteInQuoted;
            return isLineEnd(c) ? kLineInQuotes : kNone;
        }
        if (state == kQuoteInQuoted) {
            if (c == kQuote) {  // "" inside quotes
                state = kQuoted;
                return kNone;
            }
            state = kUnquoted;  // closed; c is outside quotes
        }
        if (state == kComment) {
            if (!isLineEnd(c)) return kNone;
            state = kLineStart;
            return kRecordEnd;
        }
        if (state >= kCommentPrefix) {
            const std::size_t matched = state - kCommentPrefix + 1;
            if (c == comment_[matched]) {
                if (matched + 1 < comment_.size()) {
                    ++state;
                    return kNone;
                }
                return commentMatched(state);
            }
            state = kUnquoted;  // the prefix was a field's first bytes
        }
        if (isLineEnd(c)) {
            state = kLineStart;
            return kRecordEnd;
        }
        if (isBlank(c)) {
            if (whitespace_ && state == kUnquoted) {
                state = kFieldStart;
                return kFieldEnd;
            }
            return kNone;
        }
        if (isDelimiter(c)) {
            if (state == kFieldStart ? joins_ : state == kLineStart && dropsLeading_) return kNone;  // as a blank
            state = kFieldStart;
            return kFieldEnd;
        }
        if (state == kUnquoted) return kNone;
        if (c == kQuote && quotes_) {
            state = kQuoted;
            return kQuoteOpens;
        }
        if (state == kLineStart && !comment_.empty() && c == comment_[0]) {
            if (comment_.size() == 1) {
                if (guards_.empty()) {
                    state = kComment;
                    return kCommentLine;
                }
                state = kGuard + 1;
                return kFieldBegins;
            }
            state = kCommentPrefix;
        } else {
            state = kUnquoted;
        }
        return kFieldBegins;
    }

    // In kUnquoted, the first byte in [p, end) that step() does not simply
    // take: one that endsField(); end if none. *end must be readable.
    const char* runEnd(const char* p, const char* end) const {
#if defined(__SSE2__)
        // Two bytes at once: blanks, or up to two delimiters (with more,
        // byte by byte).
        const __m128i first = _mm_set1_epi8(whitespace_ ? ' ' : delimiter_);
        const __m128i second = _mm_set1_epi8(whitespace_ ? '\t' : delimiters_.back());
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        for (; delimiters_.size() <= 2 && end - p >= 16; p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, first), _mm_cmpeq_epi8(bytes, second)),
                                              _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
            const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(ends));
            if (found != 0) return p + __builtin_ctz(found);
        }
#endif
        while (p != end && !endsField(*p)) ++p;
        return p;
    }

    // In kQuoted, the first '"' in [p, end); end if none. (Line ends there
    // change no state; only the scan counts them, as lines.)
    static const char* quotedRunEnd(const char* p, const char* end) {
        const void* quote = std::memchr(p, kQuote, static_cast<std::size_t>(end - p));
        return quote ? static_cast<const char*>(quote) : end;
    }

    // Past the blanks at p within [p, end). Sixteen at a time: between the
    // fields of a table aligned by spaces they are most of its bytes.
    const char* skipBlanks(const char* p, const char* end) const {
        if (!blanks_) return p;
#if defined(__SSE2__)
        const __m128i space = _mm_set1_epi8(firstBlank_);
        const __m128i tab = _mm_set1_epi8(secondBlank_);
        for (; end - p >= 16; p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const unsigned blanks = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, space), _mm_cmpeq_epi8(bytes, tab))));
            if (blanks != 0xFFFF) return p + __builtin_ctz(~blanks);
        }
#endif
        while (p != end && isBlank(*p)) ++p;
        return p;
    }

    // Past what makes no field at a record's start: blanks, and delimiters
    // where leading ones are ignored.
    const char* skipLead(const char* p, const char* end) const {
        return dropsLeading() ? skipSeparators(p, end) : skipBlanks(p, end);
    }

    // Past blanks and delimiters at p within [p, end): what follows a
    // delimiter where consecutive ones are joined.
    const char* skipSeparators(const char* p, const char* end) const {
        for (;;) {
            p = skipBlanks(p, end);
            if (p == end || !isDelimiter(*p)) return p;
            ++p;
        }
    }

    // At a record's start, blanks skipped: whether [p, end) begins with the
    // comment text. Unknown (returned as kMore) when end cuts it short and
    // more bytes may follow.
    enum Match { kNo, kYes, kMore };
    Match commentAt(const char* p, const char* end, bool atEnd) const {
        if (comment_.empty()) return kNo;
        const std::size_t have = static_cast<std::size_t>(end - p);
        const std::size_t n = have < comment_.size() ? have : comment_.size();
        if (std::memcmp(p, comment_.data(), n) != 0) return kNo;
        if (n < comment_.size()) return atEnd ? kNo : kMore;
        for (const std::string& guard : guards_) {
            const std::size_t m = have < guard.size() ? have : guard.size();
            if (std::memcmp(p, guard.data(), m) != 0) continue;
            if (m < guard.size()) {
                if (atEnd) continue;
                return kMore;
            }
            if (have == guard.size()) {
                if (atEnd) return kNo;
                return kMore;
            }
            if (guardEnds(p[guard.size()])) return kNo;
        }
        return kYes;
    }

    // After the file's last byte, in `state`: whether the record that no
    // line end ended is a comment after all (a guard begun, not finished).
    bool commentAtEnd(State state) const { return state >= kGuard && guards_[(state - kGuard) >> 8].size() != (state & 0xFF); }

    // One field, lexed from where the one before it ended.
    struct Field {
        const char* first;  // its text: from its first byte, or after the opening quote
        const char* last;   // ... up to the closing quote, or (unquoted) before the blanks at its end
        const char* end;    // its end: the byte that endsField(), or the bytes' end
        bool quoted;
        bool plain;  // its text is all of it: quoted, with no "" inside and only blanks after the close
    };

    // Lexes the field at p within [p, end), which are all the bytes there are
    // when atEnd; *end must be readable. Returns false, with field unset,
    // when the field (or whether a '"' at end - 1 is doubled) runs on past
    // end and atEnd is false. A quote never closed runs to end.
    bool lexField(const char* p, const char* end, bool atEnd, Field& field) const {
        p = skipBlanks(p, end);
        if (p != end && *p == kQuote && quotes_) return lexQuoted(p, end, atEnd, field);
        const char* const t = runEnd(p, end);
        if (t == end && !atEnd) return false;
        field = {p, trimEnd(p, t), t, false, true};
        return true;
    }

    // Each field of the record at p within [p, end), all the bytes there are,
    // handed to take(field) in order, up to the record's line end: returns
    // where it stopped (that line end, or end). For the header line and
    // the samples that detection splits, which are whole in memory.
    template <typename Take>
    const char* eachField(const char* p, const char* end, Take take) const {
        if (!fixed_.empty()) {
            const char* lineEnd = p;
            while (lineEnd != end && !isLineEnd(*lineEnd)) ++lineEnd;
            auto give = [&](const char* first, const char* last) { take(Field{first, last, last, false, true}); };
            // A line that does not fit gives its fields by runs of blanks.
            if (eachFixedField(p, lineEnd, fixed_, give)) return lineEnd;
        }
        if (dropsLeading()) {
            p = skipSeparators(p, end);
            if (p == end || isLineEnd(*p)) return p;
        }
        for (bool first = true;; first = false) {
            if (whitespace_) {
                p = skipBlanks(p, end);
                if (p == end || isLineEnd(*p)) return p;
            } else if (!first && joins()) {
                p = skipSeparators(p, end);
                if (p == end || isLineEnd(*p)) {  // a delimiter ends the record: an empty last field
                    take(Field{p, p, p, false, true});
                    return p;
                }
            }
            Field field;
            lexField(p, end, true, field);
            take(field);
            if (field.end == end || isLineEnd(*field.end)) return field.end;
            p = field.end + 1;  // the delimiter, or a blank
        }
    }

    // The field's text as written, appended to out: unquoted, "" as one
    // '"', and after a closing quote what follows it up to the blanks at
    // the end.
    void appendText(const Field& field, std::string& out) const {
        if (!field.quoted) {
            out.append(field.first, field.last);
            return;
        }
        for (const char* q = field.first; q != field.last; ++q) {
            out += *q;
            if (*q == kQuote) ++q;  // "" stands for one
        }
        if (field.last != field.end) out.append(field.last + 1, trimEnd(field.last + 1, field.end));
    }

    // Before [first, last), the blanks at the end left out.
    const char* trimEnd(const char* first, const char* last) const {
        while (last != first && isBlank(last[-1])) --last;
        return last;
    }

private:
    static constexpr std::size_t kGuardMost = 256;

    // What ends a guard's text as a whole field: a field's end, or a blank
    // (trimmed from it).
    bool guardEnds(char c) const { return endsField(c) || isBlank(c); }

    // The comment text is matched: a comment, unless a guard may follow.
    Event commentMatched(State& state) const {
        if (guards_.empty()) {
            state = kComment;
            return kCommentLine;
        }
        state = kGuard + static_cast<State>(comment_.size());
        return kNone;
    }

    // A byte in a guard state: kNone with the state moved on while a guard
    // still matches; kNone and kUnquoted when a whole guard is followed by
    // the field's end (c still to take); else the line is a comment.
    Event stepGuard(State& state, char c) const {
        const std::size_t k = state & 0xFF;
        const std::size_t first = (state - kGuard) >> 8;
        const std::string& matched = guards_[first];
        if (matched.size() == k && guardEnds(c)) {
            state = kUnquoted;
            return kNone;
        }
        for (std::size_t g = first; g < guards_.size() && guards_[g].compare(0, k, matched, 0, k) == 0; ++g) {
            if (guards_[g].size() > k && guards_[g][k] == c) {
                state = kGuard + static_cast<State>(g << 8) + static_cast<State>(k + 1);
                return kNone;
            }
        }
        if (isLineEnd(c)) {
            state = kLineStart;
            return kCommentLineEnd;
        }
        state = kComment;
        return kCommentLine;
    }

    bool lexQuoted(const char* open, const char* end, bool atEnd, Field& field) const {
        bool doubled = false;
        const char* close;
        for (const char* s = open + 1;;) {
            close = quotedRunEnd(s, end);
            if (close == end) {
                if (!atEnd) return false;
                field = {open + 1, end, end, true, false};
                return true;
            }
            if (close + 1 == end && !atEnd) return false;  // "" or the close: the next byte decides
            if (close + 1 == end || close[1] != kQuote) break;
            doubled = true;
            s = close + 2;
        }
        const char* const t = runEnd(close + 1, end);
        if (t == end && !atEnd) return false;
        const char* const tail = trimEnd(close + 1, t);
        field = {open + 1, close, t, true, !doubled && tail == close + 1};
        return true;
    }

    char delimiter_;
    std::string delimiters_;
    std::array<bool, 256> ends_{};  // endsField, by byte
    bool whitespace_;
    char decimal_;
    std::string comment_;
    std::vector<std::uint64_t> fixed_;
    bool quotes_;  // a '"' opens a quoted field (not in fixed-width columns)
    bool joins_;
    bool dropsLeading_;
    bool blanks_ = true;  // a space or a tab is a blank
    char firstBlank_ = ' ';
    char secondBlank_ = '\t';
    std::vector<std::string> guards_;
};

}  // namespace tarnsplit::table

#endif
