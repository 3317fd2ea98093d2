// The typed values of an .ods cell's attributes, as the dense result holds
// them: a date (office:date-value, an ISO date or date-time) as the serial
// day number that serialToDatenum reads back to the exact datenum; a time
// (office:time-value, an ISO duration such as "PT12H30M15.5S") as days.
#ifndef TARNSPLIT_PARSE_SHEET_ODS_VALUES_H
#define TARNSPLIT_PARSE_SHEET_ODS_VALUES_H

#include <string_view>

namespace tarnsplit::sheet {

// The datenum of the day an .ods counts its serial numbers from when the
// document names none (table:null-date): 1899-12-30.
constexpr double kOdsNullDate = 693960;

// An ISO date or date-time ("2024-01-02", "2024-01-02T12:30:15.5") as
// Octave's datenum; false for anything else or a moment outside years
// 0-9999.
bool isoDatenum(std::string_view text, double& datenum);

// The serial day number whose serialToDatenum is `datenum`. In the 1900
// system days before 1900-03-01 are counted with the phantom 1900-02-29,
// as that system counts them. Exact where a double can be; the nearest
// otherwise (fractions of days far before 1900).
double serialOfDatenum(double datenum, bool date1904 = false);

// An ISO duration "[-]P[nD][T[nH][nM][n[.f]S]]" as days: the seconds
// correctly rounded, then divided by 86400. Years and months (no fixed
// length) and anything malformed: false.
bool odsDurationDays(std::string_view text, double& days);

}  // namespace tarnsplit::sheet

#endif
