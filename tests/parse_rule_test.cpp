// The number-list rule, case by case. Every expected row is also checked
// against the reference (strtok plus strtod), so the table and the reference
// vouch for each other.
#include "reference_row.h"
#include "row_of.h"
#include "rule_cases.h"

#include <gtest/gtest.h>

namespace {

class RuleTest : public testing::TestWithParam<RuleCase> {};

TEST_P(RuleTest, GivesTheRow) {
    const RuleCase& c = GetParam();
    const std::vector<double> row = rowOf(c.text);
    EXPECT_TRUE(reference::sameRow(row, c.row))
        << "got " << reference::describe(row) << ", want " << reference::describe(c.row);
    EXPECT_TRUE(reference::sameRow(reference::row(c.text), c.row))
        << "the reference gives " << reference::describe(reference::row(c.text));
}

INSTANTIATE_TEST_SUITE_P(Fields, RuleTest, testing::ValuesIn(kFieldCases));
INSTANTIATE_TEST_SUITE_P(Numbers, RuleTest, testing::ValuesIn(kNumberCases));

}  // namespace
