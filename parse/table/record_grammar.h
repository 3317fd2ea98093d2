// The record grammar of the table rule: the one definition of records and
// fields that the scan, the read and the header share.
//
// - A record ends at an LF outside quotes; a CR right before that LF, or at
//   the very end of the file, belongs to the line end. A record with nothing
//   in it but that line end is no row.
// - A field ends at the delimiter outside quotes. Blanks (space and tab,
//   unless one is the delimiter) before its first character are skipped.
// - A '"' as a field's first character opens a quoted field, in which the
//   delimiter, CR and LF are ordinary and "" stands for one '"', up to the
//   closing '"'. After it the field runs on, unquoted, to its end. A '"'
//   anywhere else is an ordinary byte.
//
// step() is the grammar, one byte at a time: the scan runs it over every
// byte. lexField() takes a whole field at once for the read and the header;
// it skips over runs of bytes that step() would take without a change of
// state or an event (runEnd, quotedRunEnd), so the two agree by
// construction, and a test holds every state and byte to that.
#ifndef TARNSPLIT_PARSE_TABLE_RECORD_GRAMMAR_H
#define TARNSPLIT_PARSE_TABLE_RECORD_GRAMMAR_H

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarnsplit::table {

class RecordGrammar {
public:
    // Where a byte stands. A '"' opens a quoted field only at kFieldStart; a
    // '"' inside one either closes it or, doubled, stands for itself.
    enum State : unsigned char { kFieldStart, kUnquoted, kQuoted, kQuoteInQuoted };

    // What a byte does beyond moving to its state.
    enum Event : unsigned char { kNone, kFieldEnd, kRecordEnd, kQuoteOpens, kLineInQuotes };

    static constexpr char kQuote = '"';

    explicit RecordGrammar(char delimiter) : delimiter_(delimiter) {}

    char delimiter() const { return delimiter_; }

    bool isBlank(char c) const { return (c == ' ' || c == '\t') && c != delimiter_; }

    // Whether no number can hold the delimiter. A number's text holds
    // digits, '+', '-', '.', letters ("1e5", "inf", "nan") and, in
    // "nan(chars)", '_', '(' and ')'. Where it cannot, a number read from a
    // field's first byte ends at or before the field's end, so that the
    // field ends right there when the delimiter or an LF follows it.
    bool delimiterOutsideNumbers() const {
        const unsigned char c = static_cast<unsigned char>(delimiter_);
        const bool alphanumeric = (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
        return !alphanumeric && std::strchr("_().+-", delimiter_) == nullptr;
    }

    // The grammar itself: the state after byte c, and what c did.
    Event step(State& state, char c) const {
        if (state == kQuoted) {
            if (c == kQuote) state = kQuoteInQuoted;
            return c == '\n' ? kLineInQuotes : kNone;
        }
        if (state == kQuoteInQuoted) {
            if (c == kQuote) {  // "" inside quotes
                state = kQuoted;
                return kNone;
            }
            state = kUnquoted;  // closed; c is outside quotes
        }
        if (c == '\n') {
            state = kFieldStart;
            return kRecordEnd;
        }
        if (c == delimiter_) {
            state = kFieldStart;
            return kFieldEnd;
        }
        if (state == kFieldStart) {
            if (c == kQuote) {
                state = kQuoted;
                return kQuoteOpens;
            }
            if (!isBlank(c)) state = kUnquoted;
        }
        return kNone;
    }

    // In kUnquoted, the first byte in [p, end) that step() does not simply
    // take: the delimiter or an LF; end if none. *end must be readable.
    const char* runEnd(const char* p, const char* end) const {
#if defined(__SSE2__)
        const __m128i delimiter = _mm_set1_epi8(delimiter_);
        const __m128i lf = _mm_set1_epi8('\n');
        for (; end - p >= 16; p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const unsigned found = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, delimiter), _mm_cmpeq_epi8(bytes, lf))));
            if (found != 0) return p + __builtin_ctz(found);
        }
#endif
        while (p != end && *p != delimiter_ && *p != '\n') ++p;
        return p;
    }

    // In kQuoted, the first '"' in [p, end); end if none. (LFs there change
    // no state; only the scan counts them, as lines.)
    static const char* quotedRunEnd(const char* p, const char* end) {
        const void* quote = std::memchr(p, kQuote, static_cast<std::size_t>(end - p));
        return quote ? static_cast<const char*>(quote) : end;
    }

    // One field, lexed from the byte after the previous field's end.
    struct Field {
        const char* first;  // its text: after the blanks before it, or after the opening quote
        const char* last;   // ... up to the closing quote, or (unquoted) before blanks and a line end's CR
        const char* end;    // its end: its delimiter, the LF that ends its record, or the bytes' end
        bool quoted;
        bool plain;  // its text is all of it: quoted, with no "" inside and only blanks after the close
    };

    // Lexes the field at p within [p, end), which are all the bytes there are
    // when atEnd; *end must be readable. Returns false, with field unset,
    // when the field (or whether a '"' at end - 1 is doubled) runs on past
    // end and atEnd is false. A quote never closed runs to end (a line
    // end's CR aside).
    bool lexField(const char* p, const char* end, bool atEnd, Field& field) const {
        while (p != end && isBlank(*p)) ++p;
        if (p != end && *p == kQuote) return lexQuoted(p, end, atEnd, field);
        const char* const t = runEnd(p, end);
        if (t == end && !atEnd) return false;
        field = {p, trimEnd(p, lineEndStart(p, t, end)), t, false, true};
        return true;
    }

    // Before [first, last), the blanks at the end left out.
    const char* trimEnd(const char* first, const char* last) const {
        while (last != first && isBlank(last[-1])) --last;
        return last;
    }

    // The last byte of an unquoted stretch [first, t) when it is the CR of a
    // line end (t, the stretch's end, is an LF or the end of all bytes): the
    // stretch without it; else t.
    static const char* lineEndStart(const char* first, const char* t, const char* end) {
        return (t != first && t[-1] == '\r' && (t == end || *t == '\n')) ? t - 1 : t;
    }

private:
    bool lexQuoted(const char* open, const char* end, bool atEnd, Field& field) const {
        bool doubled = false;
        const char* close;
        for (const char* s = open + 1;;) {
            close = quotedRunEnd(s, end);
            if (close == end) {
                if (!atEnd) return false;
                field = {open + 1, lineEndStart(open + 1, end, end), end, true, false};
                return true;
            }
            if (close + 1 == end && !atEnd) return false;  // "" or the close: the next byte decides
            if (close + 1 == end || close[1] != kQuote) break;
            doubled = true;
            s = close + 2;
        }
        const char* const t = runEnd(close + 1, end);
        if (t == end && !atEnd) return false;
        const char* const tail = trimEnd(close + 1, lineEndStart(close + 1, t, end));
        field = {open + 1, close, t, true, !doubled && tail == close + 1};
        return true;
    }

    char delimiter_;
};

}  // namespace tarnsplit::table

#endif
