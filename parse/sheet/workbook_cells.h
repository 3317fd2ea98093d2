// What a write settles before any part is made, for a new workbook and for
// one written into alike: the matrix, texts and options checked against what
// a sheet holds, each text's shared string found, each date column's style.
#ifndef TARNSPLIT_PARSE_SHEET_WORKBOOK_CELLS_H
#define TARNSPLIT_PARSE_SHEET_WORKBOOK_CELLS_H

#include "sheet_xml.h"
#include "workbook_writer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarnsplit::sheet {

// The shared strings a write adds: each distinct text once, in the order
// first seen, the texts themselves left where the caller holds them. Their
// indices start at `base`, the count of those the workbook holds already.
class SharedTable {
public:
    explicit SharedTable(std::uint32_t base = 0) : base_(base) {}
    // The text's index; false past the 32-bit indices.
    bool add(std::string_view text, std::uint32_t& index);
    const std::vector<std::string_view>& strings() const { return strings_; }
    // The most bytes the part's XML may take: every byte escaped to 7
    // ("_x0001_"), and each item's tags.
    std::uint64_t xmlBound() const { return 1024 + bytes_ * 7 + strings_.size() * 48; }
    // The items ("<si>...</si>") from `from` on, appended to out.
    void appendItems(std::size_t from, std::size_t to, std::string& out) const;

private:
    std::uint32_t base_;
    std::unordered_map<std::string_view, std::uint32_t> index_;
    std::vector<std::string_view> strings_;
    std::uint64_t bytes_ = 0;
};

// The matrix and options checked, the cells' texts put in `table` and the
// block placed at (top, left) with the header's row when `header`. Not Ok:
// what is refused (a text's place in `where`). Throws std::bad_alloc.
WriteStatus prepareCells(const write::Matrix& matrix, const WorkbookOptions& options, std::uint32_t top,
                         std::uint32_t left, bool header, SharedTable& table, SheetCells& cells, WritePlace& where);

// The zip writer's failure as the write's.
WriteStatus writeStatusOf(ZipWriter::Status status);

}  // namespace tarnsplit::sheet

#endif
