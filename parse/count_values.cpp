/*
 * Sizes a list as its commas plus one.
 */
#include "comma_count.h"
#include "number_list.h"

std::size_t countListValues(const char* text, std::size_t length) {
    // Empty text gives 1; "a,,b" gives 3.
    return 1 + tarnsplit::countCommas(text, length);
}
