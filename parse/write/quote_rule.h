// When a text the writer writes as a field must be quoted to read back as
// itself: shared by header names and texts in the rows.
#ifndef TARNSPLIT_PARSE_WRITE_QUOTE_RULE_H
#define TARNSPLIT_PARSE_WRITE_QUOTE_RULE_H

#include <cstddef>
#include <cstring>

namespace tarnsplit::write {

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A text that is not empty: blanks at an end (a reader trims them), the
// delimiter, a quote or a line end in it (with blanks as the delimiter, a
// blank), or, where the field starts a line, a start a reader takes for a
// comment line ('#', '%') or for the line that names the delimiter
// ("sep="). The bytes are looked up in tables made once for the delimiter:
// every text written passes through here, most of them words that need no
// quotes, and one lookup a byte is what that costs.
class QuoteRule {
public:
    explicit QuoteRule(char delimiter) {
        for (const char c : {delimiter, '"', '\r', '\n'}) inside_[static_cast<unsigned char>(c)] = true;
        if (delimiter == ' ') inside_[static_cast<unsigned char>('\t')] = true;
        first_[static_cast<unsigned char>(' ')] = first_[static_cast<unsigned char>('\t')] = kBlank;
        first_[static_cast<unsigned char>('#')] = first_[static_cast<unsigned char>('%')] = kComment;
        first_[static_cast<unsigned char>('s')] = kSep;
    }

    bool needsQuotes(const char* text, std::size_t size, bool startsLine) const {
        const char* const end = text + size;
        if (const unsigned char first = first_[static_cast<unsigned char>(text[0])]) {
            if (first == kBlank) return true;
            if (startsLine && (first == kComment || (size >= 4 && std::memcmp(text, "sep=", 4) == 0))) return true;
        }
        if (isBlank(end[-1])) return true;
        for (const char* p = text; p != end; ++p)
            if (inside_[static_cast<unsigned char>(*p)]) return true;
        return false;
    }

private:
    enum : unsigned char { kBlank = 1, kComment, kSep };
    bool inside_[256] = {};           // quoted wherever it stands
    unsigned char first_[256] = {};   // what a first byte may say
};

}  // namespace tarnsplit::write

#endif
