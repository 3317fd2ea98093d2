// libFuzzer target for the table writer: the input's first bytes choose the
// element type, the precision, the decimal mark, the line end, the missing
// text, a header, the columns, the threads and the piece size; the rest are
// the elements' bytes. The text must be the same on one thread in one
// piece, hold one line a row and one field an element, and each field must
// read back (strtod, strtoll) to its element - or, rounded, to what printf
// rounds it to. Doubles in their shortest texts, with the header and the
// file's first lines, must read back through the table reader with no
// options: the same matrix and names.
#include "detect.h"
#include "table_of.h"
#include "text_output.h"
#include "write_table.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using tarnsplit::write::ElementType;

std::size_t sizeOf(ElementType type) {
    switch (type) {
        case ElementType::Double: case ElementType::Int64: case ElementType::UInt64: return 8;
        case ElementType::Single: case ElementType::Int32: case ElementType::UInt32: return 4;
        case ElementType::Int16: case ElementType::UInt16: return 2;
        default: return 1;
    }
}

[[noreturn]] void fault(const char* what, const std::string& field) {
    std::fprintf(stderr, "%s: \"%s\"\n", what, field.c_str());
    std::abort();
}

template <typename T>
T element(const unsigned char* data, std::size_t k) {
    T value;
    std::memcpy(&value, data + k * sizeof(T), sizeof(T));
    return value;
}

// What NaN is written as in column c of cols: an empty field as "" in the
// last column, a comment mark quoted in the first.
std::string missingText(const tarnsplit::write::WriteOptions& options, std::uint64_t c, std::uint64_t cols) {
    const std::string& m = options.missing;
    const bool comment = !m.empty() && (m[0] == '#' || m[0] == '%');
    if ((m.empty() && c + 1 == cols) || (comment && c == 0)) return '"' + m + '"';
    return m;
}

void checkField(std::string field, const unsigned char* data, std::size_t k, std::uint64_t c, std::uint64_t cols,
                ElementType type, const tarnsplit::write::WriteOptions& options) {
    if (field.size() > tarnsplit::write::kLongestNumber) fault("longer than any number", field);
    if (type == ElementType::Double || type == ElementType::Single) {
        const double value = type == ElementType::Double ? element<double>(data, k) : element<float>(data, k);
        if (std::isnan(value)) {
            if (field != missingText(options, c, cols)) fault("NaN not as the missing text", field);
            return;
        }
        for (char& c : field) {
            if (c == options.number.decimal) c = '.';
        }
        const double back = type == ElementType::Double ? std::strtod(field.c_str(), nullptr)
                                                        : std::strtof(field.c_str(), nullptr);
        double want = value;
        if (options.number.precision != tarnsplit::write::kShortest) {
            char rounded[400];
            std::snprintf(rounded, sizeof rounded, "%.*g", options.number.precision, value);
            want = type == ElementType::Double ? std::strtod(rounded, nullptr) : std::strtof(rounded, nullptr);
        }
        if (std::memcmp(&back, &want, sizeof back) != 0) fault("does not read back", field);
        return;
    }
    std::string expected;
    switch (type) {
        case ElementType::Int8: expected = std::to_string(element<std::int8_t>(data, k)); break;
        case ElementType::UInt8: expected = std::to_string(element<std::uint8_t>(data, k)); break;
        case ElementType::Int16: expected = std::to_string(element<std::int16_t>(data, k)); break;
        case ElementType::UInt16: expected = std::to_string(element<std::uint16_t>(data, k)); break;
        case ElementType::Int32: expected = std::to_string(element<std::int32_t>(data, k)); break;
        case ElementType::UInt32: expected = std::to_string(element<std::uint32_t>(data, k)); break;
        case ElementType::Int64: expected = std::to_string(element<std::int64_t>(data, k)); break;
        case ElementType::UInt64: expected = std::to_string(element<std::uint64_t>(data, k)); break;
        default: expected = element<bool>(data, k) ? "1" : "0";
    }
    if (field != expected) fault("not the integer", field);
}

