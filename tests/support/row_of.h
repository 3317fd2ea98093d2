// Runs the number-list rule the way the module does (count, a zero-filled row
// of that size, parse) and returns the row. The row is followed by guard
// elements, and the helper fails the test if parsing writes to any of them.
// With threads > 1 the text is parsed in pieces of at least minPieceBytes.
#ifndef TARNSPLIT_TESTS_ROW_OF_H
#define TARNSPLIT_TESTS_ROW_OF_H

#include "number_list.h"

#include <string_view>
#include <vector>

std::vector<double> rowOf(std::string_view text, unsigned threads = 1, std::size_t minPieceBytes = tarnsplit::list::kMinPieceBytes);

// The same with `parse` in place of parseListValues: one walk through the
// tokens (list_walks.h), whatever the text.
using ParseFunction = void (*)(char* text, std::size_t length, double* row);
std::vector<double> rowOf(std::string_view text, ParseFunction parse);

#endif
