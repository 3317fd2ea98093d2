// The part of a sheet a caller asks for, as users write it: "B2:D10",
// "B2" (from there to the sheet's end), "B:D" (whole columns), "2:5"
// (whole rows), with '$' marks anywhere ("$A$1:$C$3"), optionally after
// a sheet's name ("Data!A1:C3", "'Q1 2024'!B:D"), or a workbook's defined
// name ("Prices"), which stands for one of those.
#ifndef TARNSPLIT_PARSE_SHEET_CELL_RANGE_H
#define TARNSPLIT_PARSE_SHEET_CELL_RANGE_H

#include "cell_ref.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnsplit::sheet {

// Rows and columns from 0, both ends inside; an open end runs to the sheet's
// last row or column.
struct CellRange {
    static constexpr std::uint32_t kOpen = UINT32_MAX;
    std::uint32_t firstRow = 0, firstCol = 0;
    std::uint32_t lastRow = kOpen, lastCol = kOpen;
    // Asked for: "A1" is a range from the sheet's first cell, where no
    // range at all is the sheet's used area.
    bool given = false;
    bool whole() const { return !given; }
};

namespace detail {

inline std::string withoutDollars(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (c != '$') out.push_back(c);
    return out;
}

// Letters alone ("BC") as a zero-based column.
inline bool parseColumnLetters(std::string_view text, std::uint32_t& col) {
    if (text.empty() || text.size() > 3) return false;
    std::uint32_t c = 0;
    for (char l : text) {
        if (l >= 'a' && l <= 'z') l = static_cast<char>(l - 'a' + 'A');
        if (l < 'A' || l > 'Z') return false;
        c = c * 26 + static_cast<std::uint32_t>(l - 'A' + 1);
    }
    if (c > kMaxCols) return false;
    col = c - 1;
    return true;
}

}  // namespace detail

// The reference part alone (no sheet's name): false where it is none of the
// forms, lies beyond the largest sheet, or ends before it starts.
inline bool parseCellRange(std::string_view text, CellRange& range) {
    const std::string plain = detail::withoutDollars(text);
    const std::string_view t(plain);
    const std::size_t colon = t.find(':');
    CellRange r;
    r.given = true;
    if (colon == std::string_view::npos) {
        if (!parseCellRef(t, r.firstRow, r.firstCol)) return false;
    } else {
        const std::string_view a = t.substr(0, colon), b = t.substr(colon + 1);
        if (parseCellRef(a, r.firstRow, r.firstCol)) {
            if (!parseCellRef(b, r.lastRow, r.lastCol)) return false;
        } else if (detail::parseColumnLetters(a, r.firstCol)) {
            if (!detail::parseColumnLetters(b, r.lastCol)) return false;
        } else if (parseRowNumber(a, r.firstRow)) {
            if (!parseRowNumber(b, r.lastRow)) return false;
        } else {
            return false;
        }
        if (r.lastRow < r.firstRow || r.lastCol < r.firstCol) return false;
    }
    range = r;
    return true;
}

// "Sheet!ref" split at the last '!' outside quotes: the sheet's name
// (quotes taken off, '' as one ') and the reference. No '!': sheet empty.
inline bool splitSheetReference(std::string_view text, std::string& sheet, std::string_view& reference) {
    sheet.clear();
    const std::size_t bang = text.rfind('!');
    if (bang == std::string_view::npos) {
        reference = text;
        return true;
    }
    std::string_view name = text.substr(0, bang);
    reference = text.substr(bang + 1);
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
        name = name.substr(1, name.size() - 2);
        for (std::size_t i = 0; i < name.size(); ++i) {
            sheet.push_back(name[i]);
            if (name[i] == '\'') {
                if (i + 1 >= name.size() || name[i + 1] != '\'') return false;
                ++i;
            }
        }
    } else {
        sheet.assign(name);
    }
    return !sheet.empty();
}

}  // namespace tarnsplit::sheet

#endif
