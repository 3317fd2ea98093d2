#include "number_list.h"

#include <algorithm>

std::size_t countListValues(const char* text, std::size_t length) {
    // A plain count over the whole range, zero bytes included: the compiler
    // turns it into a vector loop, which is what keeps this pass cheap.
    return 1 + static_cast<std::size_t>(std::count(text, text + length, ','));
}
