// The legacy encodings (ISO-8859-x, Windows-125x, Shift_JIS, GBK, GB18030,
// Big5, EUC-JP, EUC-KR, ...) are decoded by the system's own converter: this
// header picks the side for the system, each of which defines
//
//   class CodePageDecoder : public decoding::TextDecoder {
//   public:
//       explicit CodePageDecoder(const decoding::Encoding& encoding);
//       bool ready() const;  // false: this system cannot decode it
//       Step decode(const char* in, std::size_t n, bool last, std::string& out) override;
//   };
//
// with the same answers: every byte of a character decoded, none of one cut
// at a piece's end (it comes again with the next), the offset of the first
// byte that starts no character.
#ifndef TARNSPLIT_HOST_OCTAVE_CODE_PAGE_DECODER_H
#define TARNSPLIT_HOST_OCTAVE_CODE_PAGE_DECODER_H

#include "text_decoder.h"

#include <memory>

#ifdef _WIN32
#include "code_page_decoder_windows.h"
#else
#include "code_page_decoder_iconv.h"
#endif

namespace decoding {

// The decoder of a form that needs one (not Utf8), or nullptr where the
// system cannot decode it.
inline std::unique_ptr<TextDecoder> decoderFor(Form form, const Encoding* named) {
    switch (form) {
        case Form::Utf16LE: return std::make_unique<UnicodeDecoder>(2, false);
        case Form::Utf16BE: return std::make_unique<UnicodeDecoder>(2, true);
        case Form::Utf32LE: return std::make_unique<UnicodeDecoder>(4, false);
        case Form::Utf32BE: return std::make_unique<UnicodeDecoder>(4, true);
        case Form::CodePage: {
            if (named == nullptr) return nullptr;
            auto decoder = std::make_unique<CodePageDecoder>(*named);
            if (!decoder->ready()) return nullptr;
            return decoder;
        }
        default: return nullptr;
    }
}

}  // namespace decoding

#endif
