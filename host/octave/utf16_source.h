// A file written in UTF-16, as a spreadsheet's "Unicode text" export writes
// it (tab-separated, a byte order mark FF FE or FE FF first): decoded to
// UTF-8 in memory by the C library's iconv, and read from there. Read as
// it stands, every other byte would be a zero and no field a number.
#ifndef TARNSPLIT_HOST_OCTAVE_UTF16_SOURCE_H
#define TARNSPLIT_HOST_OCTAVE_UTF16_SOURCE_H

#include "table.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include <iconv.h>

class Utf16Source : public tarnsplit::table::Source {
public:
    // Whether the first bytes of a file are a UTF-16 byte order mark.
    static bool marks(const char* first, std::size_t n) {
        return n >= 2 && ((first[0] == '\xFF' && first[1] == '\xFE') || (first[0] == '\xFE' && first[1] == '\xFF'));
    }

    // Decodes all of source (mark first). False, with errno set (EILSEQ for
    // a byte sequence that is no UTF-16, EINVAL for a cut one), on failure.
    bool decode(tarnsplit::table::Source& source) {
        std::string raw(static_cast<std::size_t>(source.size()), '\0');
        const std::int64_t got = tarnsplit::table::readFully(source, 0, &raw[0], raw.size());
        if (got < 0) return false;
        raw.resize(static_cast<std::size_t>(got));
        // "UTF-16" reads the mark, takes its byte order and drops it.
        const iconv_t convert = ::iconv_open("UTF-8", "UTF-16");
        if (convert == reinterpret_cast<iconv_t>(-1)) return false;
        text_.assign(raw.size() / 2 * 3 + 16, '\0');  // a UTF-16 unit makes at most 3 bytes of UTF-8
        char* in = &raw[0];
        std::size_t inLeft = raw.size();
        char* out = &text_[0];
        std::size_t outLeft = text_.size();
        const std::size_t done = ::iconv(convert, &in, &inLeft, &out, &outLeft);
        const int reason = errno;
        ::iconv_close(convert);
        if (done == static_cast<std::size_t>(-1)) {
            errno = reason;
            return false;
        }
        text_.resize(text_.size() - outLeft);
        return true;
    }

    std::int64_t read(std::uint64_t offset, char* buffer, std::size_t n) override {
        if (offset >= text_.size()) return 0;
        const std::size_t have = text_.size() - static_cast<std::size_t>(offset);
        const std::size_t k = n < have ? n : have;
        std::memcpy(buffer, text_.data() + offset, k);
        return static_cast<std::int64_t>(k);
    }

    std::uint64_t size() override { return text_.size(); }

private:
    std::string text_;
};

#endif
