// The decimal mark of a table's numbers, when the caller does not say: ','
// where the delimiter is not ',' and a sampled number uses ',' as a decimal
// mark beyond doubt (not "1,234", which may group thousands) and none uses
// '.'; with a thousands separator '.', ','; else '.'.
#ifndef TARNSPLIT_PARSE_TABLE_NUMBER_MARKS_H
#define TARNSPLIT_PARSE_TABLE_NUMBER_MARKS_H

#include "detect_sample.h"
#include "table.h"

#include <string>

namespace tarnsplit::table::detect {

// Whether a number's text uses c as its decimal mark: digits on at least
// one side of it, read whole as a number with it.
bool usesDecimal(const std::string& text, char c);

// Whether a number's one comma could as well group its thousands: 1 to 3
// digits before it, the first not 0, and exactly three after it, nothing
// more ("1,234", "-15,678"; not "0,500", "1,5" or "1,2345").
bool couldGroupThousands(const std::string& text);

// The decimal mark for the records split by options: the other of a
// thousands separator given as "," or ".", else as the fields say.
char findDecimal(const Samples& samples, const Options& options);

// Whether a number's text groups its thousands by points before a decimal
// comma, beyond doubt: 1 to 3 digits, the first not 0, then groups of
// three after points, then a comma and digits ("1.234,5", "-12.345.678,25";
// not "1.234", which may be a decimal point, nor "1.23,4").
bool groupsByPointsBeforeComma(const std::string& text);

// Whether the records split by options (delimiter not ',') write numbers
// as "1.234,5": a field so grouped, and no field that uses '.' otherwise
// than to group thousands ("3.14" says the point is the decimal mark).
bool pointsGroupThousands(const Samples& samples, const Options& options);

}  // namespace tarnsplit::table::detect

#endif
