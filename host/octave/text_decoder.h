// Bytes of a file in some encoding to UTF-8, a piece at a time: what a
// decoder does, and the one for the UTF-16 and UTF-32 forms, written here
// so that they decode alike on every system (Windows' converter knows no
// big-endian UTF-16 or UTF-32).
#ifndef TARNSPLIT_HOST_OCTAVE_TEXT_DECODER_H
#define TARNSPLIT_HOST_OCTAVE_TEXT_DECODER_H

#include "encoding_names.h"
#include "utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace decoding {

// What one piece's decoding did.
struct Step {
    // Bytes of the piece decoded. Fewer than all where the piece ends
    // within a character and more follows (the caller gives them again,
    // with the next piece), or where a byte starts no character.
    std::size_t used = 0;
    // The byte at used starts no character of the encoding (or, in the
    // last piece, a character cut by the file's end).
    bool invalid = false;
};

class TextDecoder {
public:
    virtual ~TextDecoder() = default;
    // Decodes bytes [in, in + n) onto the end of out as UTF-8. last: no
    // bytes follow these.
    virtual Step decode(const char* in, std::size_t n, bool last, std::string& out) = 0;
};

// UTF-16 or UTF-32 of one byte order. A lone surrogate, or a UTF-32 unit
// past U+10FFFF or within the surrogates, is no character.
class UnicodeDecoder : public TextDecoder {
public:
    // width: 2 or 4 bytes a unit.
    UnicodeDecoder(unsigned width, bool bigEndian) : width_(width), bigEndian_(bigEndian) {}

    Step decode(const char* in, std::size_t n, bool last, std::string& out) override {
        const std::size_t start = out.size();
        // A UTF-16 unit (2 bytes) makes at most 3 bytes of UTF-8 and a pair
        // 4; a UTF-32 unit (4) at most 4.
        out.resize(start + n / 2 * 3 + 4);
        char* to = &out[start];
        const auto* bytes = reinterpret_cast<const unsigned char*>(in);
        Step step;
        std::size_t i = 0;
        while (i + width_ <= n) {
            std::uint32_t c = unit(bytes + i);
            std::size_t size = width_;
            if (width_ == 2 && c >= 0xD800 && c < 0xE000) {
                if (c >= 0xDC00) {
                    step.invalid = true;
                    break;
                }
                if (i + 4 > n) break;  // the pair's second half in the next piece
                const std::uint32_t low = unit(bytes + i + 2);
                if (low < 0xDC00 || low >= 0xE000) {
                    step.invalid = true;
                    break;
                }
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                size = 4;
            } else if (width_ == 4 && (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))) {
                step.invalid = true;
                break;
            }
            to += tarnsplit::text::putUtf8(c, to);
            i += size;
        }
        out.resize(static_cast<std::size_t>(to - out.data()));
        step.used = i;
        if (i < n && last) step.invalid = true;
        return step;
    }

private:
    std::uint32_t unit(const unsigned char* p) const {
        if (width_ == 2) return bigEndian_ ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
        return bigEndian_ ? (std::uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3])
                          : (std::uint32_t{p[3]} << 24 | p[2] << 16 | p[1] << 8 | p[0]);
    }

    unsigned width_;
    bool bigEndian_;
};

// How a file is read, from its first bytes and the encoding named (nullptr:
// none named).
struct Reading {
    Form form = Form::Utf8;  // Utf8: as its bytes stand, no decoding
    std::size_t mark = 0;    // the byte order mark's bytes, skipped
};

// The bytes that readingOf looks at: enough units for unmarkedUnicode to
// tell UTF-16 and UTF-32 from a text that merely holds a zero byte.
constexpr std::size_t kSniffBytes = 512;

