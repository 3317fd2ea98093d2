// The legacy encodings on Windows, which has no iconv: MultiByteToWideChar
// from the encoding's code page to UTF-16, then WideCharToMultiByte to
// UTF-8.
//
// MultiByteToWideChar says no more than that a piece holds a byte it cannot
// decode, and cannot be told where a piece may end within a character, so
// pieces are cut after a line end: no code page of the table has a byte 0A
// within a character (the trail bytes of the multibyte ones are 30 and up),
// whereas other ASCII bytes, '\' and '|' among them, are trail bytes there.
// Where a piece fails, the bad byte is found character by character.
#ifndef TARNSPLIT_HOST_OCTAVE_CODE_PAGE_DECODER_WINDOWS_H
#define TARNSPLIT_HOST_OCTAVE_CODE_PAGE_DECODER_WINDOWS_H

#include "text_decoder.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace decoding {

class CodePageDecoder : public TextDecoder {
public:
    explicit CodePageDecoder(const Encoding& encoding) : codePage_(encoding.codePage) {}

    bool ready() const { return ::IsValidCodePage(codePage_) != 0; }

    Step decode(const char* in, std::size_t n, bool last, std::string& out) override {
        Step step;
        std::size_t end = n;
        if (!last) {
            while (end > 0 && in[end - 1] != '\n') --end;
            if (end == 0) return step;  // no line end yet: all of it comes again, with more
        }
        // In parts that the calls' int counts hold, each ending after a
        // line end but for the last.
        std::size_t at = 0;
        while (at < end) {
            std::size_t part = end - at;
            if (part > kMostAtOnce) {
                part = kMostAtOnce;
                while (part > 0 && in[at + part - 1] != '\n') --part;
                if (part == 0) {  // a line longer than a part: no safe cut
                    step.used = at;
                    step.invalid = true;
                    return step;
                }
            }
            if (!append(in + at, part, out)) {
                // The characters before the bad byte are the text's too:
                // the caller counts its lines to say where the byte is.
                const std::size_t bad = firstBad(in + at, part);
                if (bad > 0) append(in + at, bad, out);
                step.used = at + bad;
                step.invalid = true;
                return step;
            }
            at += part;
        }
        step.used = end;
        return step;
    }

private:
    static constexpr std::size_t kMostAtOnce = std::size_t{1} << 28;

    // Bytes that decode whole onto out: whether they did.
    bool append(const char* in, std::size_t n, std::string& out) {
        const int bytes = static_cast<int>(n);
        const int units = ::MultiByteToWideChar(codePage_, MB_ERR_INVALID_CHARS, in, bytes, nullptr, 0);
        if (units <= 0) return false;
        wide_.resize(static_cast<std::size_t>(units));
        if (::MultiByteToWideChar(codePage_, MB_ERR_INVALID_CHARS, in, bytes, wide_.data(), units) != units)
            return false;
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide_.data(), units, nullptr, 0, nullptr, nullptr);
        if (size <= 0) return false;
        const std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(size));
        return ::WideCharToMultiByte(CP_UTF8, 0, wide_.data(), units, &out[start], size, nullptr, nullptr) == size;
    }

    // The offset of the first byte in [in, in + n) that starts no character:
    // each character is the fewest bytes (1 to 4) that decode.
    std::size_t firstBad(const char* in, std::size_t n) const {
        std::size_t at = 0;
        while (at < n) {
            std::size_t size = 1;
            while (size <= 4 && at + size <= n &&
                   ::MultiByteToWideChar(codePage_, MB_ERR_INVALID_CHARS, in + at, static_cast<int>(size), nullptr, 0) <= 0)
                ++size;
            if (size > 4 || at + size > n) return at;
            at += size;
        }
        return n;
    }

    UINT codePage_;
    std::vector<wchar_t> wide_;
};

}  // namespace decoding

#endif
