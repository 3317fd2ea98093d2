#include "table_of.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

std::int64_t MemorySource::read(std::uint64_t offset, char* buffer, std::size_t n) {
    if (offset >= bytes_.size()) return 0;
    const std::size_t count = std::min({n, most_, static_cast<std::size_t>(bytes_.size() - offset)});
    std::memcpy(buffer, bytes_.data() + offset, count);
    return static_cast<std::int64_t>(count);
}

tarnsplit::table::ColumnMap allColumns(const tarnsplit::table::Scan& scan) {
    tarnsplit::table::ColumnMap map;
    std::uint64_t bad;
    mapColumns(tarnsplit::table::Options(), scan, map, bad);
    return map;
}

// Whether the texts kept on the number pass are a column's fields that are
// NaN and not empty (every one of them: a date that is text too), as the
// text pass read them, and the count of the others that are not empty, its
// numbers, is right. values: the column's, row after row.
bool keptAsRead(const tarnsplit::table::FieldTexts& kept, const std::vector<std::string>& texts,
                const std::vector<double>& values) {
    std::vector<std::pair<std::uint64_t, std::string>> fields;  // the pieces' fields, one after another
    for (const tarnsplit::table::FieldTexts::Piece& piece : kept.pieces) {
        if (piece.rows.empty() || piece.rows.size() != piece.ends.size()) return false;
        std::uint64_t from = 0;
        for (std::size_t k = 0; k < piece.rows.size(); ++k) {
            fields.emplace_back(piece.rows[k], piece.bytes.substr(from, piece.ends[k] - from));
            from = piece.ends[k];
        }
    }
    std::uint64_t numbers = 0;
    std::size_t k = 0;
    for (std::size_t r = 0; r < texts.size(); ++r) {
        if (k < fields.size() && fields[k].first == r) {
            if (texts[r].empty() || fields[k++].second != texts[r]) return false;
        } else if (!texts[r].empty()) {
            if (std::isnan(values[r])) return false;
            ++numbers;
        }
    }
    return k == fields.size() && numbers == kept.numbers;
}

TableResult tableOf(const std::string& bytes, const tarnsplit::table::Options& options, unsigned threads,
                    const tarnsplit::table::Sizes& sizes) {
    using namespace tarnsplit::table;
    TableResult result;
    MemorySource source(bytes, sizes.window < 7 ? 1 : sizes.window / 7);  // short reads too
    const Scan scan = scanTable(source, options, threads, nullptr, sizes);
    result.status = scan.status;
    result.quoteLine = scan.quoteLine;
    result.refused = scan.refused;
    result.refusedLine = scan.refusedLine;
    result.names = scan.names;
    if (scan.status != Status::Ok) return result;
    ColumnMap map;
    std::uint64_t bad = 0;
    if (!mapColumns(options, scan, map, bad)) {
        result.status = Status::Changed;  // no table: the tests ask only for columns that exist
        return result;
    }
    result.rows = scan.rows;
    result.cols = map.cols;
    // Guard values around the matrix show a write outside it.
    constexpr double kGuard = -98765.4321;
    std::vector<double> matrix(scan.rows * map.cols + 2, kGuard);
    int error = 0;
    TextColumns textColumns;
    ColumnMarks dateColumns;
    std::vector<FieldTexts> kept;  // checked below against the pass that gives every field's text
    result.status = readTableAndTexts(source, options, scan, map, matrix.data() + 1, textColumns, &dateColumns, kept,
                                      threads, nullptr, error, sizes, &result.details);
    if (matrix.front() != kGuard || matrix.back() != kGuard) result.status = Status::ReadError;
    result.values.resize(scan.rows * map.cols);
    for (std::size_t r = 0; r < scan.rows; ++r)
        for (std::size_t c = 0; c < map.cols; ++c) result.values[r * map.cols + c] = matrix[1 + c * scan.rows + r];
    if (result.status != Status::Ok) return result;
    // The numbers read alone (the common path, where a number is converted
    // as it is met) are the numbers read with the texts, bit for bit, and
    // so are the text and date columns found.
    {
        std::vector<double> alone(scan.rows * map.cols);
        TextColumns aloneText;
        ColumnMarks aloneDates;
        NumberDetails details;
        if (readTable(source, options, scan, map, alone.data(), &aloneText, &aloneDates, threads, nullptr, error, sizes,
                      &details) != Status::Ok ||
            (!alone.empty() && std::memcmp(alone.data(), matrix.data() + 1, alone.size() * sizeof(double)) != 0) ||
            aloneText != textColumns || aloneDates != dateColumns) {
            result.status = Status::ReadError;
            return result;
        }
    }
    result.textColumns = textColumns;
    result.dateColumns = dateColumns;
    std::vector<ColumnTexts> texts;
    const TextColumns every(map.cols, 1);
    result.status = readTexts(source, options, scan, map, every, texts, threads, nullptr, error, sizes);
    result.texts.assign(map.cols, {});
    for (std::size_t c = 0; c < map.cols && result.status == Status::Ok; ++c) {
        if (texts[c].ends.size() != scan.rows) result.status = Status::ReadError;
        std::vector<std::string> column;
        std::uint64_t from = 0;
        for (std::uint64_t end : texts[c].ends) {
            column.push_back(texts[c].bytes.substr(from, end - from));
            from = end;
        }
        std::vector<double> values(scan.rows);
        for (std::size_t r = 0; r < scan.rows; ++r) values[r] = result.values[r * map.cols + c];
        if (!keptAsRead(kept[c], column, values)) result.status = Status::ReadError;
        if (textColumns[c]) result.texts[c] = std::move(column);
    }
    return result;
}
