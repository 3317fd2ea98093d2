// The legacy encodings on Linux and macOS: iconv (glibc's; libiconv, which
// Octave links, on macOS), by the calls both have.
#ifndef TARNSPLIT_HOST_OCTAVE_CODE_PAGE_DECODER_ICONV_H
#define TARNSPLIT_HOST_OCTAVE_CODE_PAGE_DECODER_ICONV_H

#include "text_decoder.h"

#include <cerrno>
#include <cstddef>
#include <string>

#include <iconv.h>

namespace decoding {

class CodePageDecoder : public TextDecoder {
public:
    explicit CodePageDecoder(const Encoding& encoding) : convert_(::iconv_open("UTF-8", encoding.iconvName)) {}
    ~CodePageDecoder() override {
        if (ready()) ::iconv_close(convert_);
    }
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    bool ready() const { return convert_ != reinterpret_cast<iconv_t>(-1); }

    Step decode(const char* in, std::size_t n, bool last, std::string& out) override {
        char* from = const_cast<char*>(in);  // iconv takes char**, and only reads there
        std::size_t left = n;
        Step step;
        while (left > 0) {
            // Into a buffer of its own, then onto out: out need not be
            // sized for the worst case (3 bytes of UTF-8 a byte).
            char* to = buffer_;
            std::size_t room = sizeof buffer_;
            const std::size_t done = ::iconv(convert_, &from, &left, &to, &room);
            const int reason = errno;
            out.append(buffer_, static_cast<std::size_t>(to - buffer_));
            if (done != static_cast<std::size_t>(-1) || reason == E2BIG) continue;
            // EINVAL: a character cut at the piece's end; EILSEQ: a byte
            // that starts none.
            step.invalid = reason != EINVAL || last;
            break;
        }
        step.used = n - left;
        return step;
    }

private:
    iconv_t convert_;
    char buffer_[1 << 16];
};

}  // namespace decoding

#endif
