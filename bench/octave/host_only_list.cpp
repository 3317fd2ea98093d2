// The host's own share of a call, for `make bench-octave`: linked in place of
// parse/ with the module's own mexFunction, it counts the commas (SSE2, a
// few milliseconds at 64 MB) so that the host creates the real row, and
// parses nothing. A call then costs what the host does - copying the text
// out of its array, allocating, creating and handing back the row - plus
// that count. Never shipped.
#include "comma_count.h"
#include "number_list.h"

std::size_t tarnsplit::list::countListValues(const char* text, std::size_t length) { return 1 + countCommas(text, length); }

void tarnsplit::list::parseListValuesInPieces(char*, std::size_t, double*, unsigned, std::size_t) {}
