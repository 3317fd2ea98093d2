#include "row_of.h"

#include "guard_poison.h"
#include "number_list.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr std::size_t kGuards = 4;
constexpr double kGuard = -12345.678;

// read(text, length, makeRow) runs the rule on a copy of the text, having
// makeRow(count) give it the row.
template <typename Read>
std::vector<double> guardedRow(std::string_view text, Read read) {
    // The text, then guard bytes that the sanitizer is told nobody may read:
    // the rule gets no zero byte after the text, as from Octave's arrays.
    constexpr std::size_t kTextGuard = 32;
    std::vector<char> buffer(text.size() + kTextGuard, 'x');
    std::copy(text.begin(), text.end(), buffer.begin());
    testhost::forbidAccess(buffer.data() + text.size(), kTextGuard);

    std::vector<double> row;
    std::size_t count = 0;
    read(buffer.data(), text.size(), [&](std::size_t n) {
        count = n;
        row.assign(count + kGuards, kGuard);  // the marker in every element, guards included
        testhost::forbidAccess(row.data() + count, kGuards * sizeof(double));
        return row.data();
    });
    testhost::allowAccess(row.data() + count, kGuards * sizeof(double));
    testhost::allowAccess(buffer.data() + text.size(), kTextGuard);

    for (std::size_t i = count; i < row.size(); ++i)
        EXPECT_EQ(row[i], kGuard) << "parsing wrote past the counted row, at element " << i;
    row.resize(count);
    return row;
}

}  // namespace

std::vector<double> rowOf(std::string_view text, unsigned threads, std::size_t minPieceBytes) {
    return guardedRow(text, [&](const char* buffer, std::size_t length, auto makeRow) {
        tarnsplit::list::readListValues(buffer, length, makeRow, threads, minPieceBytes);
    });
}

std::vector<double> rowOf(std::string_view text, WalkFunction walk) {
    return guardedRow(text, [&](const char* buffer, std::size_t length, auto makeRow) {
        const std::size_t count = tarnsplit::list::countListValues(buffer, length);
        double* const row = makeRow(count);
        const std::size_t proper = std::min(length, std::string_view(buffer, length).find('\0'));
        std::fill(walk(buffer, buffer + proper, row), row + count, 0.0);
    });
}
