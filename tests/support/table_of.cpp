#include "table_of.h"

#include <algorithm>
#include <cstring>

std::int64_t MemorySource::read(std::uint64_t offset, char* buffer, std::size_t n) {
    if (offset >= bytes_.size()) return 0;
    const std::size_t count = std::min({n, most_, static_cast<std::size_t>(bytes_.size() - offset)});
    std::memcpy(buffer, bytes_.data() + offset, count);
    return static_cast<std::int64_t>(count);
}

TableResult tableOf(const std::string& bytes, const tarnsplit::table::Options& options, unsigned threads,
                    const tarnsplit::table::Sizes& sizes) {
    using namespace tarnsplit::table;
    TableResult result;
    MemorySource source(bytes, sizes.window < 7 ? 1 : sizes.window / 7);  // short reads too
    const Scan scan = scanTable(source, options, threads, nullptr, sizes);
    result.status = scan.status;
    result.quoteLine = scan.quoteLine;
    result.names = scan.names;
    if (scan.status != Status::Ok) return result;
    result.rows = scan.rows;
    result.cols = scan.cols;
    // Guard values around the matrix show a write outside it.
    constexpr double kGuard = -98765.4321;
    std::vector<double> matrix(scan.rows * scan.cols + 2, kGuard);
    int error = 0;
    result.status = readTable(source, options, scan, matrix.data() + 1, threads, nullptr, error, sizes);
    if (matrix.front() != kGuard || matrix.back() != kGuard) result.status = Status::ReadError;
    result.values.resize(scan.rows * scan.cols);
    for (std::size_t r = 0; r < scan.rows; ++r)
        for (std::size_t c = 0; c < scan.cols; ++c) result.values[r * scan.cols + c] = matrix[1 + c * scan.rows + r];
    return result;
}
