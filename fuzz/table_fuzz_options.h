// How the table fuzzer reads its input: three bytes of options, then the
// file.
//   byte 0: header lines (0-2), threads (1-3), dates read as datenums
//           (0x10), the record rules and a first row of 0-3 (0x20:
//           picked by byte 1 XOR byte 2, kept over detection), tiny windows and chunks (0x40),
//           EmptyValue -1 (0x80)
//   byte 1: the delimiter, among every byte the rule allows, the common
//           ones first (0: ',', 1: ';', 2: tab, 3: '|', 4: ' ' for runs of
//           blanks)
//   byte 2: decimal comma (0x01), comment "#" (0x02) or "//" (0x04), "-1"
//           among the missing texts (0x08), the columns {1, 0} where the
//           table has two (0x10), the options found by detection instead
//           of all the above (0x20), a thousands separator (0x40: ',' or
//           with a decimal comma '.'; with 0x80 too, ' ')
//   bytes 1 and 2: exponents by 'd' and 'D' too where their XOR is odd,
//           quoted values as text (Options::quotedText) where it has bit
//           0x02, numbers trimmed of text around them where it has 0x04
//           (all kept over detection)
// The seed writer makes its inputs with the same table.
#ifndef TARNSPLIT_FUZZ_TABLE_FUZZ_OPTIONS_H
#define TARNSPLIT_FUZZ_TABLE_FUZZ_OPTIONS_H

#include "table.h"

#include <string>

// Every byte the rule takes as the delimiter with one decimal mark or the
// other.
inline const std::string& fuzzDelimiters() {
    static const std::string delimiters = [] {
        std::string out = ",;\t| ";
        for (int b = 0; b < 256; ++b) {
            tarnsplit::table::Options options;
            options.delimiter = static_cast<char>(b);
            const bool point = tarnsplit::table::optionsValid(options);
            options.decimal = ',';
            if ((point || tarnsplit::table::optionsValid(options)) && out.find(options.delimiter) == std::string::npos)
                out += options.delimiter;
        }
        return out;
    }();
    return delimiters;
}

inline unsigned char fuzzDelimiterByte(char delimiter) {
    return static_cast<unsigned char>(fuzzDelimiters().find(delimiter));
}

enum FuzzRule : unsigned char {
    kFuzzDecimalComma = 0x01,
    kFuzzHashComments = 0x02,
    kFuzzSlashComments = 0x04,
    kFuzzMissingNumber = 0x08,
    kFuzzColumns = 0x10,
    kFuzzDetect = 0x20,
    kFuzzThousands = 0x40,
    kFuzzThousandsBlank = 0x80,
};

// Whether bytes 1 and 2 ask for Fortran's exponent letters.
inline bool fuzzFortranExponents(unsigned byte1, unsigned byte2) { return ((byte1 ^ byte2) & 1) != 0; }

// Whether bytes 1 and 2 ask for quoted values as text.
inline bool fuzzQuotedText(unsigned byte1, unsigned byte2) { return ((byte1 ^ byte2) & 2) != 0; }
// Whether bytes 1 and 2 ask for numbers trimmed of the text around them.
inline bool fuzzTrimNonNumeric(unsigned byte1, unsigned byte2) { return ((byte1 ^ byte2) & 4) != 0; }

#endif
