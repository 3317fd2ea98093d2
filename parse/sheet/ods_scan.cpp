#include "ods_scan.h"

#include "cell_ref.h"
#include "ods_text.h"
#include "ods_values.h"
#include "workbook.h"
#include "xml_value.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace tarnsplit::sheet {
namespace {

// Positions past the largest sheet stop growing here, so that no count of
// repeats, however many, overflows.
constexpr std::uint64_t kFarAway = std::uint64_t{1} << 40;

// A repeat count: 1 when absent, zero or unreadable (a count of no rows
// would be no row at all, which the writer did not mean).
std::uint64_t repeatOf(std::string_view attrs, std::string_view name) {
    std::string_view v;
    if (!attribute(attrs, name, v)) return 1;
    v = trimmedXml(v);
    if (v.empty() || v.size() > 10) return 1;
    std::uint64_t n = 0;
    for (const char c : v) {
        if (c < '0' || c > '9') return 1;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n == 0 ? 1 : n;
}

// Past the end of the element whose start tag `xml` just gave (not an
// empty one).
Status skipElement(XmlReader& xml) {
    std::size_t depth = 0;
    for (;;) {
        XmlToken t;
        if (const Status s = xml.next(t); s != Status::Ok) return s;
        if (t.kind == XmlToken::Eof) return Status::BadXml;
        if (t.kind == XmlToken::Start && !t.empty) ++depth;
        if (t.kind == XmlToken::End && depth-- == 0) return Status::Ok;
    }
}

// What a cell's start tag says, read in one pass.
struct CellTag {
    std::string_view type, value, date, time, boolean, string;
    bool hasValue = false, hasDate = false, hasTime = false, hasBoolean = false, hasString = false;
    bool typed = false, error = false, formula = false;
};

CellTag readCellTag(std::string_view attrs) {
    CellTag tag;
    forEachAttribute(attrs, [&](std::string_view name, std::string_view v) {
        if (name == "value-type") {
            // office:value-type first; a second one (a newer writer's own)
            // adds "error" for a formula that failed, whose office type
            // says float.
            if (!tag.typed) tag.type = v;
            tag.typed = true;
            if (v == "error") tag.error = true;
        } else if (name == "value") {
            tag.value = v;
            tag.hasValue = true;
        } else if (name == "date-value") {
            tag.date = v;
            tag.hasDate = true;
        } else if (name == "time-value") {
            tag.time = v;
            tag.hasTime = true;
        } else if (name == "boolean-value") {
            tag.boolean = v;
            tag.hasBoolean = true;
        } else if (name == "string-value") {
            tag.string = v;
            tag.hasString = true;
        } else if (name == "formula") {
            tag.formula = true;
        }
    });
    return tag;
}

class ContentScanner {
public:
    ContentScanner(XmlReader& xml, OdsScan& scan, const CellBlockVisitor& visit)
        : xml_(xml), scan_(scan), visit_(visit) {}

    Status run() {
        for (;;) {
            XmlToken t;
            if (const Status s = xml_.next(t); s != Status::Ok) return s;
            if (t.kind == XmlToken::Eof) return Status::Ok;
            if (t.kind != XmlToken::Start) continue;
            std::string_view v;
            if (t.name == "null-date") {
                // The day serial numbers count from (table:calculation-
                // settings): a date cell given as a number counts from it.
                double day = 0;
                if (attribute(t.attrs, "date-value", v) && isoDatenum(v, day)) nullDate_ = std::floor(day);
                continue;
            }
            if (t.name != "table") continue;
            if (scan_.names.size() >= kMaxSheets) return Status::TooLarge;
            scan_.names.emplace_back();
            if (attribute(t.attrs, "name", v))
                if (const Status s = appendDecoded(v, scan_.names.back()); s != Status::Ok) return s;
            const bool wanted = !scan_.found && (scan_.tableName ? scan_.names.back() == *scan_.tableName
                                                                : scan_.names.size() - 1 == scan_.table);
            if (!t.empty) {
                const Status s = wanted ? readTable() : skipElement(xml_);
                if (s != Status::Ok) return s;
            }
            if (wanted) {
                scan_.found = true;
                if (!scan_.allNames) return Status::Ok;
            }
        }
    }

private:
    struct Run {
        Cell cell;
        std::uint32_t cols = 0;
    };

    // The wanted table's rows, wherever they stand: in groups, header rows
    // and row blocks alike.
    Status readTable() {
        std::uint64_t row = 0;
        std::size_t depth = 0;
        for (;;) {
            XmlToken t;
            if (const Status s = xml_.next(t); s != Status::Ok) return s;
            if (t.kind == XmlToken::Eof) return Status::BadXml;
            if (t.kind == XmlToken::End) {
                if (depth == 0) return t.name == "table" ? Status::Ok : Status::BadXml;
                --depth;
                continue;
            }
            if (t.kind != XmlToken::Start) continue;
            if (t.name == "table-row") {
                if (const Status s = readRow(t, row); s != Status::Ok) return s;
            } else if (!t.empty) {
                // A table within (a drawn shape's, a sub-table) holds no rows
                // of this one.
                if (t.name == "table" || t.name == "shapes") {
                    if (const Status s = skipElement(xml_); s != Status::Ok) return s;
                } else {
                    ++depth;
                }
            }
        }
    }

    Status readRow(const XmlToken& start, std::uint64_t& row) {
        const std::uint64_t rows = repeatOf(start.attrs, "number-rows-repeated");
        std::size_t used = 0;
        if (!start.empty) {
            std::uint64_t col = 0;
            for (;;) {
                XmlToken t;
                if (const Status s = xml_.next(t); s != Status::Ok) return s;
                if (t.kind == XmlToken::Eof) return Status::BadXml;
                if (t.kind == XmlToken::End) {
                    // The row's own: every child is read whole.
                    if (t.name != "table-row") return Status::BadXml;
                    break;
                }
                if (t.kind != XmlToken::Start) continue;
                const bool covered = t.name == "covered-table-cell";
                if (!covered && t.name != "table-cell") {
                    if (!t.empty)
                        if (const Status s = skipElement(xml_); s != Status::Ok) return s;
                    continue;
                }
                const std::uint64_t cols = repeatOf(t.attrs, "number-columns-repeated");
                if (used == runs_.size()) runs_.emplace_back();
                Run& run = runs_[used];
                if (const Status s = readCell(t, covered, run.cell); s != Status::Ok) return s;
                if (run.cell.kind != CellKind::Empty || run.cell.formula) {
                    if (col + cols > kMaxCols) return Status::BadCell;
                    run.cell.col = static_cast<std::uint32_t>(col);
                    run.cols = static_cast<std::uint32_t>(cols);
                    ++used;
                }
                col = std::min(col + cols, kFarAway);
            }
        }
        if (used > 0 && row + rows > kMaxRows) return Status::BadCell;
        for (std::size_t k = 0; k < used; ++k) {
            Run& run = runs_[k];
            run.cell.row = static_cast<std::uint32_t>(row);
            if (const Status s = visit_(run.cell, static_cast<std::uint32_t>(rows), run.cols); s != Status::Ok)
                return s;
        }
        row = std::min(row + rows, kFarAway);
        return Status::Ok;
    }

    // The cell whose start tag is `start`, read through its end.
    Status readCell(const XmlToken& start, bool covered, Cell& cell) {
        cell.kind = CellKind::Empty;
        cell.value = 0;
        cell.formula = false;
        cell.text.clear();
        // A covered cell (hidden under a merged one) is read as any cell:
        // a merge that kept the hidden cells' contents leaves their values
        // there, as an .xlsx keeps a hidden merged cell's <v>.
        const std::string_view element = covered ? "covered-table-cell" : "table-cell";
        const CellTag tag = readCellTag(start.attrs);
        cell.formula = tag.formula;
        // The value from the attributes, while their text is at hand;
        // the shown text only where it is the value, or stands for one
        // that does not read.
        bool shown = false;
        if (tag.error) {
            cell.kind = CellKind::Error;
            cell.value = std::numeric_limits<double>::quiet_NaN();
            shown = true;
        } else if (tag.type == "float" || tag.type == "percentage" || tag.type == "currency") {
            if (tag.hasValue && wholeNumber(tag.value, cell.value)) {
                cell.kind = CellKind::Number;
                longIntegerDigits(tag.value, cell.text);
            }
        } else if (tag.type == "date") {
            double datenum = 0, days = 0;
            if (tag.hasDate && isoDatenum(tag.date, datenum)) {
                cell.kind = CellKind::Date;
            } else if (!tag.hasDate && tag.hasValue && wholeNumber(tag.value, days) && std::isfinite(days)) {
                datenum = nullDate_ + days;
                cell.kind = CellKind::Date;
            }
            if (cell.kind == CellKind::Date) cell.value = serialOfDatenum(datenum);
        } else if (tag.type == "time") {
            if (tag.hasTime ? odsDurationDays(trimmedXml(tag.time), cell.value)
                            : tag.hasValue && wholeNumber(tag.value, cell.value))
                cell.kind = CellKind::Duration;
        } else if (tag.type == "boolean") {
            const std::string_view b = trimmedXml(tag.boolean);
            if (b == "true" || b == "1" || b == "false" || b == "0") {
                cell.kind = CellKind::Boolean;
                cell.value = b == "true" || b == "1";
            }
        } else if (tag.type == "string") {
            cell.kind = tag.formula ? CellKind::FormulaText : CellKind::InlineString;
            if (tag.hasString) {
                if (const Status s = appendDecoded(tag.string, cell.text); s != Status::Ok) return s;
            } else {
                shown = true;
            }
        }
        if (cell.kind == CellKind::Empty) shown = true;
        if (start.empty) return Status::Ok;
        std::string& into = shown ? cell.text : scratch_;
        if (const Status s = readOdsCellText(xml_, element, shown, into, scan_.spaceBudget); s != Status::Ok) return s;
        // No value read: what the cell shows, if it shows anything.
        if (cell.kind == CellKind::Empty && !cell.text.empty()) cell.kind = CellKind::InlineString;
        return Status::Ok;
    }

    XmlReader& xml_;
    OdsScan& scan_;
    const CellBlockVisitor& visit_;
    double nullDate_ = kOdsNullDate;
    std::vector<Run> runs_;
    std::string scratch_;
};

}  // namespace

Status scanOdsContent(XmlReader& xml, OdsScan& scan, const CellBlockVisitor& visit) {
    scan.names.clear();
    scan.found = false;
    try {
        ContentScanner scanner(xml, scan, visit);
        return scanner.run();
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
}

}  // namespace tarnsplit::sheet
