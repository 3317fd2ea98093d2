/*
 * Checks text as UTF-8 and escapes it for XML. For element content, a table picks out the few
 * bytes that may need changing, and the stretches between replacements are copied whole. Attribute
 * values take a simpler path that replaces markup character by character and writes no "_xHHHH_"
 * escapes.
 */
#include "text_escape.h"

#include <cstdint>

namespace tarnsplit::sheet {
namespace {

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Whether "_xHHHH_" starts at text[i].
bool escapeAt(std::string_view text, std::size_t i) {
    // The length test comes first, so the indexes after it stay inside text; i must not be past
    // the end, or the subtraction would wrap.
    return text.size() - i >= 7 && text[i] == '_' && text[i + 1] == 'x' && isHex(text[i + 2]) && isHex(text[i + 3]) &&
           isHex(text[i + 4]) && isHex(text[i + 5]) && text[i + 6] == '_';
}

// Writes the low 16 bits as four upper-case digits: a carriage return (13) becomes "_x000D_".
void appendEscape(unsigned unit, std::string& out) {
    static const char kHex[] = "0123456789ABCDEF";
    char e[7] = {'_', 'x', kHex[(unit >> 12) & 15], kHex[(unit >> 8) & 15], kHex[(unit >> 4) & 15], kHex[unit & 15], '_'};
    out.append(e, 7);
}

// The bytes that need a look: markup, controls, '_', and 0xEF, which
// starts U+FFFE and U+FFFF.
struct Special {
    bool table[256] = {};
    constexpr Special() {
        for (int c = 0; c < 0x20; ++c) table[c] = true;
        table[static_cast<unsigned char>('&')] = true;
        table[static_cast<unsigned char>('<')] = true;
        table[static_cast<unsigned char>('>')] = true;
        table[static_cast<unsigned char>('_')] = true;
        table[0xEF] = true;
    }
};
constexpr Special kSpecial;

}  // namespace

// units is set only on success. A two-byte "é" counts as one unit, a four-byte emoji as two, its
// surrogate pair.
bool utf8Units(std::string_view text, std::size_t& units) {
    std::size_t n = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            ++i;
            ++n;
            continue;
        }
        std::size_t len;
        std::uint32_t cp;
        // C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF, so they
        // are refused by the lead byte alone.
        if (b >= 0xC2 && b <= 0xDF) len = 2, cp = b & 0x1F;
        else if (b >= 0xE0 && b <= 0xEF) len = 3, cp = b & 0x0F;
        else if (b >= 0xF0 && b <= 0xF4) len = 4, cp = b & 0x07;
        else return false;
        if (size - i < len) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // The overlong and surrogate forms that a lead byte cannot reveal: E0 80 80 decodes to 0,
        // ED A0 80 to 0xD800.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        n += len == 4 ? 2 : 1;
        i += len;
    }
    units = n;
    return true;
}

// For "a<b", the stop at index 1 copies "a", adds "&lt;" and moves plain to 2; the append after
// the loop brings "b".
void appendElementText(std::string_view text, std::string& out) {
    std::size_t plain = 0;  // the start of bytes not yet appended
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!kSpecial.table[c]) continue;
        const char* with = nullptr;
        std::size_t skip = 1;
        unsigned unit = 0x10000;  // none
        switch (c) {
            case '&': with = "&amp;"; break;
            case '<': with = "&lt;"; break;
            case '>': with = "&gt;"; break;
            // Both are in the table as controls, but XML holds them as they are; continue leaves
            // them in the pending stretch.
            case '\t':
            case '\n': continue;
            case '_':
                // Only the opening "_" is replaced: "_x0041_" becomes "_x005F_x0041_", which
                // decodes to the original text.
                if (!escapeAt(text, i)) continue;
                unit = '_';
                break;
            case 0xEF:
                // EF BF BE and EF BF BF: U+FFFE and U+FFFF.
                if (text.size() - i < 3 || static_cast<unsigned char>(text[i + 1]) != 0xBF ||
                    (static_cast<unsigned char>(text[i + 2]) & 0xFE) != 0xBE)
                    continue;
                unit = static_cast<unsigned char>(text[i + 2]) == 0xBE ? 0xFFFE : 0xFFFF;
                skip = 3;
                break;
            default:
                unit = c;  // a control, CR included
                break;
        }
        out.append(text.data() + plain, i - plain);
        if (with) out += with;
        else appendEscape(unit, out);
        // The loop adds the last step itself, so i stops on the final byte replaced.
        i += skip - 1;
        plain = i + 1;
    }
    out.append(text.data() + plain, text.size() - plain);
}

bool blankAtEnd(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return !text.empty() && (blank(text.front()) || blank(text.back()));
}

void appendAttributeText(std::string_view text, std::string& out) {
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
}

}  // namespace tarnsplit::sheet
