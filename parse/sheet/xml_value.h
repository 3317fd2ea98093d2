// Values as parts write them in text and attributes: surrounded by XML's
// white space, a number read whole by the engine's own conversion (the
// table rule's), so that "0.30000000000000004" is exactly that double.
#ifndef TARNSPLIT_PARSE_SHEET_XML_VALUE_H
#define TARNSPLIT_PARSE_SHEET_XML_VALUE_H

#include "read_number.h"

#include <string>
#include <string_view>

namespace tarnsplit::sheet {

inline bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

inline std::string_view trimmedXml(std::string_view s) {
    while (!s.empty() && isXmlSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isXmlSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The whole of s (white space around it aside) as one number.
inline bool wholeNumber(std::string_view s, double& value) {
    s = trimmedXml(s);
    if (s.empty()) return false;
    return number::readNumber(s.data(), s.data() + s.size(), value) == s.data() + s.size();
}

// Where s (white space around it aside) is an integer of 16 digits or more,
// which a double may round: its sign and digits, so that a reader of 64-bit
// integers gets them exactly; else empty.
inline void longIntegerDigits(std::string_view s, std::string& digits) {
    digits.clear();
    s = trimmedXml(s);
    const std::size_t sign = !s.empty() && s.front() == '-';
    if (s.size() - sign < 16) return;
    for (std::size_t i = sign; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return;
    digits.assign(s.data(), s.size());
}

}  // namespace tarnsplit::sheet

#endif
