#include "row_of.h"

#include "guard_poison.h"
#include "number_list.h"

#include <gtest/gtest.h>

#include <algorithm>

std::vector<double> rowOf(std::string_view text) {
    constexpr std::size_t kGuards = 4;
    constexpr double kGuard = -12345.678;

    // Exactly text.size() + 1 bytes, the last one zero, so that a sanitizer
    // sees a read past the end; a std::string may hold more.
    std::vector<char> buffer(text.size() + 1, '\0');
    std::copy(text.begin(), text.end(), buffer.begin());
    const std::size_t count = countListValues(buffer.data(), text.size());
    std::vector<double> row(count + kGuards, 0.0);
    for (std::size_t i = count; i < row.size(); ++i) row[i] = kGuard;

    testhost::forbidAccess(row.data() + count, kGuards * sizeof(double));
    parseListValues(buffer.data(), text.size(), row.data());
    testhost::allowAccess(row.data() + count, kGuards * sizeof(double));

    for (std::size_t i = count; i < row.size(); ++i)
        EXPECT_EQ(row[i], kGuard) << "parsing wrote past the counted row, at element " << i;
    row.resize(count);
    return row;
}
