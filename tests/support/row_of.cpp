#include "row_of.h"

#include "number_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

std::vector<double> rowOf(std::string_view text) {
    constexpr std::size_t kGuards = 4;
    constexpr double kGuard = -12345.678;

    std::string buffer(text);  // holds text.size() + 1 bytes, the last one zero
    const std::size_t count = countListValues(buffer.data(), text.size());
    std::vector<double> row(count + kGuards, 0.0);
    for (std::size_t i = count; i < row.size(); ++i) row[i] = kGuard;

    parseListValues(buffer.data(), text.size(), row.data());

    for (std::size_t i = count; i < row.size(); ++i)
        EXPECT_EQ(row[i], kGuard) << "parsing wrote past the counted row, at element " << i;
    row.resize(count);
    return row;
}
