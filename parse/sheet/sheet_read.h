// A worksheet read whole into a dense block: rows x cols of doubles in
// column order (as the host's matrices are) with each cell's kind and text,
// sized from the cells seen, never from the sheet's `dimension`. The sheet's
// XML streams through the inflater and the scan; only the cells are held.
#ifndef TARNSPLIT_PARSE_SHEET_SHEET_READ_H
#define TARNSPLIT_PARSE_SHEET_SHEET_READ_H

#include "sheet_scan.h"
#include "workbook.h"
#include "zip_archive.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace tarnsplit::sheet {

struct SheetLimits {
    // The most bytes any one part may inflate to: the zip-bomb cap.
    std::uint64_t maxPartBytes = std::uint64_t{1} << 32;
    // The most cells the dense block may hold (rows x cols), the most cells
    // with a value the scan keeps on its way there, and the most items of
    // the shared-string table.
    std::uint64_t maxCells = std::uint64_t{1} << 28;
    // How much inflated XML is held at once. Tests make it tiny, so that
    // tags and texts fall across every refill.
    std::size_t xmlWindow = std::size_t{1} << 16;
};

struct DenseSheet {
    static constexpr std::uint32_t kNoText = std::numeric_limits<std::uint32_t>::max();

    std::uint32_t rows = 0, cols = 0;
    std::vector<double> values;         // NaN where a cell has no number
    std::vector<CellKind> kinds;
    std::vector<std::uint32_t> textOf;  // an index into texts, or kNoText
    std::vector<std::string> texts;     // the shared strings, then the cells' own
    std::uint64_t duplicates = 0;       // cells given twice: the later one kept
    bool date1904 = false;

    std::size_t at(std::uint32_t r, std::uint32_t c) const { return static_cast<std::size_t>(c) * rows + r; }
    std::string_view text(std::uint32_t r, std::uint32_t c) const {
        const std::uint32_t k = textOf[at(r, c)];
        return k == kNoText ? std::string_view() : std::string_view(texts[k]);
    }
};

// The sheet at `index` (0-based, in the workbook's order).
Status readSheet(const ZipArchive& archive, const Workbook& workbook, std::size_t index, const SheetLimits& limits,
                 DenseSheet& sheet);

// The two parts every sheet of a workbook reads by: its number formats (which
// cells are dates) and its shared strings.
Status readSheetParts(const ZipArchive& archive, const Workbook& workbook, const SheetLimits& limits, Styles& styles,
                      std::vector<std::string>& shared);

// The cells of the sheet's part, each visited in the part's order.
Status scanSheetPart(const ZipArchive& archive, const SheetEntry& entry, const SheetLimits& limits,
                     const Styles& styles, std::size_t sharedCount, const CellVisitor& visit);

// The cells a scan gave, placed: what readSheet does after the scan, apart
// for the tests.
class DenseBuilder {
public:
    DenseBuilder(std::vector<std::string> shared, std::uint64_t maxCells);
    Status add(const Cell& cell) { return addBlock(cell, 1, 1); }
    // The cell repeated over rows x cols from its own place, its text held
    // once for all of them (a repeated cell of an .ods). TooLarge when the
    // block would take the cells kept past the cap; BadCell past the
    // largest sheet.
    Status addBlock(const Cell& cell, std::uint32_t rows, std::uint32_t cols);
    Status finish(DenseSheet& sheet);

private:
    struct Placed {
        std::uint32_t row, col;
        double value;
        std::uint32_t text;
        CellKind kind;
    };
    std::vector<Placed> cells_;
    std::vector<std::string> texts_;
    std::uint64_t maxCells_;
    std::uint32_t rows_ = 0, cols_ = 0;
};

}  // namespace tarnsplit::sheet

#endif
