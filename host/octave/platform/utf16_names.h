// File names as Windows takes them, made from the UTF-8 names Octave
// passes: UTF-16, and past the old 260-character limit the \\?\ form,
// which the wide calls take up to 32767 characters.
//
// Plain code, no system call, so that the same unit test runs on Linux and
// under wine: wine accepts long names that Windows refuses without the
// prefix, so only the conversion itself can show that the prefix is there.
#ifndef TARNSPLIT_HOST_OCTAVE_PLATFORM_UTF16_NAMES_H
#define TARNSPLIT_HOST_OCTAVE_PLATFORM_UTF16_NAMES_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// utf8 as UTF-16, or false where it is no UTF-8 (a stray or missing
// continuation byte, an overlong form, a surrogate, past U+10FFFF, a NUL):
// such a name names no file, and is refused rather than guessed at.
inline bool utf16FromUtf8(const std::string& utf8, std::u16string& out) {
    out.clear();
    out.reserve(utf8.size());
    const std::size_t n = utf8.size();
    for (std::size_t k = 0; k < n;) {
        const unsigned char lead = static_cast<unsigned char>(utf8[k]);
        std::uint32_t code;
        std::size_t length;
        if (lead == 0) return false;
        if (lead < 0x80) {
            out.push_back(static_cast<char16_t>(lead));
            ++k;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            code = lead & 0x1F;
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            code = lead & 0x0F;
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            code = lead & 0x07;
            length = 4;
        } else {
            return false;  // a continuation byte, or a lead no character has
        }
        if (n - k < length) return false;
        for (std::size_t j = 1; j < length; ++j) {
            const unsigned char next = static_cast<unsigned char>(utf8[k + j]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        k += length;
    }
    return true;
}

// Names from this length on are given in the \\?\ form. CreateFileW's limit
// is 260 with the final NUL, a folder's 248 (room for an 8.3 name in it):
// the lower bound serves both.
constexpr std::size_t kLongNameFrom = 248;

// full, an absolute name as GetFullPathNameW makes it (backslashes, no "."
// or ".." left), in the form that passes the limit where it is that long:
// C:\a\b as \\?\C:\a\b, \\server\share\b as \\?\UNC\server\share\b. The
// prefix turns off the system's own clean-up of the name, so only a full
// name takes it. Shorter names, names already in a \\?\ or \\.\ form
// (devices, pipes) and names of no known form are left as they are.
inline std::u16string extendedLengthForm(const std::u16string& full) {
    if (full.size() < kLongNameFrom) return full;
    const auto starts = [&full](const char16_t* prefix) { return full.compare(0, std::char_traits<char16_t>::length(prefix), prefix) == 0; };
    if (starts(u"\\\\?\\") || starts(u"\\\\.\\")) return full;
    if (starts(u"\\\\")) return u"\\\\?\\UNC\\" + full.substr(2);
    const char16_t drive = full[0] | 0x20;
    if (drive >= u'a' && drive <= u'z' && full[1] == u':' && full[2] == u'\\') return u"\\\\?\\" + full;
    return full;
}

}  // namespace platform

#endif
