#include "sheet_xml.h"

#include "cell_ref.h"
#include "number_text.h"
#include "workbook.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

namespace tarnsplit::sheet {
namespace {

// Room enough for a row's start and one cell, number digits' slack
// included (number_text.h's kRoom): the buffer is flushed once its fill
// passes the piece size, never within a cell.
constexpr std::size_t kCellMost = 256;

// A logical element: one byte, true when not 0 (any byte may be read).
struct LogicalByte {
    unsigned char value;
};

char* put(char* p, const char* text, std::size_t n) {
    std::memcpy(p, text, n);
    return p + n;
}
template <std::size_t N>
char* put(char* p, const char (&text)[N]) {
    return put(p, text, N - 1);
}

class Buffer {
public:
    Buffer(ZipWriter& zip, std::size_t piece, parallel::Interrupt* interrupt, bool& interrupted)
        : zip_(zip), piece_(piece < kCellMost ? kCellMost : piece), interrupt_(interrupt), interrupted_(interrupted) {
        bytes_.resize(piece_ + kCellMost);
        at_ = bytes_.data();
    }
    char* at() { return at_; }
    void moveTo(char* p) { at_ = p; }
    bool full() const { return static_cast<std::size_t>(at_ - bytes_.data()) >= piece_; }
    // Whether to go on: the zip writer took the bytes and no interrupt asks.
    bool flush(ZipWriter::Status& status) {
        status = zip_.write(bytes_.data(), static_cast<std::size_t>(at_ - bytes_.data()));
        at_ = bytes_.data();
        if (status != ZipWriter::Status::Ok) return false;
        if (interrupt_ && interrupt_->requested()) interrupted_ = true;
        return !interrupted_;
    }

private:
    ZipWriter& zip_;
    std::size_t piece_;
    parallel::Interrupt* interrupt_;
    bool& interrupted_;
    std::vector<char> bytes_;
    char* at_;
};

// The sheet's start through <sheetData>: the block's dimension, and
// widths for date columns, which the default width shows as "#####".
std::string prologue(const SheetCells& cells) {
    const write::Matrix& m = *cells.matrix;
    std::string x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><dimension ref=\"";
    char ref[32];
    auto cellName = [&](std::uint64_t row, std::uint64_t col) {
        char* p = ref + columnLetters(static_cast<std::uint32_t>(col), ref);
        p = write::writeInteger(p, static_cast<std::uint64_t>(row + 1));
        return std::string(ref, static_cast<std::size_t>(p - ref));
    };
    x += cellName(cells.top, cells.left);
    if (m.rows > 0 && m.cols > 0 && (m.rows > 1 || m.cols > 1))
        x += ":" + cellName(cells.top + m.rows - 1, cells.left + m.cols - 1);
    x += "\"/>";
    std::string cols;
    for (std::size_t c = 0; c < cells.styles.size();) {
        std::size_t e = c + 1;
        while (e < cells.styles.size() && cells.styles[e] == cells.styles[c]) ++e;
        if (cells.styles[c] != CellStyle::Plain) {
            cols += "<col min=\"" + std::to_string(cells.left + c + 1) + "\" max=\"" + std::to_string(cells.left + e) +
                    "\" width=\"" + (cells.styles[c] == CellStyle::DateTime ? "19.7" : "10.7") +
                    "\" customWidth=\"1\"/>";
        }
        c = e;
    }
    if (!cols.empty()) x += "<cols>" + cols + "</cols>";
    x += "<sheetData>";
    return x;
}

template <typename T>
ZipWriter::Status writeRows(const SheetCells& cells, Buffer& out) {
    const write::Matrix& m = *cells.matrix;
    const T* data = static_cast<const T*>(m.data);
    const std::uint64_t rows = m.rows, cols = m.cols;
    const write::NumberStyle number;
    // Each column's letters, found once.
    std::vector<char> letters(static_cast<std::size_t>(cols) * 4);
    std::vector<unsigned char> letterCount(static_cast<std::size_t>(cols));
    for (std::uint64_t c = 0; c < cols; ++c)
        letterCount[c] = static_cast<unsigned char>(
            columnLetters(static_cast<std::uint32_t>(cells.left + c), &letters[static_cast<std::size_t>(c) * 4]));
    ZipWriter::Status status = ZipWriter::Status::Ok;
    for (std::uint64_t r = 0; r < rows; ++r) {
        char rowText[16];
        const std::size_t rowLength =
            static_cast<std::size_t>(write::writeInteger(rowText, static_cast<std::uint64_t>(cells.top + r + 1)) - rowText);
        bool rowOpen = false;
        for (std::uint64_t c = 0; c < cols; ++c) {
            if (out.full() && !out.flush(status)) return status;
            char* p = out.at();
            const std::uint32_t shared = cells.shared.empty() || cells.shared[c].empty() ? SheetCells::kNone : cells.shared[c][r];
            const T v = data[c * rows + r];
            const CellStyle style = cells.styles.empty() ? CellStyle::Plain : cells.styles[c];
            // What the cell is: the text in its place; else a NaN is the
            // missing text or no cell, an infinity the text "Inf"/"-Inf".
            enum class Kind { Shared, Number, Boolean, Inf, NegInf } kind = Kind::Number;
            std::uint32_t index = shared;
            double asDouble = 0;
            bool truth = false;
            if (shared != SheetCells::kNone) {
                kind = Kind::Shared;
            } else if constexpr (std::is_same_v<T, LogicalByte>) {
                kind = Kind::Boolean;
                truth = v.value != 0;
            } else if constexpr (std::is_floating_point_v<T>) {
                asDouble = static_cast<double>(v);
                if (std::isnan(asDouble)) {
                    if (cells.missing == SheetCells::kNone) continue;
                    kind = Kind::Shared;
                    index = cells.missing;
                } else if (std::isinf(asDouble)) {
                    kind = asDouble > 0 ? Kind::Inf : Kind::NegInf;
                }
            } else {
                asDouble = static_cast<double>(v);
            }
            if (!rowOpen) {
                p = put(p, "<row r=\"");
                p = put(p, rowText, rowLength);
                p = put(p, "\">");
                rowOpen = true;
            }
            p = put(p, "<c r=\"");
            p = put(p, &letters[static_cast<std::size_t>(c) * 4], letterCount[c]);
            p = put(p, rowText, rowLength);
            switch (kind) {
                case Kind::Shared:
                    p = put(p, "\" t=\"s\"><v>");
                    p = write::writeInteger(p, static_cast<std::uint64_t>(index));
                    p = put(p, "</v></c>");
                    break;
                case Kind::Boolean:
                    p = put(p, truth ? "\" t=\"b\"><v>1</v></c>" : "\" t=\"b\"><v>0</v></c>");
                    break;
                case Kind::Inf:
                    p = put(p, "\" t=\"inlineStr\"><is><t>Inf</t></is></c>");
                    break;
                case Kind::NegInf:
                    p = put(p, "\" t=\"inlineStr\"><is><t>-Inf</t></is></c>");
                    break;
                case Kind::Number:
                    if (style != CellStyle::Plain) {
                        p = put(p, style == CellStyle::DateTime ? "\" s=\"1\"><v>" : "\" s=\"2\"><v>");
                        p = write::writeDouble(p, datenumToSerial(asDouble), number);
                    } else {
                        p = put(p, "\"><v>");
                        if constexpr (std::is_same_v<T, double>) p = write::writeDouble(p, v, number);
                        else if constexpr (std::is_same_v<T, float>) p = write::writeSingle(p, v, number);
                        else if constexpr (std::is_signed_v<T>) p = write::writeInteger(p, static_cast<std::int64_t>(v));
                        else if constexpr (!std::is_same_v<T, LogicalByte>) p = write::writeInteger(p, static_cast<std::uint64_t>(v));
                    }
                    p = put(p, "</v></c>");
                    break;
            }
            out.moveTo(p);
        }
        if (rowOpen) out.moveTo(put(out.at(), "</row>"));
    }
    return status;
}

}  // namespace

std::size_t columnLetters(std::uint32_t col, char* out) {
    char reversed[4];
    std::size_t n = 0;
    std::uint32_t c = col + 1;
    while (c > 0 && n < 4) {
        reversed[n++] = static_cast<char>('A' + (c - 1) % 26);
        c = (c - 1) / 26;
    }
    for (std::size_t i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
    return n;
}

std::uint64_t sheetXmlBound(std::uint64_t rows, std::uint64_t cols) {
    // A cell takes at most about 60 bytes, a row's tags 25, the prologue
    // 300 and 70 a date column.
    return 4096 + cols * 80 + rows * 32 + rows * cols * 96;
}

ZipWriter::Status writeSheetXml(const SheetCells& cells, ZipWriter& zip, std::size_t bufferBytes,
                                parallel::Interrupt* interrupt, bool& interrupted) {
    interrupted = false;
    try {
        if (const ZipWriter::Status s = zip.write(prologue(cells)); s != ZipWriter::Status::Ok) return s;
        Buffer out(zip, bufferBytes, interrupt, interrupted);
        ZipWriter::Status s = ZipWriter::Status::Ok;
        switch (cells.matrix->type) {
            case write::ElementType::Double: s = writeRows<double>(cells, out); break;
            case write::ElementType::Single: s = writeRows<float>(cells, out); break;
            case write::ElementType::Int8: s = writeRows<std::int8_t>(cells, out); break;
            case write::ElementType::UInt8: s = writeRows<std::uint8_t>(cells, out); break;
            case write::ElementType::Int16: s = writeRows<std::int16_t>(cells, out); break;
            case write::ElementType::UInt16: s = writeRows<std::uint16_t>(cells, out); break;
            case write::ElementType::Int32: s = writeRows<std::int32_t>(cells, out); break;
            case write::ElementType::UInt32: s = writeRows<std::uint32_t>(cells, out); break;
            case write::ElementType::Int64: s = writeRows<std::int64_t>(cells, out); break;
            case write::ElementType::UInt64: s = writeRows<std::uint64_t>(cells, out); break;
            case write::ElementType::Logical: s = writeRows<LogicalByte>(cells, out); break;
            default: return ZipWriter::Status::Misuse;  // complex: refused before
        }
        if (s != ZipWriter::Status::Ok || interrupted) return s;
        out.moveTo(put(out.at(), "</sheetData></worksheet>"));
        out.flush(s);
        return s;
    } catch (const std::bad_alloc&) {
        return ZipWriter::Status::OutOfMemory;
    }
}

}  // namespace tarnsplit::sheet
