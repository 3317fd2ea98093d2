// File names as Windows takes them: UTF-8 made UTF-16, bad UTF-8 refused,
// and long full names put in the \\?\ form. Plain code, tested on Linux and
// under wine alike: wine opens long names that Windows refuses without the
// prefix, so only the conversion can show that the prefix is given.
#include "utf16_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf16Names, Utf8BecomesUtf16OrIsRefused) {
    struct Row {
        std::string utf8;
        bool ok;
        std::u16string utf16;
    };
    const std::vector<Row> rows = {
        {"C:\\data\\table.csv", true, u"C:\\data\\table.csv"},
        {"caf\xC3\xA9.csv", true, u"caf\u00E9.csv"},                  // two bytes
        {"\xE2\x82\xAC", true, u"\u20AC"},                            // three
        {"\xE6\x97\xA5\xE6\x9C\xAC", true, u"\u65E5\u672C"},          // two CJK letters
        {"\xF0\x9D\x84\x9E.txt", true, u"\U0001D11E.txt"},            // four: a surrogate pair
        {"\xF4\x8F\xBF\xBF", true, u"\U0010FFFF"},                    // the last code point
        {"", true, u""},
        {"a\x80" "b", false, u""},                                    // a stray continuation byte
        {"\xC3", false, u""},                                         // cut short
        {"\xE2\x82", false, u""},
        {"\xC3(", false, u""},                                        // no continuation
        {"\xC0\xAF", false, u""},                                     // overlong '/'
        {"\xE0\x80\xAF", false, u""},                                 // overlong, three bytes
        {"\xF0\x82\x82\xAC", false, u""},                             // overlong, four bytes
        {"\xED\xA0\x80", false, u""},                                 // a surrogate written as UTF-8
        {"\xF4\x90\x80\x80", false, u""},                             // past U+10FFFF
        {"\xF5\x80\x80\x80", false, u""},
        {"\xFF", false, u""},
        {std::string("a\0b", 3), false, u""},                         // a NUL ends no name
    };
    for (const Row& row : rows) {
        std::u16string out;
        EXPECT_EQ(platform::utf16FromUtf8(row.utf8, out), row.ok) << row.utf8;
        if (row.ok) {
            EXPECT_EQ(out, row.utf16) << row.utf8;
        }
    }
}

TEST(Utf16Names, LongFullNamesTakeTheExtendedForm) {
    const std::u16string longPart(platform::kLongNameFrom, u'x');
    struct Row {
        std::u16string full;
        std::u16string expected;
    };
    const std::vector<Row> rows = {
        {u"C:\\data\\table.csv", u"C:\\data\\table.csv"},  // short: as it is
        {u"C:\\" + longPart, u"\\\\?\\C:\\" + longPart},
        {u"d:\\" + longPart, u"\\\\?\\d:\\" + longPart},
        {u"\\\\server\\share\\" + longPart, u"\\\\?\\UNC\\server\\share\\" + longPart},
        {u"\\\\?\\C:\\" + longPart, u"\\\\?\\C:\\" + longPart},  // already so
        {u"\\\\.\\pipe\\" + longPart, u"\\\\.\\pipe\\" + longPart},  // a device's form stays
        {u"relative\\" + longPart, u"relative\\" + longPart},  // not full: never prefixed
    };
    for (const Row& row : rows) EXPECT_EQ(platform::extendedLengthForm(row.full), row.expected);
    // The bound itself: one unit shorter stays, the bound is prefixed.
    const std::u16string atBound = u"C:\\" + std::u16string(platform::kLongNameFrom - 3, u'y');
    EXPECT_EQ(platform::extendedLengthForm(atBound), u"\\\\?\\" + atBound);
    const std::u16string belowBound = atBound.substr(0, atBound.size() - 1);
    EXPECT_EQ(platform::extendedLengthForm(belowBound), belowBound);
}

}  // namespace
