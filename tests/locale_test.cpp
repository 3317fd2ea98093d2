// The decimal mark is '.' whatever the process's locale: a host running
// under a locale whose decimal mark is the comma must read the same values.
#include "row_of.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

#ifndef TARNSPLIT_COMMA_LOCALE
#error "TARNSPLIT_COMMA_LOCALE names a locale whose decimal mark is the comma"
#endif

TEST(Locale, DecimalMarkIsAlwaysThePoint) {
    ASSERT_NE(std::setlocale(LC_ALL, TARNSPLIT_COMMA_LOCALE), nullptr)
        << "cannot set " TARNSPLIT_COMMA_LOCALE "; create it with localedef";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(rowOf("1.5,2.25, 1e-1"), (std::vector<double>{1.5, 2.25, 0.1}));
    EXPECT_EQ(rowOf("1,5"), (std::vector<double>{1, 5}));
    std::setlocale(LC_ALL, "C");
}
