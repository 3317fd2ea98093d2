// The encodings that tarnread's "Encoding" option names, each with what
// decodes it on each system: its name for iconv (Linux and macOS: names
// that glibc's iconv and libiconv both know) and its code page for
// MultiByteToWideChar (Windows).
//
// A fixed table rather than whatever the system's iconv knows, so that a
// call that reads a file on one system reads it on the others too. Where a
// name has a narrow form and a wider one that its files are in practice
// written in, the wider one decodes it: Shift_JIS as code page 932 (whose
// byte 5C is the backslash, where strict Shift_JIS has the yen sign), GBK
// as 936, Big5 as 950.
#ifndef TARNSPLIT_HOST_OCTAVE_ENCODING_NAMES_H
#define TARNSPLIT_HOST_OCTAVE_ENCODING_NAMES_H

#include <cctype>
#include <cstring>
#include <string>

namespace decoding {

// How the bytes are decoded: UTF-8 as it stands; the UTF-16 and UTF-32
// forms by decoding of their own (the same on every system); the rest by
// the system's converter.
enum class Form { Utf8, Utf16, Utf16LE, Utf16BE, Utf32, Utf32LE, Utf32BE, CodePage };

struct Encoding {
    const char* name;     // as messages and tarnread's used options give it
    const char* aliases;  // further names, each as key() makes it, after a blank
    Form form;
    const char* iconvName;  // CodePage only
    unsigned codePage;      // Windows' number for it
};

// clang-format off
inline const Encoding kEncodings[] = {
    // "system": the system's encoding as Octave names it, UTF-8 here as in
    // Octave's own file functions on Linux and macOS.
    {"UTF-8",        " utf8 system usascii ascii cp65001", Form::Utf8,    nullptr, 65001},
    // Without a byte order mark, the byte order of the first character
    // (a table's first character is almost always ASCII).
    {"UTF-16",       " utf16 ucs2 unicode",                Form::Utf16,   nullptr, 1200},
    {"UTF-16LE",     " utf16le ucs2le",                    Form::Utf16LE, nullptr, 1200},
    {"UTF-16BE",     " utf16be ucs2be",                    Form::Utf16BE, nullptr, 1201},
    {"UTF-32",       " utf32 ucs4",                        Form::Utf32,   nullptr, 12000},
    {"UTF-32LE",     " utf32le",                           Form::Utf32LE, nullptr, 12000},
    {"UTF-32BE",     " utf32be",                           Form::Utf32BE, nullptr, 12001},
    {"ISO-8859-1",   " iso88591 latin1 l1",                Form::CodePage, "ISO-8859-1",  28591},
    {"ISO-8859-2",   " iso88592 latin2 l2",                Form::CodePage, "ISO-8859-2",  28592},
    {"ISO-8859-3",   " iso88593 latin3 l3",                Form::CodePage, "ISO-8859-3",  28593},
    {"ISO-8859-4",   " iso88594 latin4 l4",                Form::CodePage, "ISO-8859-4",  28594},
    {"ISO-8859-5",   " iso88595 cyrillic",                 Form::CodePage, "ISO-8859-5",  28595},
    {"ISO-8859-6",   " iso88596 arabic",                   Form::CodePage, "ISO-8859-6",  28596},
    {"ISO-8859-7",   " iso88597 greek",                    Form::CodePage, "ISO-8859-7",  28597},
    {"ISO-8859-8",   " iso88598 hebrew",                   Form::CodePage, "ISO-8859-8",  28598},
    {"ISO-8859-9",   " iso88599 latin5 l5",                Form::CodePage, "ISO-8859-9",  28599},
    {"ISO-8859-13",  " iso885913 latin7 l7",               Form::CodePage, "ISO-8859-13", 28603},
    {"ISO-8859-15",  " iso885915 latin9 l9",               Form::CodePage, "ISO-8859-15", 28605},
    {"Windows-874",  " windows874 cp874",                  Form::CodePage, "CP874",  874},
    {"Windows-1250", " windows1250 cp1250",                Form::CodePage, "CP1250", 1250},
    {"Windows-1251", " windows1251 cp1251",                Form::CodePage, "CP1251", 1251},
    {"Windows-1252", " windows1252 cp1252",                Form::CodePage, "CP1252", 1252},
    {"Windows-1253", " windows1253 cp1253",                Form::CodePage, "CP1253", 1253},
    {"Windows-1254", " windows1254 cp1254",                Form::CodePage, "CP1254", 1254},
    {"Windows-1255", " windows1255 cp1255",                Form::CodePage, "CP1255", 1255},
    {"Windows-1256", " windows1256 cp1256",                Form::CodePage, "CP1256", 1256},
    {"Windows-1257", " windows1257 cp1257",                Form::CodePage, "CP1257", 1257},
    {"Windows-1258", " windows1258 cp1258",                Form::CodePage, "CP1258", 1258},
    {"KOI8-R",       " koi8r",                             Form::CodePage, "KOI8-R", 20866},
    {"KOI8-U",       " koi8u",                             Form::CodePage, "KOI8-U", 21866},
    {"Shift_JIS",    " shiftjis sjis cp932 windows31j mskanji", Form::CodePage, "CP932", 932},
    {"EUC-JP",       " eucjp",                             Form::CodePage, "EUC-JP", 20932},
    // GB2312's files (EUC-CN) are GBK's too.
    {"GBK",          " gbk cp936 gb2312 euccn",            Form::CodePage, "CP936", 936},
    {"GB18030",      " gb18030",                           Form::CodePage, "GB18030", 54936},
    {"Big5",         " big5 cp950",                        Form::CodePage, "CP950", 950},
    {"EUC-KR",       " euckr",                             Form::CodePage, "EUC-KR", 51949},
    {"CP949",        " cp949 uhc",                         Form::CodePage, "CP949", 949},
};
// clang-format on

// A name as the table's aliases hold it: lower case, without '-', '_',
// '.' and blanks ("Shift_JIS", "shift-jis" and "SHIFTJIS" are one).
inline std::string key(const std::string& name) {
    std::string k;
    for (char c : name)
        if (std::strchr("-_. ", c) == nullptr) k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

// The encoding a name names, or nullptr.
inline const Encoding* encodingNamed(const std::string& name) {
    const std::string k = " " + key(name);
    if (k.size() == 1) return nullptr;
    for (const Encoding& e : kEncodings) {
        const char* at = std::strstr(e.aliases, k.c_str());
        if (at != nullptr && (at[k.size()] == ' ' || at[k.size()] == '\0')) return &e;
    }
    return nullptr;
}

// The table's names, for a message: "UTF-8, UTF-16, ..., CP949".
inline std::string encodingNames() {
    std::string all;
    for (const Encoding& e : kEncodings) all += std::string(all.empty() ? "" : ", ") + e.name;
    return all;
}

}  // namespace decoding

#endif
