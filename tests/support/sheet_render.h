// A dense sheet as text, for the spreadsheet rule's tests: "R x C" then a
// row a line, each cell kind:value (numbers to 17 digits, texts quoted),
// "-" where empty.
#ifndef TARNSPLIT_TESTS_SUPPORT_SHEET_RENDER_H
#define TARNSPLIT_TESTS_SUPPORT_SHEET_RENDER_H

#include "sheet_read.h"

#include <cstdio>
#include <string>

inline std::string render(const tarnsplit::sheet::DenseSheet& sheet) {
    using namespace tarnsplit::sheet;
    std::string out = std::to_string(sheet.rows) + "x" + std::to_string(sheet.cols);
    static const char* const kKinds[] = {"-", "n", "date", "dur", "b", "err", "s", "is", "str"};
    for (std::uint32_t r = 0; r < sheet.rows; ++r) {
        out += "\n";
        for (std::uint32_t c = 0; c < sheet.cols; ++c) {
            const std::size_t k = sheet.at(r, c);
            if (c) out += " ";
            out += kKinds[static_cast<int>(sheet.kinds[k])];
            if (sheet.textOf[k] != DenseSheet::kNoText) {
                out += ":\"" + std::string(sheet.text(r, c)) + "\"";
            } else if (sheet.kinds[k] != CellKind::Empty) {
                char number[32];
                std::snprintf(number, sizeof number, ":%.17g", sheet.values[k]);
                out += number;
            }
        }
    }
    return out;
}

#endif
