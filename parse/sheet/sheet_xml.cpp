#include "sheet_xml.h"

#include "cell_ref.h"
#include "number_text.h"
#include "workbook.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <type_traits>

namespace tarnsplit::sheet {
namespace {

// The most bytes a cell's XML takes ("<c r="XFD1048576" s="4294967295"><v>"
// and a number's 24 characters, then "</v></c>": 68) and a row's tags
// ("<row r="1048576">", "</row>": 23), with a margin; the slack after the
// last, where a number's digits are moved into place (kRoom).
constexpr std::size_t kCellMost = 80;
constexpr std::size_t kRowMost = 32;
constexpr std::size_t kSlack = write::kRoom + 64;
// What a cell takes on average, for rows per piece: a piece near the size
// asked, its buffer sized by the most.
constexpr std::size_t kCellTypical = 32;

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

// Each column's letters, found once.
struct Letters {
    explicit Letters(const SheetCells& cells) : text(static_cast<std::size_t>(cells.matrix->cols) * 4), count(static_cast<std::size_t>(cells.matrix->cols)) {
        for (std::size_t c = 0; c < count.size(); ++c)
            count[c] = static_cast<unsigned char>(columnLetters(static_cast<std::uint32_t>(cells.left + c), &text[c * 4]));
    }
    std::vector<char> text;
    std::vector<unsigned char> count;
};

// The header's row of shared strings, when there is one.
void appendHeaderRow(const SheetCells& cells, std::string& x) {
    if (cells.header.empty()) return;
    const std::string row = std::to_string(cells.top + 1);
    x += "<row r=\"" + row + "\">";
    for (std::size_t c = 0; c < cells.header.size(); ++c) {
        char letters[4];
        x += "<c r=\"";
        x.append(letters, columnLetters(static_cast<std::uint32_t>(cells.left + c), letters));
        x += row + "\" t=\"s\"><v>" + std::to_string(cells.header[c]) + "</v></c>";
    }
    x += "</row>";
}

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
    const std::uint64_t rows = m.rows + (cells.header.empty() ? 0 : 1);
    x += cellName(cells.top, cells.left);
    if (rows > 0 && m.cols > 0 && (rows > 1 || m.cols > 1))
        x += ":" + cellName(cells.top + rows - 1, cells.left + m.cols - 1);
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
    appendHeaderRow(cells, x);
    return x;
}

template <typename T>
char* writeRows(const SheetCells& cells, const Letters& letters, std::uint64_t rowBegin, std::uint64_t rowEnd, char* p) {
    const write::Matrix& m = *cells.matrix;
    const T* data = static_cast<const T*>(m.data);
    const std::uint64_t rows = m.rows, cols = m.cols;
    const write::NumberStyle number;
    for (std::uint64_t r = rowBegin; r < rowEnd; ++r) {
        char rowText[16];
        const std::size_t rowLength =
            static_cast<std::size_t>(write::writeInteger(rowText, cells.firstRow() + r + 1) - rowText);
        bool rowOpen = false;
        for (std::uint64_t c = 0; c < cols; ++c) {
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
                if (cells.booleans && c < cells.booleans->size() && !(*cells.booleans)[c].empty() &&
                    (*cells.booleans)[c][r]) {
                    kind = Kind::Boolean;
                    truth = asDouble != 0;
                } else if (std::isnan(asDouble)) {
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
            p = put(p, &letters.text[static_cast<std::size_t>(c) * 4], letters.count[c]);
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
                        p = put(p, "\" s=\"");
                        p = write::writeInteger(p, static_cast<std::uint64_t>(
                                                       style == CellStyle::DateTime ? cells.dateTimeStyle : cells.dayStyle));
                        p = put(p, "\"><v>");
                        p = write::writeDouble(p, datenumToSerial(asDouble, cells.date1904), number);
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
        }
        if (rowOpen) p = put(p, "</row>");
    }
    return p;
}

using RowWriter = char* (*)(const SheetCells&, const Letters&, std::uint64_t, std::uint64_t, char*);

RowWriter rowWriterFor(write::ElementType type) {
    switch (type) {
        case write::ElementType::Double: return writeRows<double>;
        case write::ElementType::Single: return writeRows<float>;
        case write::ElementType::Int8: return writeRows<std::int8_t>;
        case write::ElementType::UInt8: return writeRows<std::uint8_t>;
        case write::ElementType::Int16: return writeRows<std::int16_t>;
        case write::ElementType::UInt16: return writeRows<std::uint16_t>;
        case write::ElementType::Int32: return writeRows<std::int32_t>;
        case write::ElementType::UInt32: return writeRows<std::uint32_t>;
        case write::ElementType::Int64: return writeRows<std::int64_t>;
        case write::ElementType::UInt64: return writeRows<std::uint64_t>;
        case write::ElementType::Logical: return writeRows<LogicalByte>;
        default: return nullptr;  // complex: refused before
    }
}

// What one thread holds while it makes a piece: the XML's buffer and its
// deflater, taken from the pool and given back, so that a call holds one
// per thread at work.
struct Worker {
    explicit Worker(int level) : deflater(level) {}
    std::vector<char> xml;
    PieceDeflater deflater;
};

// The sheet's pieces: runs of rows, each made into XML and deflated by one
// thread, and handed to the zip writer in order by whichever thread made
// the piece whose turn it is (as the table writer's pieces are).
struct Job {
    struct Made {
        std::vector<unsigned char> bytes;
        std::uint32_t crc = 0;
        std::uint64_t inflated = 0;
        bool ready = false;
    };

    Job(const SheetCells& cells, ZipWriter& zip, int level, std::uint64_t rowsPerPiece, std::size_t pieces,
        std::size_t ahead, parallel::Interrupt* interrupt)
        : cells(cells), letters(cells), zip(zip), level(level), rowsPerPiece(rowsPerPiece), ahead(ahead),
          interrupt(interrupt), rowWriter(rowWriterFor(cells.matrix->type)), made(pieces) {}

    const SheetCells& cells;
    const Letters letters;
    ZipWriter& zip;
    const int level;
    const std::uint64_t rowsPerPiece;
    const std::size_t ahead;  // pieces past the next to write that may be made: bounds the memory
    parallel::Interrupt* interrupt;
    const RowWriter rowWriter;

    std::mutex mutex;  // guards what follows
    std::condition_variable room;
    std::vector<std::unique_ptr<Worker>> idle;
    std::vector<Made> made;
    std::size_t next = 0;
    bool writing = false;
    std::atomic<bool> stop{false};
    ZipWriter::Status status = ZipWriter::Status::Ok;
    bool interrupted = false;

    void failLocked(ZipWriter::Status why) {
        if (status == ZipWriter::Status::Ok) status = why;
        stop.store(true);
        room.notify_all();
    }
    void fail(ZipWriter::Status why) {
        std::lock_guard<std::mutex> lock(mutex);
        failLocked(why);
    }
    bool stopping() {
        if (interrupt && !stop.load() && interrupt->requested()) {
            std::lock_guard<std::mutex> lock(mutex);
            interrupted = true;
            stop.store(true);
            room.notify_all();
        }
        return stop.load(std::memory_order_relaxed);
    }

    std::unique_ptr<Worker> takeWorker() {
        std::lock_guard<std::mutex> lock(mutex);
        if (idle.empty()) return std::make_unique<Worker>(level);
        std::unique_ptr<Worker> w = std::move(idle.back());
        idle.pop_back();
        return w;
    }
    void giveWorker(std::unique_ptr<Worker> w) {
        std::lock_guard<std::mutex> lock(mutex);
        idle.push_back(std::move(w));
    }

    void operator()(std::size_t piece) {
        if (stopping() || !awaitRoom(piece)) return;
        try {
            const write::Matrix& m = *cells.matrix;
            const std::uint64_t first = piece * rowsPerPiece;
            const std::uint64_t last = std::min(m.rows, first + rowsPerPiece);
            std::unique_ptr<Worker> w = takeWorker();
            const std::size_t most = static_cast<std::size_t>((last - first) * (m.cols * kCellMost + kRowMost)) + kSlack;
            if (w->xml.size() < most) w->xml.resize(most);
            char* const end = rowWriter(cells, letters, first, last, w->xml.data());
            Made result;
            result.inflated = static_cast<std::uint64_t>(end - w->xml.data());
            if (!w->deflater.deflatePiece(w->xml.data(), static_cast<std::size_t>(result.inflated), result.bytes,
                                          result.crc))
                return fail(ZipWriter::Status::OutOfMemory);
            result.ready = true;
            giveWorker(std::move(w));
            hand(piece, std::move(result));
        } catch (const std::bad_alloc&) {
            fail(ZipWriter::Status::OutOfMemory);
        }
    }

    // The piece made: written now if its turn has come, with those after
    // it that wait; else left for the thread whose piece is next.
    void hand(std::size_t piece, Made result) {
        std::unique_lock<std::mutex> lock(mutex);
        made[piece] = std::move(result);
        if (piece != next || writing) return;
        writing = true;
        while (!stop.load() && next < made.size() && made[next].ready) {
            Made out = std::move(made[next]);
            made[next] = Made();
            lock.unlock();
            const ZipWriter::Status s = zip.writeDeflated(out.bytes.data(), out.bytes.size(), out.crc, out.inflated);
            lock.lock();
            if (s != ZipWriter::Status::Ok) {
                failLocked(s);
                break;
            }
            ++next;
            room.notify_all();
        }
        writing = false;
    }

    // Until the piece is within `ahead` of the next to write; false when the
    // job stops first. Wakes every millisecond to pass the interrupt on.
    bool awaitRoom(std::size_t piece) {
        std::unique_lock<std::mutex> lock(mutex);
        while (piece >= next + ahead && !stop.load()) {
            room.wait_for(lock, std::chrono::milliseconds(1));
            if (interrupt) {
                lock.unlock();
                stopping();
                lock.lock();
            }
        }
        return !stop.load();
    }
};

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

bool blockRowsXml(const SheetCells& cells, std::string& out) {
    const write::Matrix& m = *cells.matrix;
    const RowWriter rowWriter = rowWriterFor(m.type);
    if (!rowWriter) return false;
    appendHeaderRow(cells, out);
    if (m.rows == 0 || m.cols == 0) return true;
    const Letters letters(cells);
    // A row at a time, into room for its most.
    const std::size_t most = static_cast<std::size_t>(m.cols) * kCellMost + kRowMost + kSlack;
    std::vector<char> buffer(most);
    for (std::uint64_t r = 0; r < m.rows; ++r) {
        char* const end = rowWriter(cells, letters, r, r + 1, buffer.data());
        out.append(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    }
    return true;
}

ZipWriter::Status writeSheetXml(const SheetCells& cells, ZipWriter& zip, const SheetXmlSizes& sizes,
                                parallel::Interrupt* interrupt, bool& interrupted) {
    interrupted = false;
    try {
        const write::Matrix& m = *cells.matrix;
        if (!rowWriterFor(m.type)) return ZipWriter::Status::Misuse;
        if (const ZipWriter::Status s = zip.write(prologue(cells)); s != ZipWriter::Status::Ok) return s;
        if (m.rows > 0 && m.cols > 0) {
            const std::uint64_t rowsPerPiece = std::max<std::uint64_t>(1, sizes.piece / (m.cols * kCellTypical + kRowMost));
            const std::size_t pieces = static_cast<std::size_t>((m.rows + rowsPerPiece - 1) / rowsPerPiece);
            const unsigned used = parallel::threadsFor(sizes.threads, pieces > 1);
            // Twice the threads: a thread whose piece is made before the one
            // to write next goes on to another instead of waiting.
            Job job(cells, zip, sizes.level, rowsPerPiece, pieces, 2 * std::size_t{used}, interrupt);
            auto poll = [&job] { job.stopping(); };
            parallel::runPieces(used, pieces, job, poll);
            if (job.interrupted) {
                interrupted = true;
                return ZipWriter::Status::Ok;
            }
            if (job.status != ZipWriter::Status::Ok) return job.status;
        }
        return zip.write(std::string_view("</sheetData></worksheet>"));
    } catch (const std::bad_alloc&) {
        return ZipWriter::Status::OutOfMemory;
    }
}

}  // namespace tarnsplit::sheet
