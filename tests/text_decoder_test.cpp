// tarnread's decoding of a file in another encoding than UTF-8: the names
// the option takes, the byte order a mark (or the first character) gives,
// and the decoders through DecodedSource, with pieces so small that every
// character is cut somewhere, which must decode as the whole does and refuse
// a bad byte at the same offset.
#include "code_page_decoder.h"
#include "decoded_source.h"
#include "encoding_names.h"
#include "table_of.h"
#include "text_decoder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using decoding::Form;

TEST(EncodingNames, NamesAndAliasesFindTheirEncoding) {
    const struct {
        const char* given;
        const char* found;  // nullptr: not known
    } cases[] = {
        {"UTF-8", "UTF-8"},           {"utf8", "UTF-8"},           {"system", "UTF-8"},
        {"US-ASCII", "UTF-8"},        {"UTF-16", "UTF-16"},        {"utf_16le", "UTF-16LE"},
        {"UTF-16BE", "UTF-16BE"},     {"UTF-32", "UTF-32"},        {"utf-32be", "UTF-32BE"},
        {"latin1", "ISO-8859-1"},     {"ISO8859-15", "ISO-8859-15"}, {"cp1252", "Windows-1252"},
        {"WINDOWS-1251", "Windows-1251"}, {"Shift_JIS", "Shift_JIS"}, {"shift-jis", "Shift_JIS"},
        {"SJIS", "Shift_JIS"},        {"cp932", "Shift_JIS"},      {"euc-jp", "EUC-JP"},
        {"gb2312", "GBK"},            {"GB18030", "GB18030"},      {"big5", "Big5"},
        {"EUC-KR", "EUC-KR"},         {"uhc", "CP949"},            {"KOI8-R", "KOI8-R"},
        {"", nullptr},                {"-", nullptr},              {"no-such-code", nullptr},
        {"utf", nullptr},             {"cp125", nullptr},          {"8859-1", nullptr},
    };
    for (const auto& c : cases) {
        const decoding::Encoding* e = decoding::encodingNamed(c.given);
        if (c.found == nullptr) {
            EXPECT_EQ(e, nullptr) << c.given;
        } else {
            ASSERT_NE(e, nullptr) << c.given;
            EXPECT_STREQ(e->name, c.found) << c.given;
        }
    }
}

// Whether this system converts code pages at all: a static build run
// under an emulator finds no converters of its own machine to load.
bool systemConverts() {
    return decoding::decoderFor(Form::CodePage, decoding::encodingNamed("ISO-8859-1")) != nullptr;
}

// A code page that wine, unlike Windows, does not have (GB18030 and EUC-KR,
// in the wine this is tested with): Windows' decoder is tested on the
// others, and the module says "cannot decode" for these there.
bool missingUnderWine(const decoding::Encoding& e) {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const bool wine = ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    return wine && e.form == Form::CodePage && !IsValidCodePage(e.codePage);
#else
    (void)e;
    return false;
#endif
}

// Whether named is decoded here: UTF-16 and UTF-32 always (the module's own
// code), the code pages where the system converts any.
bool decodedHere(const char* named) {
    const decoding::Encoding* e = decoding::encodingNamed(named);
    return e != nullptr && (e->form != Form::CodePage || systemConverts()) && !missingUnderWine(*e);
}

// Every name of the table finds its own entry, and a system that converts
// code pages decodes every legacy one of them: a name that glibc's iconv
// does not know would fail here rather than in a user's call.
TEST(EncodingNames, EveryEntryIsFoundAndDecodes) {
    for (const decoding::Encoding& e : decoding::kEncodings) {
        EXPECT_EQ(decoding::encodingNamed(e.name), &e) << e.name;
        EXPECT_NE(e.codePage, 0u) << e.name;
    }
    if (!systemConverts()) GTEST_SKIP() << "no character converters on this system (a static build under an emulator)";
    for (const decoding::Encoding& e : decoding::kEncodings) {
        if (e.form == Form::CodePage && !missingUnderWine(e)) {
            EXPECT_NE(decoding::decoderFor(e.form, &e), nullptr) << e.name;
        }
    }
}

