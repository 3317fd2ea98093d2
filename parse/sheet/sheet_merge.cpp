#include "sheet_merge.h"

#include "cell_range.h"
#include "cell_ref.h"
#include "part_edit.h"
#include "sheet_xml.h"

#include <algorithm>
#include <new>
#include <vector>

namespace tarnsplit::sheet {
namespace {

struct Cell {
    std::uint64_t col = 0;
    std::string_view raw;       // the element whole, "<c ...>...</c>"
    std::string_view afterName; // raw past "<c"
    bool hasRef = false;
    bool hasValue = false;      // a v, f or is child
    bool hasFormula = false;    // an f child
    // A shared formula's first cell: the cells that share it ("B2:B10"),
    // whose own f elements name only the formula's index.
    std::string_view sharedRef;
};

// The cells a shared formula's f tag names, where it is its first cell's.
std::string_view sharedRefOf(const PartTag& f) {
    std::string_view t, ref;
    if (rawAttribute(f.attrs, "t", t) && t == "shared" && rawAttribute(f.attrs, "ref", ref)) return ref;
    return {};
}

struct Row {
    std::uint64_t row = 0;
    std::string_view attrs;
    bool fromSheet = false;
    std::vector<Cell> cells;
};

struct SheetData {
    std::size_t begin = 0, end = 0;  // the element whole: from "<sheetData" to past its end
    std::vector<Row> rows;
};

bool numberOf(std::string_view text, std::uint64_t& n) {
    std::uint32_t row = 0;
    if (!parseRowNumber(text, row)) return false;
    n = row;
    return true;
}

// The rows of the sheetData element (from `pos` on in text), each cell's
// place found: its r, or the one after the cell before (r may be left out).
Status readRows(std::string_view text, std::size_t pos, SheetData& data, bool whole) {
    PartTag tag;
    bool malformed = false;
    bool inData = !whole;
    Row* row = nullptr;
    std::uint64_t nextRow = 0, nextCol = 0;
    while (nextTag(text, pos, tag, malformed)) {
        if (!inData) {
            if (tag.local != "sheetData") continue;
            if (!tag.prefix().empty()) return Status::Prefixed;
            data.begin = tag.begin;
            if (tag.kind == PartTag::Empty) {
                data.end = tag.end;
                return Status::Ok;
            }
            if (tag.kind != PartTag::Start) return Status::BadXml;
            inData = true;
            continue;
        }
        if (tag.kind == PartTag::End && tag.local == "sheetData") {
            data.end = tag.end;
            return Status::Ok;
        }
        if (tag.local == "row" && tag.kind != PartTag::End) {
            if (!tag.prefix().empty()) return Status::Prefixed;
            data.rows.emplace_back();
            row = &data.rows.back();
            row->attrs = tag.attrs;
            row->fromSheet = whole;
            std::string_view r;
            if (rawAttribute(tag.attrs, "r", r)) {
                if (!numberOf(r, row->row)) return Status::BadCell;
            } else {
                row->row = nextRow;
            }
            nextRow = row->row + 1;
            nextCol = 0;
            if (tag.kind == PartTag::Empty) row = nullptr;
        } else if (tag.local == "row" && tag.kind == PartTag::End) {
            row = nullptr;
        } else if (tag.local == "c" && tag.kind != PartTag::End && row) {
            Cell cell;
            std::string_view r;
            cell.hasRef = rawAttribute(tag.attrs, "r", r);
            if (cell.hasRef) {
                std::uint32_t rowOf = 0, col = 0;
                if (!parseCellRef(r, rowOf, col) || rowOf != row->row) return Status::BadCell;
                cell.col = col;
            } else {
                if (nextCol >= kMaxCols) return Status::BadCell;
                cell.col = nextCol;
            }
            nextCol = cell.col + 1;
            const std::size_t begin = tag.begin;
            std::size_t end = tag.end;
            if (tag.kind == PartTag::Start) {
                // Its children, to its end tag.
                int depth = 0;
                bool closed = false;
                while (nextTag(text, pos, tag, malformed)) {
                    if (tag.kind == PartTag::Start) {
                        if (depth == 0 && (tag.local == "v" || tag.local == "f" || tag.local == "is")) cell.hasValue = true;
                        if (depth == 0 && tag.local == "f") {
                            cell.hasFormula = true;
                            cell.sharedRef = sharedRefOf(tag);
                        }
                        ++depth;
                    } else if (tag.kind == PartTag::Empty) {
                        if (depth == 0 && tag.local == "f") {
                            cell.hasValue = cell.hasFormula = true;
                            cell.sharedRef = sharedRefOf(tag);
                        }
                    } else if (depth > 0) {
                        --depth;
                    } else if (tag.local == "c") {
                        closed = true;
                        break;
                    } else {
                        return Status::BadXml;
                    }
                }
                if (!closed) return Status::BadXml;
                end = tag.end;
            }
            cell.raw = text.substr(begin, end - begin);
            cell.afterName = cell.raw.substr(2);
            row->cells.push_back(cell);
        }
    }
    return whole ? Status::BadXml : Status::Ok;  // sheetData never ended (or never began)
}

void appendRef(std::uint64_t row, std::uint64_t col, std::string& out) {
    char letters[4];
    out.append(letters, columnLetters(static_cast<std::uint32_t>(col), letters));
    out += std::to_string(row + 1);
}

bool inside(const BlockArea& a, std::uint64_t row, std::uint64_t col) {
    return row >= a.top && row - a.top < a.rows && col >= a.left && col - a.left < a.cols;
}

// Whether a shared formula's cells (ref) lie all inside the block, so that
// replacing its first cell leaves no cell naming a formula that is gone.
bool sharedInside(const BlockArea& a, std::string_view ref) {
    CellRange range;
    if (!parseCellRange(ref, range)) return false;
    if (ref.find(':') == std::string_view::npos) {  // the first cell alone
        range.lastRow = range.firstRow;
        range.lastCol = range.firstCol;
    }
    if (range.lastRow == CellRange::kOpen || range.lastCol == CellRange::kOpen) return false;
    return inside(a, range.firstRow, range.firstCol) && inside(a, range.lastRow, range.lastCol);
}

}  // namespace

Status mergeSheet(std::string_view sheet, std::string_view blockRows, const BlockArea& area, bool keepOthers,
                  std::string& out, bool* droppedFormula) {
    try {
        SheetData data;
        if (const Status s = readRows(sheet, 0, data, true); s != Status::Ok) return s;
        SheetData block;
        if (const Status s = readRows(blockRows, 0, block, false); s != Status::Ok) return s;
        // The first cell of a shared formula that other cells kept share
        // holds the formula they use: a sheet without it is damaged, so the
        // write is refused.
        if (keepOthers)
            for (const Row& r : data.rows)
                for (const Cell& c : r.cells)
                    if (!c.sharedRef.empty() && inside(area, r.row, c.col) && !sharedInside(area, c.sharedRef))
                        return Status::SharedFormula;
        if (droppedFormula) {
            *droppedFormula = false;
            for (const Row& r : data.rows)
                for (const Cell& c : r.cells)
                    if (c.hasFormula && (!keepOthers || inside(area, r.row, c.col))) *droppedFormula = true;
        }
        std::vector<Row> rows;
        if (keepOthers) rows = std::move(data.rows);
        // The sheet's rows keep their order among themselves (a stable
        // sort): the block's follow those of the same number, and their
        // cells are merged into them below.
        for (Row& r : block.rows) rows.push_back(std::move(r));
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.row < b.row; });

