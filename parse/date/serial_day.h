// Spreadsheet serial day numbers and datenums (days from the year 0), one
// rule for every reader: a sheet's stored serials, and the serials a caller
// asks for in place of a text file's dates.
//
// The 1900 system counts 1900-01-01 as serial 1 and a 29 February 1900 that
// the calendar lacks (serial 60): from 1900-03-01 (serial 61) a serial is a
// datenum less 693960, before it one more less. Serial 60 itself reads as
// 1900-02-28 again. The 1904 system counts from 1904-01-01 as serial 0.
// Each is exact where a datenum of a real date is: subtracting a whole
// number of days from a double of that size leaves it representable.
#ifndef TARNSPLIT_PARSE_DATE_SERIAL_DAY_H
#define TARNSPLIT_PARSE_DATE_SERIAL_DAY_H

namespace tarnsplit::date {

// The datenum of the 1904 system's serial 0, 1904-01-01.
constexpr double kDatenum1904 = 695422;

inline double serialToDatenum(double serial, bool date1904) {
    if (date1904) return serial + kDatenum1904;
    return serial < 61 ? serial + 693961 - (serial >= 60 ? 1 : 0) : serial + 693960;
}

// The 1900 system's serial of a datenum.
inline double datenumToSerial(double datenum) {
    const double serial = datenum - 693960;
    return serial < 61 ? serial - 1 : serial;
}

// Its serial in a workbook's own system.
inline double datenumToSerial(double datenum, bool date1904) {
    return date1904 ? datenum - kDatenum1904 : datenumToSerial(datenum);
}

}  // namespace tarnsplit::date

#endif