TEST(ReadingOf, MarkOrFirstCharacterGivesTheByteOrder) {
    const struct {
        const char* named;  // nullptr: none
        std::string first;
        Form form;
        std::size_t mark;
    } cases[] = {
        {nullptr, "a,b", Form::Utf8, 0},
        {nullptr, "\xEF\xBB\xBF" "a", Form::Utf8, 0},  // UTF-8's mark is the table rule's to skip
        {nullptr, std::string("\xFF\xFE" "a\0", 4), Form::Utf16LE, 2},
        {nullptr, std::string("\xFE\xFF\0a", 4), Form::Utf16BE, 2},
        {nullptr, std::string("\xFF\xFE\0\0", 4), Form::Utf32LE, 4},
        {nullptr, std::string("\0\0\xFE\xFF", 4), Form::Utf32BE, 4},
        {"UTF-8", std::string("\xFF\xFE" "a\0", 4), Form::Utf16LE, 2},
        {"UTF-16", std::string("a\0,\0", 4), Form::Utf16LE, 0},
        {"UTF-16", std::string("\0a\0,", 4), Form::Utf16BE, 0},
        {"UTF-16", std::string("\xFE\xFF\0a", 4), Form::Utf16BE, 2},
        {"UTF-16", "", Form::Utf16LE, 0},
        {"UTF-16LE", std::string("\xFE\xFF\0a", 4), Form::Utf16BE, 2},  // the mark decides
        {"UTF-16LE", std::string("\xFF\xFE\0\0", 4), Form::Utf16LE, 2},  // then a NUL, not UTF-32's mark
        {"UTF-16BE", "\0a", Form::Utf16BE, 0},
        {"UTF-32", std::string("a\0\0\0", 4), Form::Utf32LE, 0},
        {"UTF-32", std::string("\0\0\0a", 4), Form::Utf32BE, 0},
        {"UTF-32LE", std::string("\xFF\xFE" "a\0", 4), Form::Utf32LE, 0},  // no UTF-16 mark in UTF-32
        {"UTF-32BE", std::string("\xFF\xFE\0\0", 4), Form::Utf32LE, 4},
        {"Shift_JIS", std::string("\xFF\xFE" "a\0", 4), Form::CodePage, 0},
        // Named in no encoding and without a mark: by the zero bytes.
        {nullptr, std::string("a\0,\0b\0\n\0", 8), Form::Utf16LE, 0},
        {nullptr, std::string("\0a\0,\0b\0\n", 8), Form::Utf16BE, 0},
        {nullptr, std::string("\x0D\x54,\0\x24\x50\n\0" "1\0,\0" "2\0", 14), Form::Utf16LE, 0},  // CJK names
        {nullptr, std::string("\0\x01,\0" "1\0" "2\0", 8), Form::Utf16LE, 0},  // one unit past U+00FF
        {nullptr, std::string("a\0\0\0,\0\0\0" "1\0\0\0", 12), Form::Utf32LE, 0},
        {nullptr, std::string("\0\0\0a\0\0\0,\0\0\0" "1", 12), Form::Utf32BE, 0},
        {nullptr, "a,b\n1,2\n", Form::Utf8, 0},
        {nullptr, std::string("a\0\0,\0", 6), Form::Utf8, 0},     // a NUL character: no UTF-16
        {nullptr, std::string("a,b\n1,\0", 8), Form::Utf8, 0},     // a stray zero byte
        {nullptr, std::string("a\0", 2), Form::Utf8, 0},            // too little to tell
        {"UTF-8", std::string("a\0,\0b\0\n\0", 8), Form::Utf8, 0},  // named: as its bytes stand
    };
    for (const auto& c : cases) {
        const decoding::Encoding* named = c.named != nullptr ? decoding::encodingNamed(c.named) : nullptr;
        const decoding::Reading r =
            decoding::readingOf(named, reinterpret_cast<const unsigned char*>(c.first.data()), c.first.size());
        EXPECT_EQ(r.form, c.form) << (c.named ? c.named : "none") << " " << c.first.size();
        EXPECT_EQ(r.mark, c.mark) << (c.named ? c.named : "none");
    }
}

