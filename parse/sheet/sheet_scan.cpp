/*
 * Walks a worksheet's XML token by token and hands each cell of sheetData to a visitor, in the
 * order of the part. scanSheet tracks the current row and column, so that cells without a
 * reference still get a place, and gathers the raw text of a cell's value and inline string.
 * settle then turns these, with the declared type and the style, into a kind, a value and a text.
 * A value its type cannot read is kept as text, but a bad shared-string index or a bad place ends
 * the scan with an error.
 */
#include "sheet_scan.h"

#include "cell_ref.h"
#include "ods_values.h"
#include "rich_text.h"
#include "xml_value.h"

#include <cmath>
#include <limits>
#include <new>

namespace tarnsplit::sheet {
namespace {

// At most 9 digits, so that the sum cannot overflow: 999999999 fits in 32 bits, while some numbers
// of 10 digits do not. On failure the value may be left half built, so the caller has to reset it.
bool parseIndex(std::string_view s, std::uint32_t& value) {
    if (s.empty() || s.size() > 9) return false;
    value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return true;
}

enum class Declared { Number, Shared, Inline, Text, Boolean, Error, DateText };

// A missing or unknown type reads as a number. If the text then proves not to be one, settle keeps
// it as text.
Declared declaredType(std::string_view t) {
    if (t == "s") return Declared::Shared;
    if (t == "inlineStr") return Declared::Inline;
    if (t == "str") return Declared::Text;
    if (t == "b") return Declared::Boolean;
    if (t == "e") return Declared::Error;
    if (t == "d") return Declared::DateText;
    return Declared::Number;
}

// The cell's value from its <v> text (raw) or inline text, by its type.
Status settle(Cell& cell, Declared type, bool hasValue, std::string_view raw, bool hasInline, std::string& inlineText,
              const Styles& styles, std::uint32_t style, std::size_t sharedCount) {
    // Inline text is used when the type asks for it or when there is no v. With both present, a
    // cell of another type takes its v.
    if (type == Declared::Inline || (hasInline && !hasValue)) {
        cell.kind = CellKind::InlineString;
        cell.text.swap(inlineText);
        // Declared inline but holding only a v: the text of the v is used instead. With neither,
        // the cell is empty.
        if (!hasInline && hasValue) {
            cell.text.clear();
            if (const Status s = appendDecoded(raw, cell.text); s != Status::Ok) return s;
            decodeEscapes(cell.text);
        } else if (!hasInline) {
            cell.kind = CellKind::Empty;
        }
        return Status::Ok;
    }
    // An empty <v/> is no value, except a formula's empty text.
    if (!hasValue || (type != Declared::Text && trimmedXml(raw).empty())) {
        cell.kind = CellKind::Empty;
        return Status::Ok;
    }
    switch (type) {
        case Declared::Shared: {
            // The index must name an entry that exists, because the builder uses it as a text
            // index unchecked. With 3 shared strings, 2 is accepted, while 3, -1 and 1.5 are
            // refused. Writing !(index >= 0) turns away NaN too.
            double index = 0;
            if (!wholeNumber(raw, index) || !(index >= 0) || index >= static_cast<double>(sharedCount) ||
                index != std::floor(index))
                return Status::BadSharedString;
            cell.kind = CellKind::SharedString;
            cell.value = index;
            return Status::Ok;
        }
        case Declared::Boolean: {
            const std::string_view v = trimmedXml(raw);
            double b = 0;
            // Numbers other than 0 count as true, so "2" gives 1. A word such as "yes" leaves the
            // switch and is kept as text.
            if (v == "true" || v == "false") b = v == "true";
            else if (!wholeNumber(v, b)) break;
            cell.kind = CellKind::Boolean;
            cell.value = b != 0;
            return Status::Ok;
        }
        case Declared::Number: {
            if (!wholeNumber(raw, cell.value)) break;
            longIntegerDigits(raw, cell.text);
            const NumberFormat f = styles.of(style);
            // Only the kind depends on the style. The value of a date or duration stays the serial
            // the sheet holds, so 45000 under a date format is a Date with the value 45000.
            cell.kind = f == NumberFormat::Date ? CellKind::Date
                      : f == NumberFormat::Duration ? CellKind::Duration : CellKind::Number;
            return Status::Ok;
        }
        case Declared::DateText: {
            // An ISO date the cell holds as text (type "d"): the serial it
            // stands for, read as any date cell is.
            double datenum = 0;
            // The date goes through a datenum to a serial in the workbook's own date system, so
            // that both ways of writing a date give values in the same unit.
            if (!isoDatenum(raw, datenum)) break;
            cell.kind = CellKind::Date;
            cell.value = serialOfDatenum(datenum, styles.date1904);
            return Status::Ok;
        }
        case Declared::Error:
            cell.kind = CellKind::Error;
            cell.value = std::numeric_limits<double>::quiet_NaN();
            cell.text.clear();
            return appendDecoded(trimmedXml(raw), cell.text);
        default:
            break;
    }
    // A formula's text, or a value that its type does not read (a number
    // cell holding "abc", a date cell holding no ISO date): kept as the
    // text it is, not lost.
    cell.kind = type == Declared::Text ? CellKind::FormulaText : CellKind::InlineString;
    cell.text.clear();
    if (const Status s = appendDecoded(raw, cell.text); s != Status::Ok) return s;
    decodeEscapes(cell.text);
    return Status::Ok;
}

}  // namespace

Status scanSheet(XmlReader& xml, const Styles& styles, std::size_t sharedCount, const CellVisitor& visit) {
    bool inData = false;
    std::int64_t row = -1;   // the current row element's row
    std::int64_t col = -1;   // the last cell's column in it
    // One Cell and its buffers serve the whole scan. A visitor that keeps a cell's text must copy
    // it, as DenseBuilder does.
    Cell cell;
    std::string value, inlineText;
    try {
        for (;;) {
            XmlToken t;
            if (const Status s = xml.next(t); s != Status::Ok) return s;
            // The loop runs on past the end of sheetData to the end of the part, so XML errors the
            // reader meets later still fail the scan. Ending inside sheetData is an error as well.
            if (t.kind == XmlToken::Eof) return inData ? Status::BadXml : Status::Ok;
            if (t.kind == XmlToken::End) {
                if (t.name == "sheetData") inData = false;
                continue;
            }
            if (t.kind != XmlToken::Start) continue;
            if (!inData) {
                // An empty sheetData element has no end tag to switch this off again, so it must
                // not switch it on.
                inData = t.name == "sheetData" && !t.empty;
                continue;
            }
            std::string_view v;
            if (t.name == "row") {
                std::uint32_t r = 0;
                if (attribute(t.attrs, "r", v)) {
                    if (!parseRowNumber(trimmedXml(v), r)) return Status::BadCell;
                    row = r;
                } else {
                    // A row without r follows the one before. As the count starts at -1, a first
                    // row without r is row 0.
                    row = row + 1;
                    if (row >= kMaxRows) return Status::BadCell;
                }
                // Columns start again with each row, so a first cell without r lands in column 0.
                col = -1;
                continue;
            }
            if (t.name != "c") continue;
            if (row < 0) row = 0;  // a cell outside any row: the first row's
            // The cell's attributes in one pass: r, s (an index no style
            // has reads as the plain style) and t.
            std::string_view ref, styleText, typeText;
            bool hasRef = false;
            forEachAttribute(t.attrs, [&](std::string_view name, std::string_view value) {
                if (name.size() != 1) return;
                if (name[0] == 'r') {
                    ref = value;
                    hasRef = true;
                } else if (name[0] == 's') {
                    styleText = value;
                } else if (name[0] == 't') {
                    typeText = value;
                }
            });
            std::uint32_t r = 0, c = 0;
            // A cell's own reference decides both its row and its column. After C3, a cell without
            // r in the same row element takes column 3, which is D, and the row of that element.
            if (hasRef) {
                if (!parseCellRef(trimmedXml(ref), r, c)) return Status::BadCell;
            } else {
                if (col + 1 >= kMaxCols) return Status::BadCell;
                r = static_cast<std::uint32_t>(row);
                c = static_cast<std::uint32_t>(col + 1);
            }
            col = c;
            cell.row = r;
            cell.col = c;
            cell.formula = false;
            cell.value = 0;
            std::uint32_t style = 0;
            // Also taken when the cell has no s attribute, since empty text does not parse.
            if (!parseIndex(trimmedXml(styleText), style)) style = 0;
            const Declared type = typeText.empty() ? Declared::Number : declaredType(typeText);
            bool hasValue = false, hasInline = false;
            value.clear();
            inlineText.clear();
            if (!t.empty) {
                // The cell's children: <f>, <v>, <is>, extensions; text only
                // in <v> counts.
                int depth = 0;
                bool inV = false;
                for (;;) {
                    XmlToken u;
                    if (const Status s = xml.next(u); s != Status::Ok) return s;
                    if (u.kind == XmlToken::Eof) return Status::BadXml;
                    if (u.kind == XmlToken::End) {
                        // Depth counts the open elements inside the cell, so an end tag met at
                        // depth 0 can only be the cell's own.
                        if (depth == 0) break;  // </c>
                        --depth;
                        if (u.name == "v") inV = false;
                    } else if (u.kind == XmlToken::Start) {
                        if (depth == 0 && u.name == "f") cell.formula = true;
                        if (depth == 0 && u.name == "v") hasValue = true;
                        if (depth == 0 && u.name == "is") {
                            hasInline = true;
                            if (!u.empty)
                                if (const Status s = readRichText(xml, "is", inlineText); s != Status::Ok) return s;
                            // Depth is not raised here, because readRichText is relied on to read
                            // through the end tag of is. Were that tag left over, it would be
                            // taken for the cell's end.
                            continue;
                        }
                        if (u.empty) continue;
                        ++depth;
                        // Only a v directly under the cell counts, not one nested in an extension.
                        // Its text may come in several tokens, which are joined in value.
                        if (depth == 1 && u.name == "v") inV = true;
                    } else if (inV) {
                        value.append(u.text);  // raw: entities decoded where the value is text
                    }
                }
            }
            if (const Status s = settle(cell, type, hasValue, value, hasInline, inlineText, styles, style, sharedCount);
                s != Status::Ok)
                return s;
            // Empty cells are visited too, leaving it to the visitor to skip them. A status other
            // than Ok from the visitor stops the scan and is returned unchanged.
            if (const Status s = visit(cell); s != Status::Ok) return s;
        }
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
}

}  // namespace tarnsplit::sheet
