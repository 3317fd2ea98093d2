// A Unicode scalar value as UTF-8: what the decoders of other encodings,
// XML's character references and a workbook's _xHHHH_ escapes all make.
#ifndef TARNSPLIT_PARSE_TEXT_UTF8_H
#define TARNSPLIT_PARSE_TEXT_UTF8_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarnsplit::text {

// c's UTF-8 at out: how many bytes (1 to 4). c is at most U+10FFFF; the
// callers refuse surrogates and larger values before.
inline std::size_t putUtf8(std::uint32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

inline void appendUtf8(std::uint32_t c, std::string& out) {
    char bytes[4];
    out.append(bytes, putUtf8(c, bytes));
}

}  // namespace tarnsplit::text

#endif
