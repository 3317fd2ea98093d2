// A cell reference ("B2", "XFD1048576") as a zero-based row and column,
// bounded by the largest sheet the format holds.
#ifndef TARNSPLIT_PARSE_SHEET_CELL_REF_H
#define TARNSPLIT_PARSE_SHEET_CELL_REF_H

#include <cstdint>
#include <string_view>

namespace tarnsplit::sheet {

constexpr std::uint32_t kMaxRows = 1048576;
constexpr std::uint32_t kMaxCols = 16384;

// Letters then digits, nothing else: false for anything beyond the bounds.
inline bool parseCellRef(std::string_view ref, std::uint32_t& row, std::uint32_t& col) {
    std::size_t i = 0;
    std::uint32_t c = 0;
    while (i < ref.size() && i < 4) {
        char l = ref[i];
        if (l >= 'a' && l <= 'z') l = static_cast<char>(l - 'a' + 'A');
        if (l < 'A' || l > 'Z') break;
        c = c * 26 + static_cast<std::uint32_t>(l - 'A' + 1);
        ++i;
    }
    if (i == 0 || c > kMaxCols) return false;
    std::uint32_t r = 0;
    const std::size_t digits = i;
    while (i < ref.size() && i - digits < 8) {
        if (ref[i] < '0' || ref[i] > '9') return false;
        r = r * 10 + static_cast<std::uint32_t>(ref[i] - '0');
        ++i;
    }
    if (i != ref.size() || i == digits || r == 0 || r > kMaxRows) return false;
    row = r - 1;
    col = c - 1;
    return true;
}

// A row number ("12", a row's `r`) as a zero-based row.
inline bool parseRowNumber(std::string_view text, std::uint32_t& row) {
    if (text.empty() || text.size() > 7) return false;
    std::uint32_t r = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') return false;
        r = r * 10 + static_cast<std::uint32_t>(ch - '0');
    }
    if (r == 0 || r > kMaxRows) return false;
    row = r - 1;
    return true;
}

}  // namespace tarnsplit::sheet

#endif
