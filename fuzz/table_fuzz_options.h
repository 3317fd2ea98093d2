// How the table fuzzer reads its input: two bytes of options, then the file.
//   byte 0: header lines (0-2), threads (1-3), tiny windows and chunks
//           (0x40), EmptyValue -1 (0x80)
//   byte 1: the delimiter, among every byte the rule allows, the common
//           ones first (0: ',', 1: ';', 2: tab, 3: '|')
// The seed writer makes its inputs with the same table.
#ifndef TARNSPLIT_FUZZ_TABLE_FUZZ_OPTIONS_H
#define TARNSPLIT_FUZZ_TABLE_FUZZ_OPTIONS_H

#include <cstring>
#include <string>

// Every byte tarnread takes as the delimiter: all but the digits, '.', '+',
// '-', '"', space, CR and LF.
inline const std::string& fuzzDelimiters() {
    static const std::string delimiters = [] {
        static const char kRefused[] = "0123456789.+-\" \r\n";
        std::string out = ",;\t|";
        for (int b = 0; b < 256; ++b)
            if (std::memchr(kRefused, b, sizeof kRefused - 1) == nullptr && out.find(static_cast<char>(b)) == std::string::npos)
                out += static_cast<char>(b);
        return out;
    }();
    return delimiters;
}

inline unsigned char fuzzDelimiterByte(char delimiter) {
    return static_cast<unsigned char>(fuzzDelimiters().find(delimiter));
}

#endif