        std::string x;
        x.reserve(sheet.size() + blockRows.size() + 64);
        std::uint64_t minRow = ~std::uint64_t{0}, maxRow = 0, minCol = ~std::uint64_t{0}, maxCol = 0;
        for (std::size_t i = 0; i < rows.size();) {
            // The rows of one number: the sheet's (attributes kept), then
            // the block's.
            std::size_t e = i + 1;
            while (e < rows.size() && rows[e].row == rows[i].row) ++e;
            const std::uint64_t number = rows[i].row;
            const Row* own = rows[i].fromSheet ? &rows[i] : nullptr;
            std::vector<const Cell*> cells;
            for (std::size_t k = i; k < e; ++k)
                for (const Cell& c : rows[k].cells)
                    if (!rows[k].fromSheet || !inside(area, number, c.col)) cells.push_back(&c);
            // The block's cells after the sheet's at one place: the last
            // of a column is the one kept.
            std::stable_sort(cells.begin(), cells.end(), [](const Cell* a, const Cell* b) { return a->col < b->col; });
            if (cells.empty() && !own) {
                i = e;  // a row of the block's with no cell: none
                continue;
            }
            x += "<row";
            if (own) {
                // The sheet's row, less its spans (a hint of its cells'
                // columns, which the block's may widen), r written out.
                const std::string attrs = withoutAttribute(own->attrs, "spans");
                std::string_view r;
                if (!rawAttribute(attrs, "r", r)) x += " r=\"" + std::to_string(number + 1) + "\"";
                x += attrs;
            } else {
                x += " r=\"" + std::to_string(number + 1) + "\"";
            }
            if (cells.empty()) {
                x += "/>";
                i = e;
                continue;
            }
            x += ">";
            for (std::size_t k = 0; k < cells.size(); ++k) {
                if (k + 1 < cells.size() && cells[k + 1]->col == cells[k]->col) continue;
                const Cell& c = *cells[k];
                if (c.hasRef) {
                    x += c.raw;
                } else {
                    x += "<c r=\"";
                    appendRef(number, c.col, x);
                    x += "\"";
                    x += c.afterName;
                }
                minCol = std::min(minCol, c.col);
                maxCol = std::max(maxCol, c.col);
            }
            minRow = std::min(minRow, number);
            maxRow = std::max(maxRow, number);
            x += "</row>";
            i = e;
        }