// The file the writer makes, header and all, read back by the table reader
// with nothing told: the same matrix, NaN for NaN, and the same names.
void checkReadsBack(const tarnsplit::write::Matrix& matrix, tarnsplit::write::WriteOptions options,
                    const std::vector<std::string>* names) {
    TextOutput file;
    file.text = tarnsplit::write::fileStart(names, matrix.cols, options);
    options.firstRowStartsFile = names == nullptr;
    if (tarnsplit::write::writeTable(matrix, options, file, 1, nullptr) != tarnsplit::write::Status::Ok) std::abort();
    const double* const values = static_cast<const double*>(matrix.data);
    // A header is found above a column with a number in it; else the reader
    // must be told (the writer's help says so).
    tarnsplit::table::Given given;
    tarnsplit::table::Options read;
    if (names) {
        bool found = false;
        for (std::uint64_t c = 0; c < matrix.cols; ++c) {
            bool number = matrix.rows == 0;
            for (std::uint64_t r = 0; r < matrix.rows; ++r) number = number || !std::isnan(values[c * matrix.rows + r]);
            found = found || (number && tarnsplit::write::readAs((*names)[c], '.') != tarnsplit::table::FieldKind::Blank);
        }
        if (!found) {
            given.headerLines = true;
            const std::string start = tarnsplit::write::fileStart(names, matrix.cols, options);
            for (std::size_t i = 0; i < start.size(); ++i)
                if (start[i] == '\r' || (start[i] == '\n' && (i == 0 || start[i - 1] != '\r'))) ++read.headerLines;
        }
    }
    MemorySource source(file.text);
    int error = 0;
    if (tarnsplit::table::detectOptions(source, given, read, error) != tarnsplit::table::Status::Ok) std::abort();
    const TableResult got = tableOf(file.text, read);
    if (matrix.rows == 0 && names == nullptr) {
        if (got.rows != 0) fault("rows from an empty matrix", file.text);
        return;
    }
    if (got.status != tarnsplit::table::Status::Ok || got.rows != matrix.rows || got.cols != matrix.cols)
        fault("another shape read back", file.text);
    if (names && got.names != *names) fault("other names read back", file.text);
    for (std::uint64_t r = 0; r < matrix.rows; ++r)
        for (std::uint64_t c = 0; c < matrix.cols; ++c) {
            const double want = values[c * matrix.rows + r], have = got.values[r * matrix.cols + c];
            if (std::isnan(want) ? !std::isnan(have) : std::memcmp(&want, &have, sizeof want) != 0)
                fault("another value read back", file.text);
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 4) return 0;
    const auto type = static_cast<ElementType>(bytes[0] % 11);
    tarnsplit::write::WriteOptions options;
    options.number.precision = bytes[1] % 18;
    options.number.decimal = bytes[1] & 0x80 ? ',' : '.';
    options.delimiter = options.number.decimal == ',' ? ';' : ',';
    options.lineEnd = bytes[1] & 0x40 ? "\r\n" : "\n";
    // bytes[0] / 11 (the rest of the type byte): the missing text, and a header.
    static const char* const kMissing[] = {"NaN", "NA", "#N/A", "missing", "-", "%m", "n/a", "NULL"};
    const unsigned more = bytes[0] / 11;
    options.missing = kMissing[more % 8];
    if (bytes[1] & 0x20) options.missing = "";
    const bool header = more >= 8;
    const std::uint64_t cols = 1 + bytes[2] % 16;
    const unsigned threads = 1 + (bytes[2] >> 4) % 3;
    tarnsplit::write::Sizes tiny;
    tiny.piece = 1 + bytes[3];

    // Logical elements are bools: only 0 and 1 are valid bytes for them.
    std::vector<unsigned char> data(bytes + 4, bytes + size);
    if (type == ElementType::Logical) {
        for (unsigned char& b : data) b &= 1;
    }
    const std::uint64_t rows = data.size() / (sizeOf(type) * cols);
    // The writer reads the matrix column by column; the checks below read
    // it as the same bytes, element k at k * size.
    tarnsplit::write::Matrix matrix;
    matrix.data = data.data();
    matrix.type = type;
    matrix.rows = rows;
    matrix.cols = cols;

    TextOutput whole, pieces;
    if (tarnsplit::write::writeTable(matrix, options, whole, 1, nullptr) != tarnsplit::write::Status::Ok ||
        tarnsplit::write::writeTable(matrix, options, pieces, threads, nullptr, tiny) != tarnsplit::write::Status::Ok)
        std::abort();
    if (whole.text != pieces.text) fault("pieces and threads change the text", pieces.text);

    std::size_t at = 0;
    for (std::uint64_t r = 0; r < rows; ++r) {
        const std::size_t lineEnd = whole.text.find(options.lineEnd, at);
        if (lineEnd == std::string::npos) fault("a row without its line end", whole.text.substr(at));
        const std::string line = whole.text.substr(at, lineEnd - at);
        std::size_t from = 0;
        for (std::uint64_t c = 0; c < cols; ++c) {
            std::size_t to = line.find(options.delimiter, from);
            if (c + 1 == cols) {
                if (to != std::string::npos) fault("more fields than columns", line);
                to = line.size();
            } else if (to == std::string::npos) {
                fault("fewer fields than columns", line);
            }
            checkField(line.substr(from, to - from), data.data(), c * rows + r, c, cols, type, options);
            from = to + 1;
        }
        at = lineEnd + options.lineEnd.size();
    }
    if (at != whole.text.size()) fault("text after the last row", whole.text.substr(at));

    if (type == ElementType::Double && options.number.precision == tarnsplit::write::kShortest) {
        static const char* const kNames[] = {"x", "2019", "a,b", "say \"hi\"", "two\nlines", "#id", "NA", "",
                                             " pad", "y z", "sep=;", "1,5", "inf", "t\tu", "cr\rx", "%p"};
        std::vector<std::string> names;
        bool someName = false;
        for (std::uint64_t c = 0; c < cols; ++c) {
            names.push_back(kNames[(c * 7 + bytes[3]) % 16]);
            someName = someName || tarnsplit::write::readAs(names.back(), '.') != tarnsplit::table::FieldKind::Blank;
        }
        checkReadsBack(matrix, options, header && someName ? &names : nullptr);
    }
    return 0;
}
