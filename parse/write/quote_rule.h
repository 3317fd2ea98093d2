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
// ("sep=").
inline bool needsQuotes(const char* text, std::size_t size, char delimiter, bool startsLine) {
    const char* const end = text + size;
    if (isBlank(text[0]) || isBlank(end[-1])) return true;
    if (startsLine && (text[0] == '#' || text[0] == '%' || (size >= 4 && std::memcmp(text, "sep=", 4) == 0)))
        return true;
    for (const char* p = text; p != end; ++p)
        if (*p == delimiter || *p == '"' || *p == '\r' || *p == '\n' || (delimiter == ' ' && isBlank(*p))) return true;
    return false;
}

}  // namespace tarnsplit::write

#endif
