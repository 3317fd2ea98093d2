#include "row_of.h"

#include "guard_poison.h"
#include "number_list.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// read(buffer, length, makeRow) runs the rule on the buffer, having
// makeRow(count) give it the row.
template <typename Read>
std::vector<double> guardedRow(std::string_view text, Read read) {
    constexpr std::size_t kGuards = 4;
    constexpr double kGuard = -12345.678;

    // Exactly text.size() + 1 bytes, the last one zero, so that a sanitizer
    // sees a read past the end; a std::string may hold more.
    std::vector<char> buffer(text.size() + 1, '\0');
    std::copy(text.begin(), text.end(), buffer.begin());
    std::vector<double> row;
    std::size_t count = 0;
    read(buffer.data(), text.size(), [&](std::size_t n) {
        count = n;
        row.assign(count + kGuards, kGuard);
        std::fill_n(row.begin(), count, 0.0);
        testhost::forbidAccess(row.data() + count, kGuards * sizeof(double));
        return row.data();
    });
    testhost::allowAccess(row.data() + count, kGuards * sizeof(double));

    for (std::size_t i = count; i < row.size(); ++i)
        EXPECT_EQ(row[i], kGuard) << "parsing wrote past the counted row, at element " << i;
    row.resize(count);
    return row;
}

}  // namespace

std::vector<double> rowOf(std::string_view text, unsigned threads, std::size_t minPieceBytes) {
    return guardedRow(text, [&](char* buffer, std::size_t length, auto makeRow) {
        tarnsplit::list::readListValues(buffer, length, makeRow, threads, minPieceBytes);
    });
}

std::vector<double> rowOf(std::string_view text, ParseFunction parse) {
    return guardedRow(text, [&](char* buffer, std::size_t length, auto makeRow) {
        double* const row = makeRow(tarnsplit::list::countListValues(buffer, length));
        parse(buffer, length, row);
    });
}
