/*
 * Turns the XML of string items into plain UTF-8 text. readSharedStrings finds each item and hands
 * the same reader to readRichText, which consumes tokens through the item's end tag, so the outer
 * loop resumes just behind it. Both readers return a Status when memory runs out, while
 * decodeEscapes called alone lets the exception through.
 */
#include "rich_text.h"

#include "utf8.h"

#include <new>

namespace tarnsplit::sheet {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The unit of an escape "_xHHHH_" at text[i], or -1.
long escapeAt(const std::string& text, std::size_t i) {
    // i must not exceed the text's size, or the subtraction would wrap round and let the reads run
    // past the end; decodeEscapes tests i before looking for a second unit for this reason.
    if (text.size() - i < 7 || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_') return -1;
    long unit = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
        const int d = hexValue(text[k]);
        if (d < 0) return -1;
        unit = unit * 16 + d;
    }
    return unit;
}

}  // namespace

void decodeEscapes(std::string& text) {
    const std::size_t first = text.find("_x");
    if (first == std::string::npos) return;
    std::string out(text, 0, first);
    // A single pass that never looks at its own output: "_x005F_x000D_" gives an underscore for
    // its first seven characters, then "x000D_" as it stands, so the result is the literal
    // "_x000D_" and not a CR.
    for (std::size_t i = first; i < text.size();) {
        long unit = escapeAt(text, i);
        if (unit < 0) {
            out += text[i++];
            continue;
        }
        i += 7;
        unsigned long cp = static_cast<unsigned long>(unit);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            const long low = i < text.size() ? escapeAt(text, i) : -1;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // For "_xD83D__xDE00_": 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, one character
                // from two escapes.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<unsigned long>(low) - 0xDC00);
                i += 7;
            } else {
                // Whatever follows has not been consumed, so the next round decodes it on its own.
                cp = 0xFFFD;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // a lone low surrogate: no character
        }
        text::appendUtf8(static_cast<std::uint32_t>(cp), out);
    }
    text.swap(out);
}

Status readRichText(XmlReader& xml, std::string_view element, std::string& text) {
    text.clear();
    int depth = 0;       // below the element
    int phonetic = 0;    // inside <rPh>: a reading, not the text
    bool inT = false;
    try {
        for (;;) {
            XmlToken t;
            if (const Status s = xml.next(t); s != Status::Ok) return s;
            switch (t.kind) {
                case XmlToken::Eof: return Status::BadXml;
                case XmlToken::Start:
                    // An empty element is counted as having no end tag, so raising depth for it
                    // would make the item's own end tag look like an inner one.
                    if (t.empty) break;
                    ++depth;
                    if (t.name == "rPh") ++phonetic;
                    else if (t.name == "t" && !phonetic) inT = true;
                    break;
                case XmlToken::End:
                    if (depth == 0) {
                        if (t.name != element) return Status::BadXml;
                        // Decoding waits until the runs are joined, so that an escape whose
                        // characters came in several text tokens is whole by now.
                        decodeEscapes(text);
                        return Status::Ok;
                    }
                    --depth;
                    if (t.name == "rPh") --phonetic;
                    else if (t.name == "t") inT = false;
                    break;
                case XmlToken::Text:
                    if (!inT) break;
                    if (t.cdata) appendLiteral(t.text, text);
                    else if (const Status s = appendDecoded(t.text, text); s != Status::Ok) return s;
                    break;
            }
        }
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
}

Status readSharedStrings(XmlReader& xml, std::vector<std::string>& strings, std::size_t maxCount) {
    strings.clear();
    try {
        for (;;) {
            XmlToken t;
            if (const Status s = xml.next(t); s != Status::Ok) return s;
            if (t.kind == XmlToken::Eof) return Status::Ok;
            if (t.kind != XmlToken::Start || t.name != "si") continue;
            // Tested before the item is added: exactly maxCount items pass, and the next one
            // fails.
            if (strings.size() >= maxCount) return Status::TooLarge;
            strings.emplace_back();
            // An empty item keeps its place as an empty string, so the items after it keep their
            // positions. Having no end tag, it must not go to readRichText, which would read on
            // into what follows.
            if (t.empty) continue;
            if (const Status s = readRichText(xml, "si", strings.back()); s != Status::Ok) return s;
        }
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
}

}  // namespace tarnsplit::sheet
