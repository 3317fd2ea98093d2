// The bits of a NaN written with characters: "nan(123)", "NaN(0x7b)".
//
// The C library's strtod puts the characters between the parentheses, when
// they read whole as an unsigned integer (decimal, 0x hexadecimal or 0 octal,
// as strtoull reads them with base 0), into the NaN's mantissa below its
// quiet bit; other characters leave the plain quiet NaN. fast_float reads
// the form but keeps no payload, so the module sets it here, the same on
// every machine and C library.
#ifndef TARNSPLIT_PARSE_NAN_PAYLOAD_H
#define TARNSPLIT_PARSE_NAN_PAYLOAD_H

namespace tarnsplit::number {

// [chars, end) are the characters between the parentheses, each a letter, a
// digit or '_', as fast_float accepted them; value holds its quiet NaN and
// gets the payload, if the characters give one.
//
// Out of line and through a reference, as longNumberValue (long_number.h):
// the rare NaN costs the inner loop one byte test, and a double result
// would pass through the x87 unit on 32-bit x86.
void nanPayload(const char* chars, const char* end, double& value);

}  // namespace tarnsplit::number

#endif
