/*
 * Sizes the row by counting separators, not tokens.
 */
#include "comma_count.h"
#include "number_list.h"

namespace tarnsplit::list {

std::size_t countListValues(const char* text, std::size_t length) {
    // "1,,2" gives 3, though it holds two tokens.
    return 1 + countCommas(text, length);
}

}  // namespace tarnsplit::list
