// A first line "sep=X", which spreadsheet programs write to name a file's
// delimiter: it is no record and none of the header lines, but stands
// before them as a byte order mark does. Detection takes X as the
// delimiter where none is given.
#ifndef TARNSPLIT_PARSE_TABLE_SEP_LINE_H
#define TARNSPLIT_PARSE_TABLE_SEP_LINE_H

#include <cstddef>
#include <cstring>

namespace tarnsplit::table {

// How many of the bytes [data, data + n) (the text's first, after any byte
// order mark: all of it where it is shorter than 7) are such a line with
// its line end (LF, CR LF or a CR alone, or the text's end); 0 where the
// text starts with none.
inline std::size_t sepLineLength(const char* data, std::size_t n) {
    if (n < 5 || std::memcmp(data, "sep=", 4) != 0 || data[4] == '\n' || data[4] == '\r') return 0;
    if (n == 5) return 5;
    if (data[5] == '\n') return 6;
    if (data[5] != '\r') return 0;
    return n > 6 && data[6] == '\n' ? 7 : 6;
}

}  // namespace tarnsplit::table

#endif
