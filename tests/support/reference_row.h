// The row a text must give, computed the slow, obvious way: strtok_r over a
// copy, strtod in the "C" locale for each token. Hexadecimal forms, which
// strtod would read, stand for their decimal prefix "0".
#ifndef TARNSPLIT_TESTS_REFERENCE_ROW_H
#define TARNSPLIT_TESTS_REFERENCE_ROW_H

#include <string>
#include <string_view>
#include <vector>

namespace reference {

std::vector<double> row(std::string_view text);

// Bit-for-bit equal, NaNs too: their sign and payload are strtod's.
bool sameValue(double a, double b);
bool sameRow(const std::vector<double>& a, const std::vector<double>& b);

// A readable rendering of a row or a text for failure messages.
std::string describe(const std::vector<double>& row);
std::string printable(std::string_view text);

}  // namespace reference

#endif
