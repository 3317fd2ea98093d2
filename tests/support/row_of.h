// Runs the number-list rule the way the module does (count, a row of that
// size, parse) and returns the row. The text lies in a buffer of exactly its
// length, and the row holds a marker value, not zeros, before the parse: a
// read past the text's end, or an element left unwritten, shows. The row is
// followed by guard elements, and the helper fails the test if parsing
// writes to any of them. With threads > 1 the text is parsed in pieces of
// at least minPieceBytes.
#ifndef TARNSPLIT_TESTS_ROW_OF_H
#define TARNSPLIT_TESTS_ROW_OF_H

#include "number_list.h"

#include <string_view>
#include <vector>

std::vector<double> rowOf(std::string_view text, unsigned threads = 1, std::size_t minPieceBytes = tarnsplit::list::kMinPieceBytes);

// The same with one walk through the tokens (list_walks.h) in place of the
// rule's choice, on the text up to its first zero byte.
using WalkFunction = double* (*)(const char* first, const char* last, double* row);
std::vector<double> rowOf(std::string_view text, WalkFunction walk);

#endif