        // The part again: before sheetData (its dimension's range made the
        // cells'), the new sheetData, what follows as it stands.
        std::string range;
        if (minRow == ~std::uint64_t{0}) {
            range = "A1";
        } else {
            appendRef(minRow, minCol, range);
            if (maxRow != minRow || maxCol != minCol) {
                range += ":";
                appendRef(maxRow, maxCol, range);
            }
        }
        out.clear();
        out.reserve(sheet.size() + blockRows.size() + 64);
        const std::string_view before = sheet.substr(0, data.begin);
        std::size_t pos = 0, copied = 0;
        PartTag tag;
        bool malformed = false;
        while (nextTag(before, pos, tag, malformed)) {
            if (tag.local != "dimension" || tag.kind == PartTag::End) continue;
            out.append(before.substr(copied, tag.begin - copied));
            out += "<";
            out += tag.name;
            out += withoutAttribute(tag.attrs, "ref");
            out += " ref=\"" + range + "\"";
            out += tag.kind == PartTag::Empty ? "/>" : ">";
            copied = tag.end;
        }
        out.append(before.substr(copied));
        if (x.empty()) {
            out += "<sheetData/>";
        } else {
            out += "<sheetData>";
            out += x;
            out += "</sheetData>";
        }
        out.append(sheet.substr(data.end));
        return Status::Ok;
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
}

Status usedRows(std::string_view sheet, std::uint64_t& rows) {
    rows = 0;
    try {
        SheetData data;
        if (const Status s = readRows(sheet, 0, data, true); s != Status::Ok) return s;
        for (const Row& r : data.rows)
            for (const Cell& c : r.cells)
                if (c.hasValue) rows = std::max(rows, r.row + 1);
        return Status::Ok;
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
}

}  // namespace tarnsplit::sheet