// UTF-16 or UTF-32 without a mark, in a file named in no encoding, shows
// in the zero bytes that the ASCII characters of a table (its digits,
// delimiters and line ends) leave in each unit at the same place: half the
// units or more so, and none in the other byte order (for UTF-16, whose
// letters past U+00FF may look the other way, under half as many). UTF-8 and the
// legacy encodings put no zero byte in a text. Utf8 where it is neither.
inline Form unmarkedUnicode(const unsigned char* first, std::size_t n) {
    n = n < kSniffBytes ? n : kSniffBytes;
    std::size_t units = n / 4, le = 0, be = 0;
    bool fits = units >= 2;  // UTF-32: a top byte of 0, a code point to U+10FFFF
    for (std::size_t i = 0; fits && i < units; ++i) {
        const unsigned char* u = first + 4 * i;
        const bool asciiLE = u[0] != 0 && u[1] == 0 && u[2] == 0 && u[3] == 0;
        const bool asciiBE = u[0] == 0 && u[1] == 0 && u[2] == 0 && u[3] != 0;
        le += asciiLE;
        be += asciiBE;
        fits = (u[3] == 0 && u[2] <= 0x10) || (u[0] == 0 && u[1] <= 0x10);
    }
    if (fits && 2 * le >= units && be == 0) return Form::Utf32LE;
    if (fits && 2 * be >= units && le == 0) return Form::Utf32BE;
    units = n / 2;
    le = be = 0;
    for (std::size_t i = 0; i < units; ++i) {
        const unsigned char* u = first + 2 * i;
        if (u[0] == 0 && u[1] == 0) return Form::Utf8;  // a NUL character: no text of UTF-16
        le += u[1] == 0;
        be += u[0] == 0;
    }
    if (units >= 2 && 2 * le >= units && le > 2 * be) return Form::Utf16LE;
    if (units >= 2 && 2 * be >= units && be > 2 * le) return Form::Utf16BE;
    return Form::Utf8;
}

// A byte order mark of UTF-32 or UTF-16 decides the byte order: of a file
// named in either form, and of one named in no encoding (a spreadsheet's
// "Unicode text" export). A mark is never a character of the text. Without
// a mark, UTF-16 and UTF-32 take the byte order of the first character,
// which a table starts with an ASCII one; a file named in no encoding is
// UTF-16 or UTF-32 where its zero bytes say so (unmarkedUnicode).
// first, n: the file's first bytes, up to kSniffBytes.
inline Reading readingOf(const Encoding* named, const unsigned char* first, std::size_t n) {
    const Form form = named != nullptr ? named->form : Form::Utf8;
    if (form == Form::CodePage) return {form, 0};
    const bool sixteen = form == Form::Utf16 || form == Form::Utf16LE || form == Form::Utf16BE;
    const bool thirtyTwo = form == Form::Utf32 || form == Form::Utf32LE || form == Form::Utf32BE;
    const bool mark32le = n >= 4 && first[0] == 0xFF && first[1] == 0xFE && first[2] == 0 && first[3] == 0;
    const bool mark32be = n >= 4 && first[0] == 0 && first[1] == 0 && first[2] == 0xFE && first[3] == 0xFF;
    const bool mark16le = n >= 2 && first[0] == 0xFF && first[1] == 0xFE;
    const bool mark16be = n >= 2 && first[0] == 0xFE && first[1] == 0xFF;
    if (!sixteen) {
        if (mark32le) return {Form::Utf32LE, 4};
        if (mark32be) return {Form::Utf32BE, 4};
    }
    if (!thirtyTwo) {
        if (mark16le) return {Form::Utf16LE, 2};
        if (mark16be) return {Form::Utf16BE, 2};
    }
    if (form == Form::Utf16) return {n >= 2 && first[0] == 0 && first[1] != 0 ? Form::Utf16BE : Form::Utf16LE, 0};
    if (form == Form::Utf32) return {n >= 1 && first[0] == 0 ? Form::Utf32BE : Form::Utf32LE, 0};
    if (named == nullptr) return {unmarkedUnicode(first, n), 0};
    return {form, 0};
}

// The name of a form of Unicode, for messages.
inline const char* formName(Form form) {
    switch (form) {
        case Form::Utf16LE: return "UTF-16LE";
        case Form::Utf16BE: return "UTF-16BE";
        case Form::Utf32LE: return "UTF-32LE";
        case Form::Utf32BE: return "UTF-32BE";
        default: return "UTF-8";
    }
}

}  // namespace decoding

#endif
