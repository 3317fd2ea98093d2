#include "workbook_writer.h"

#include "cell_ref.h"
#include "sheet_xml.h"
#include "text_escape.h"
#include "workbook_parts.h"
#include "zip_writer.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>

namespace tarnsplit::sheet {
namespace {

constexpr std::size_t kMostTextUnits = 32767;
constexpr std::size_t kMostNameUnits = 31;
constexpr std::uint64_t kMost32 = 0xFFFFFFFFu;

WriteStatus statusOf(ZipWriter::Status s) {
    switch (s) {
        case ZipWriter::Status::Ok: return WriteStatus::Ok;
        case ZipWriter::Status::WriteError: return WriteStatus::WriteError;
        case ZipWriter::Status::TooLarge: return WriteStatus::TooLarge;
        case ZipWriter::Status::OutOfMemory: return WriteStatus::OutOfMemory;
        case ZipWriter::Status::Misuse: break;
    }
    return WriteStatus::BadInput;
}

bool isComplex(write::ElementType t) {
    return t == write::ElementType::ComplexDouble || t == write::ElementType::ComplexSingle;
}

// Element k of a real matrix as a double (a logical as 0 or 1).
double elementAt(const write::Matrix& m, std::uint64_t k) {
    using write::ElementType;
    switch (m.type) {
        case ElementType::Double: return static_cast<const double*>(m.data)[k];
        case ElementType::Single: return static_cast<const float*>(m.data)[k];
        case ElementType::Int8: return static_cast<const std::int8_t*>(m.data)[k];
        case ElementType::UInt8: return static_cast<const std::uint8_t*>(m.data)[k];
        case ElementType::Int16: return static_cast<const std::int16_t*>(m.data)[k];
        case ElementType::UInt16: return static_cast<const std::uint16_t*>(m.data)[k];
        case ElementType::Int32: return static_cast<const std::int32_t*>(m.data)[k];
        case ElementType::UInt32: return static_cast<const std::uint32_t*>(m.data)[k];
        case ElementType::Int64: return static_cast<double>(static_cast<const std::int64_t*>(m.data)[k]);
        case ElementType::UInt64: return static_cast<double>(static_cast<const std::uint64_t*>(m.data)[k]);
        case ElementType::Logical: return static_cast<const unsigned char*>(m.data)[k] != 0;
        default: return 0;
    }
}

// The shared-string table: each distinct text once, in the order first
// seen, the texts themselves left where the caller holds them.
class SharedTable {
public:
    // The text's index; false past the 32-bit indices.
    bool add(std::string_view text, std::uint32_t& index) {
        const auto found = index_.find(text);
        if (found != index_.end()) {
            index = found->second;
            return true;
        }
        if (strings_.size() >= kMost32 - 1) return false;
        index = static_cast<std::uint32_t>(strings_.size());
        index_.emplace(text, index);
        strings_.push_back(text);
        bytes_ += text.size();
        return true;
    }
    const std::vector<std::string_view>& strings() const { return strings_; }
    // The most bytes the part's XML may take: every byte escaped to 7
    // ("_x0001_"), and each item's tags.
    std::uint64_t xmlBound() const { return 1024 + bytes_ * 7 + strings_.size() * 48; }

private:
    std::unordered_map<std::string_view, std::uint32_t> index_;
    std::vector<std::string_view> strings_;
    std::uint64_t bytes_ = 0;
};

WriteStatus checkText(std::string_view text) {
    std::size_t units = 0;
    if (!utf8Units(text, units)) return WriteStatus::TextNotUtf8;
    return units > kMostTextUnits ? WriteStatus::TextTooLong : WriteStatus::Ok;
}

ZipWriter::Status writeSharedStrings(const SharedTable& table, ZipWriter& zip, std::size_t piece) {
    std::string x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" uniqueCount=\"" +
        std::to_string(table.strings().size()) + "\">";
    for (const std::string_view text : table.strings()) {
        x += blankAtEnd(text) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
        appendElementText(text, x);
        x += "</t></si>";
        if (x.size() >= piece) {
            if (const ZipWriter::Status s = zip.write(x); s != ZipWriter::Status::Ok) return s;
            x.clear();
        }
    }
    x += "</sst>";
    return zip.write(x);
}

}  // namespace

const char* writeStatusText(WriteStatus status) {
    switch (status) {
        case WriteStatus::Ok: return "ok";
        case WriteStatus::WriteError: return "write error";
        case WriteStatus::Interrupted: return "interrupted";
        case WriteStatus::OutOfMemory: return "out of memory";
        case WriteStatus::TooManyRows: return "more rows than a sheet holds (1048576)";
        case WriteStatus::TooManyColumns: return "more columns than a sheet holds (16384)";
        case WriteStatus::TextTooLong: return "a text longer than a cell holds (32767 characters)";
        case WriteStatus::TextNotUtf8: return "a text that is not valid UTF-8";
        case WriteStatus::BadSheetName: return "invalid sheet name";
        case WriteStatus::BadTopLeft: return "invalid top-left cell";
        case WriteStatus::BadInput: return "invalid input";
        case WriteStatus::TooLarge: return "a part larger than the archive can hold";
    }
    return "unknown";
}

const char* sheetNameProblem(const std::string& name) {
    if (name.empty()) return "it is empty";
    std::size_t units = 0;
    if (!utf8Units(name, units)) return "it is not valid UTF-8";
    if (units > kMostNameUnits) return "it is longer than 31 characters";
    for (const char c : name) {
        if (std::strchr(":\\/?*[]", c) && c != '\0') return "it holds one of : \\ / ? * [ ]";
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "it holds a control character";
    }
    if (name.find("\xEF\xBF\xBE") != std::string::npos || name.find("\xEF\xBF\xBF") != std::string::npos)
        return "it holds a character XML cannot hold (U+FFFE, U+FFFF)";
    if (name.front() == '\'' || name.back() == '\'') return "it starts or ends with an apostrophe";
    // The name the spreadsheet programs keep for a sheet of their own.
    if (name.size() == 7) {
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (lower == "history") return "it is reserved (History)";
    }
    return nullptr;
}

WriteStatus writeWorkbook(const write::Matrix& matrix, const WorkbookOptions& options, write::Output& output,
                          parallel::Interrupt* interrupt, WritePlace* where) {
    WritePlace ignored;
    if (!where) where = &ignored;
    if (isComplex(matrix.type)) return WriteStatus::BadInput;
    std::uint32_t top = 0, left = 0;
    if (!parseCellRef(options.topLeft, top, left)) return WriteStatus::BadTopLeft;
    const bool header = !options.header.empty();
    if (header && options.header.size() != matrix.cols) return WriteStatus::BadInput;
    if (matrix.rows + (header ? 1 : 0) > kMaxRows - top) return WriteStatus::TooManyRows;
    if (matrix.cols > kMaxCols - left) return WriteStatus::TooManyColumns;
    if (matrix.rows > 0 && matrix.cols > 0 && !matrix.data) return WriteStatus::BadInput;
    if (sheetNameProblem(options.sheetName)) return WriteStatus::BadSheetName;
    const std::uint64_t rows = matrix.rows, cols = matrix.cols;
    if (matrix.texts) {
        if (matrix.texts->size() > cols) return WriteStatus::BadInput;
        for (const std::vector<write::Text>& column : *matrix.texts)
            if (!column.empty() && column.size() != rows) return WriteStatus::BadInput;
    }
    if (!options.booleans.empty()) {
        // Marks on doubles only: an integer's or single's element is its own.
        if (matrix.type != write::ElementType::Double || options.booleans.size() > cols) return WriteStatus::BadInput;
        for (const std::vector<bool>& column : options.booleans)
            if (!column.empty() && column.size() != rows) return WriteStatus::BadInput;
    }
    try {
        SheetCells cells;
        cells.matrix = &matrix;
        cells.top = top;
        cells.left = left;
        cells.booleans = &options.booleans;
        // The texts: checked, and each element's shared string found; the
        // header's first, as the first row.
        SharedTable table;
        for (std::uint64_t c = 0; c < options.header.size(); ++c) {
            const std::string& name = options.header[c];
            if (const WriteStatus s = checkText(name); s != WriteStatus::Ok) {
                *where = WritePlace{0, c, true};
                return s;
            }
            cells.header.push_back(0);
            if (!table.add(name, cells.header.back())) return WriteStatus::TooLarge;
        }
        if (matrix.texts) {
            cells.shared.resize(static_cast<std::size_t>(cols));
            for (std::uint64_t c = 0; c < matrix.texts->size(); ++c) {
                const std::vector<write::Text>& column = (*matrix.texts)[c];
                if (column.empty()) continue;
                std::vector<std::uint32_t>& shared = cells.shared[c];
                shared.assign(static_cast<std::size_t>(rows), SheetCells::kNone);
                for (std::uint64_t r = 0; r < rows; ++r) {
                    if (!column[r].data) continue;
                    const std::string_view text(column[r].data, column[r].size);
                    if (const WriteStatus s = checkText(text); s != WriteStatus::Ok) {
                        *where = WritePlace{r, c};
                        return s;
                    }
                    if (!table.add(text, shared[r])) return WriteStatus::TooLarge;
                }
            }
        }
        if (options.missingAsText) {
            if (const WriteStatus s = checkText(options.missing); s != WriteStatus::Ok) return s;
            if (!table.add(options.missing, cells.missing)) return WriteStatus::TooLarge;
        }
        // The date columns' styles: whole days, or days and times.
        if (matrix.type != write::ElementType::Logical) {
            for (std::uint64_t c = 0; c < cols && c < options.dateColumns.size(); ++c) {
                if (!options.dateColumns[c]) continue;
                if (cells.styles.empty()) cells.styles.assign(static_cast<std::size_t>(cols), CellStyle::Plain);
                const std::vector<std::uint32_t>* shared = cells.shared.empty() || cells.shared[c].empty() ? nullptr : &cells.shared[c];
                bool days = true;
                for (std::uint64_t r = 0; r < rows && days; ++r) {
                    if (shared && (*shared)[r] != SheetCells::kNone) continue;
                    if (c < options.booleans.size() && !options.booleans[c].empty() && options.booleans[c][r]) continue;
                    const double v = elementAt(matrix, c * rows + r);
                    if (std::isfinite(v) && v != std::floor(v)) days = false;
                }
                cells.styles[c] = days ? CellStyle::Day : CellStyle::DateTime;
            }
        }

        ZipWriter zip(output, options.level);
        const bool shared = !table.strings().empty();
        ZipWriter::Status s = zip.add(kContentTypesPart, contentTypesXml(shared, options.macroEnabled));
        if (s == ZipWriter::Status::Ok) s = zip.add(kRootRelsPart, rootRelsXml());
        if (s == ZipWriter::Status::Ok) s = zip.add(kWorkbookPart, workbookXml(options.sheetName));
        if (s == ZipWriter::Status::Ok) s = zip.add(kWorkbookRelsPart, workbookRelsXml(shared));
        if (s == ZipWriter::Status::Ok) s = zip.add(kStylesPart, stylesXml());
        if (s == ZipWriter::Status::Ok && shared) {
            s = zip.begin(kSharedStringsPart, table.xmlBound() > kMost32);
            if (s == ZipWriter::Status::Ok) s = writeSharedStrings(table, zip, options.piece);
            if (s == ZipWriter::Status::Ok) s = zip.end();
        }
        if (s == ZipWriter::Status::Ok) s = zip.begin(kSheetPart, sheetXmlBound(rows + (header ? 1 : 0), cols) > kMost32);
        bool interrupted = false;
        SheetXmlSizes sizes;
        sizes.piece = options.piece;
        sizes.threads = options.threads;
        sizes.level = options.level;
        if (s == ZipWriter::Status::Ok) s = writeSheetXml(cells, zip, sizes, interrupt, interrupted);
        if (s == ZipWriter::Status::Ok && interrupted) return WriteStatus::Interrupted;
        if (s == ZipWriter::Status::Ok) s = zip.end();
        if (s == ZipWriter::Status::Ok) s = zip.finish();
        return statusOf(s);
    } catch (const std::bad_alloc&) {
        return WriteStatus::OutOfMemory;
    }
}

}  // namespace tarnsplit::sheet