struct Decoded {
    bool ok;
    std::string text;
    DecodedSource::Failure failure;
};

// bytes decoded as named, in pieces of the given size, the source giving
// at most most bytes a read.
Decoded decode(const char* named, const std::string& bytes, std::size_t piece, std::size_t most = ~std::size_t{0}) {
    const decoding::Encoding* e = decoding::encodingNamed(named);
    const decoding::Reading r =
        decoding::readingOf(e, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    const auto decoder = decoding::decoderFor(r.form, e);
    if (!decoder) {
        ADD_FAILURE() << named << ": no decoder on this system";
        return Decoded{false, "", {}};
    }
    MemorySource file(bytes, most);
    DecodedSource source;
    Decoded d;
    d.ok = source.decode(file, r.mark, *decoder, d.failure, [] { return false; }, piece);
    d.text.resize(source.size());
    if (!d.text.empty()) tarnsplit::table::readFully(source, 0, &d.text[0], d.text.size());
    return d;
}

const std::size_t kPieces[] = {1, 2, 3, 5, 7, 64, DecodedSource::kPiece};

TEST(DecodedSource, EveryPieceSizeDecodesAsTheWhole) {
    const struct {
        const char* named;
        std::string bytes;
        std::string text;  // UTF-8
    } cases[] = {
        {"UTF-16LE", std::string("a\0,\0\xE9\0\n\0", 8), "a,\xC3\xA9\n"},
        {"UTF-16BE", std::string("\0" "1\x67\x71\0\n", 6), "1\xE6\x9D\xB1\n"},  // 東
        {"UTF-16LE", std::string("\x3D\xD8\x00\xDE|\0", 6), "\xF0\x9F\x98\x80|"},   // a pair: U+1F600
        {"UTF-16", std::string("\xFF\xFEx\0", 4), "x"},
        {"UTF-32BE", std::string("\0\0\0x\0\x01\xF6\x00", 8), "x\xF0\x9F\x98\x80"},
        {"UTF-32LE", std::string("\xFF\xFE\0\0\xAC\x20\0\0", 8), "\xE2\x82\xAC"},  // mark, then €
        {"Windows-1252", "\x80" "1,\xE9", "\xE2\x82\xAC" "1,\xC3\xA9"},
        {"ISO-8859-1", "caf\xE9\n", "caf\xC3\xA9\n"},
        {"Shift_JIS", "\x95\x5C\\2\n", "\xE8\xA1\xA8\\2\n"},  // 表: its second byte is '\'
        {"Shift_JIS", "a\\b", "a\\b"},  // 5C alone: the backslash, not the yen sign
        {"Big5", "\xA4\x7C|3", "\xE5\xBC\x8B|3"},            // 弋: its second byte is '|'
        {"GB18030", "\x81\x30\x81\x30,1", "\xC2\x80,1"},       // four bytes: U+0080
        {"EUC-JP", "\xC5\xEC,1", "\xE6\x9D\xB1,1"},            // 東
        {"EUC-KR", "\xBC\xAD", "\xEC\x84\x9C"},                 // 서
        {"UTF-16LE", "", ""},
    };
    for (const auto& c : cases) {
        if (!decodedHere(c.named)) continue;
        for (std::size_t piece : kPieces) {
            const Decoded d = decode(c.named, c.bytes, piece, 3);
            EXPECT_TRUE(d.ok) << c.named << " in pieces of " << piece << ", failed at " << d.failure.offset;
            EXPECT_EQ(d.text, c.text) << c.named << " in pieces of " << piece;
        }
    }
}

TEST(DecodedSource, RefusesABadByteAtItsOffsetAndLine) {
    const struct {
        const char* named;
        std::string bytes;
        std::uint64_t offset;
        std::uint64_t line;
    } cases[] = {
        {"Shift_JIS", "a,b\n1,\x81\n", 6, 2},                          // a lead byte, then a line end
        {"Shift_JIS", "a\n\n1\x81", 4, 3},                             // a lead byte cut by the end
        {"Big5", "\xFF\xFF", 0, 1},
        {"EUC-JP", "x\n\xC5", 2, 2},
        {"GB18030", "\x81\x30\x81", 0, 1},                             // four bytes cut at three
        {"UTF-16LE", std::string("a\0\n\0b", 5), 4, 2},               // half a unit at the end
        {"UTF-16LE", std::string("a\0\x00\xDC", 4), 2, 1},            // a low surrogate alone
        {"UTF-16BE", std::string("\0a\xD8\x00\0b", 6), 2, 1},         // a high one without its low
        {"UTF-16BE", std::string("\0a\xD8\x00", 4), 2, 1},            // a high one at the end
        {"UTF-16", std::string("\xFF\xFE" "a\0\x00\xD8", 6), 4, 1},   // counted with the mark
        {"UTF-32LE", std::string("a\0\0\0\0\0\x11\0", 8), 4, 1},      // past U+10FFFF
        {"UTF-32BE", std::string("\0\0\xD8\0", 4), 0, 1},             // a surrogate
        {"UTF-32BE", std::string("\0\0\0a\0\0", 6), 4, 1},
    };
    for (const auto& c : cases) {
        if (!decodedHere(c.named)) continue;
        for (std::size_t piece : kPieces) {
            const Decoded d = decode(c.named, c.bytes, piece);
            EXPECT_FALSE(d.ok) << c.named << " in pieces of " << piece;
            EXPECT_EQ(d.failure.kind, DecodedSource::Failure::Kind::Invalid) << c.named;
            EXPECT_EQ(d.failure.offset, c.offset) << c.named << " in pieces of " << piece;
            EXPECT_EQ(d.failure.line, c.line) << c.named << " in pieces of " << piece;
        }
    }
}

// A read error and a stop asked for end the decoding with their own kind.
TEST(DecodedSource, ReadErrorAndStop) {
    class FailingSource : public tarnsplit::table::Source {
    public:
        std::int64_t read(std::uint64_t offset, char* buffer, std::size_t n) override {
            if (offset >= 4) {
                errno = EIO;
                return -1;
            }
            const std::size_t k = n < 4 - offset ? n : static_cast<std::size_t>(4 - offset);
            for (std::size_t i = 0; i < k; ++i) buffer[i] = (offset + i) % 2 == 0 ? 'a' : '\0';
            return static_cast<std::int64_t>(k);
        }
        std::uint64_t size() override { return 100; }
    };
    FailingSource file;
    decoding::UnicodeDecoder decoder(2, false);
    DecodedSource source;
    DecodedSource::Failure failure;
    EXPECT_FALSE(source.decode(file, 0, decoder, failure, [] { return false; }, 2));
    EXPECT_EQ(failure.kind, DecodedSource::Failure::Kind::Read);
    EXPECT_EQ(failure.error, EIO);

    int asked = 0;
    DecodedSource::Failure stopped;
    EXPECT_FALSE(source.decode(file, 0, decoder, stopped, [&] { return ++asked == 2; }, 2));
    EXPECT_EQ(stopped.kind, DecodedSource::Failure::Kind::Interrupted);
    EXPECT_EQ(source.size(), 1u);  // the first piece's "a", before the stop
}

// A file that grows as fast as it is read is decoded to the size it had
// when decoding began (the change check then finds it changed), not forever.
TEST(DecodedSource, StopsAtTheSizeItBeganWith) {
    class EndlessSource : public tarnsplit::table::Source {
    public:
        std::int64_t read(std::uint64_t offset, char* buffer, std::size_t n) override {
            for (std::size_t i = 0; i < n; ++i) buffer[i] = (offset + i) % 2 == 0 ? 'a' : '\0';
            return static_cast<std::int64_t>(n);
        }
        std::uint64_t size() override { return grown += 6; }

    private:
        std::uint64_t grown = 4;
    };
    EndlessSource file;
    decoding::UnicodeDecoder decoder(2, false);
    DecodedSource source;
    DecodedSource::Failure failure;
    EXPECT_TRUE(source.decode(file, 0, decoder, failure, [] { return false; }, 4));
    EXPECT_EQ(source.size(), 5u);
}

}  // namespace
