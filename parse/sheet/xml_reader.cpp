/*
 * Splits a byte stream of XML into tokens whose views point into one window, the unread bytes
 * lying between pos_ and end_. A call to next looks at the bytes at pos_, finds where that
 * construct ends, builds the token and only then moves pos_ past it. The searches refill through
 * need, which may shift or reallocate the window, so they carry offsets from pos_ and rebuild
 * pointers afterwards. Values leave raw, to be decoded by appendDecoded, or by appendLiteral for
 * CDATA. Open elements are not remembered: pairing tags is left to the caller.
 */
#include "xml_reader.h"

#include "utf8.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

namespace tarnsplit::sheet {
namespace {

constexpr std::size_t npos = std::string_view::npos;

std::string_view localName(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == npos ? name : name.substr(colon + 1);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// The window has at least 16 bytes, so that the nine-byte look-ahead in next fits even where
// maxToken_ is smaller.
XmlReader::XmlReader(Fill fill, std::size_t window, std::size_t maxToken)
    : fill_(std::move(fill)), buffer_(std::max<std::size_t>(window, 16)), maxToken_(std::max(maxToken, window)) {}

// Ok does not promise the bytes: at the stream's end fewer may be there, so callers compare end_ -
// pos_ themselves. Unread bytes slide to the front before the window grows, so it doubles only
// when a single construct fills it: 64 KiB, 128 KiB and so on up to maxToken_, then TooLarge.
Status XmlReader::need(std::size_t want) {
    while (end_ - pos_ < want && !eof_) {
        if (pos_ > 0) {
            std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
            end_ -= pos_;
            pos_ = 0;
        }
        if (end_ == buffer_.size()) {
            if (buffer_.size() >= maxToken_) return Status::TooLarge;
            try {
                buffer_.resize(std::min(maxToken_, buffer_.size() * 2));
            } catch (const std::bad_alloc&) {
                return Status::OutOfMemory;
            }
        }
        std::size_t got = 0;
        // There is free room here in every turn, which matters because a got of 0 is taken as the
        // end for good. A short fill is fine; the loop asks again.
        if (const Status s = fill_(buffer_.data() + end_, buffer_.size() - end_, got); s != Status::Ok) return s;
        if (got == 0) eof_ = true;
        end_ += got;
    }
    return Status::Ok;
}

Status XmlReader::findFrom(std::size_t from, char c, std::size_t& at) {
    for (;;) {
        if (pos_ + from < end_) {
            const void* hit = std::memchr(buffer_.data() + pos_ + from, c, end_ - pos_ - from);
            if (hit) {
                at = static_cast<std::size_t>(static_cast<const char*>(hit) - buffer_.data()) - pos_;
                return Status::Ok;
            }
        }
        // What is held has been searched, so the next turn starts at the first new byte. Asking
        // for one byte more than that forces a refill.
        from = end_ - pos_;
        if (eof_) {
            at = npos;
            return Status::Ok;
        }
        if (const Status s = need(from + 1); s != Status::Ok) return s;
    }
}

// The '>' that ends the tag at pos_, skipping quoted attribute values
// (a number format's condition "[>100]" holds one).
Status XmlReader::findTagEnd(std::size_t& at) {
    // 1 for the bytes that matter inside a tag, so that the loop over names
    // and values tests one table entry a byte.
    static const auto kSpecial = [] {
        std::array<unsigned char, 256> t{};
        t['"'] = t['\''] = t['>'] = t['<'] = 1;
        return t;
    }();
    // Starts past the tag's own '<', which the table would otherwise report as a stray one.
    std::size_t i = 1;
    char quote = 0;
    for (;;) {
        // Taken afresh each turn, since need may have moved the bytes; i and quote carry over, so
        // a value cut by a refill resumes where it stopped.
        const char* const base = buffer_.data() + pos_;
        const std::size_t have = end_ - pos_;
        if (quote) {
            const void* close = i < have ? std::memchr(base + i, quote, have - i) : nullptr;
            if (close) {
                i = static_cast<std::size_t>(static_cast<const char*>(close) - base) + 1;
                quote = 0;
                continue;
            }
            i = have;
        } else {
            while (i < have && !kSpecial[static_cast<unsigned char>(base[i])]) ++i;
            if (i < have) {
                const char c = base[i];
                if (c == '>') {
                    at = i;
                    return Status::Ok;
                }
                if (c == '<') return Status::BadXml;
                quote = c;
                ++i;
                continue;
            }
        }
        if (eof_) return Status::BadXml;
        if (const Status s = need(i + 1); s != Status::Ok) return s;
    }
}

// Sets at to the offset where `what` starts; a stream that ends first is BadXml.
Status XmlReader::findSequence(std::size_t from, std::string_view what, std::size_t& at) {
    for (;;) {
        if (const Status s = findFrom(from, what[0], at); s != Status::Ok) return s;
        if (at == npos) return Status::BadXml;
        if (const Status s = need(at + what.size()); s != Status::Ok) return s;
        if (end_ - pos_ < at + what.size()) return Status::BadXml;
        if (std::memcmp(buffer_.data() + pos_ + at, what.data(), what.size()) == 0) return Status::Ok;
        // Steps one byte, not the whole length, as a match may begin inside a failed candidate: in
        // "--->" the first '-' fails and the second starts "-->".
        from = at + 1;
    }
}

Status XmlReader::next(XmlToken& token) {
    if (!started_) {
        started_ = true;
        if (const Status s = need(3); s != Status::Ok) return s;
        if (end_ - pos_ >= 3 && std::memcmp(buffer_.data() + pos_, "\xEF\xBB\xBF", 3) == 0) pos_ += 3;
        // A UTF-16 part: no writer of these parts makes one; refused rather
        // than misread.
        if (end_ - pos_ >= 2) {
            const unsigned char a = static_cast<unsigned char>(buffer_[pos_]), b = static_cast<unsigned char>(buffer_[pos_ + 1]);
            // In UTF-16 a '<' is 3C 00 or 00 3C, so a zero byte shows it even without a byte order
            // mark.
            if (a == 0 || b == 0 || (a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF)) return Status::BadXml;
        }
    }
    for (;;) {
        if (const Status s = need(1); s != Status::Ok) return s;
        // eof_ stays set, so further calls give Eof again.
        if (pos_ == end_) {
            token = XmlToken();
            return Status::Ok;
        }
        const char* const p = buffer_.data() + pos_;
        if (*p != '<') {
            std::size_t at = 0;
            // A run ends at any '<', even a comment's: "a<!-- -->b" comes as two Text tokens,
            // which a caller wanting the whole value must join.
            if (const Status s = findFrom(0, '<', at); s != Status::Ok) return s;
            const std::size_t n = at == npos ? end_ - pos_ : at;
            token = XmlToken();
            token.kind = XmlToken::Text;
            token.text = std::string_view(buffer_.data() + pos_, n);
            pos_ += n;
            return Status::Ok;
        }
        // Nine bytes hold the longest opening tested below, "<![CDATA[". A last "</c>" has fewer,
        // hence the min.
        if (const Status s = need(9); s != Status::Ok) return s;
        const std::string_view head(buffer_.data() + pos_, std::min<std::size_t>(end_ - pos_, 9));
        if (head.substr(0, 4) == "<!--") {
            std::size_t at = 0;
            // The search starts after the opening's own dashes, so "<!-->" does not close itself.
            // A skipped comment is still held whole, and so falls under maxToken_ too.
            if (const Status s = findSequence(4, "-->", at); s != Status::Ok) return s;
            pos_ += at + 3;
            continue;
        }
        if (head == "<![CDATA[") {
            std::size_t at = 0;
            if (const Status s = findSequence(9, "]]>", at); s != Status::Ok) return s;
            token = XmlToken();
            token.kind = XmlToken::Text;
            token.cdata = true;
            // For "<![CDATA[ab]]>" at is 11: the text is 2 bytes long and pos_ moves on by 14.
            token.text = std::string_view(buffer_.data() + pos_ + 9, at - 9);
            pos_ += at + 3;
            return Status::Ok;
        }
        if (head.substr(0, 2) == "<?") {
            std::size_t at = 0;
            if (const Status s = findSequence(2, "?>", at); s != Status::Ok) return s;
            pos_ += at + 2;
            continue;
        }
        if (head.substr(0, 2) == "<!") return head.substr(0, 9) == "<!DOCTYPE" ? Status::Doctype : Status::BadXml;
        std::size_t at = 0;
        if (const Status s = findTagEnd(at); s != Status::Ok) return s;
        const char* const q = buffer_.data() + pos_;
        token = XmlToken();
        if (q[1] == '/') {
            std::size_t e = at;
            while (e > 2 && isSpace(q[e - 1])) --e;
            token.kind = XmlToken::End;
            token.name = localName(std::string_view(q + 2, e - 2));
        } else {
            std::size_t e = at;
            // For `<x:c r="A1"/>` at is 12 and e drops to 11 to leave out the slash; n stops at 4,
            // giving the name "c" and the attrs ` r="A1"`.
            token.empty = q[at - 1] == '/' && at >= 2;
            if (token.empty) --e;
            std::size_t n = 1;
            while (n < e && !isSpace(q[n])) ++n;
            token.kind = XmlToken::Start;
            token.name = localName(std::string_view(q + 1, n - 1));
            token.attrs = std::string_view(q + n, e - n);
        }
        // Catches "<>", "</>", "< c>" and a bare prefix such as "<x:>".
        if (token.name.empty()) return Status::BadXml;
        pos_ += at + 1;
        return Status::Ok;
    }
}

// The first of duplicate names wins, and value is left untouched when there is none. The walk
// cannot be stopped early, hence the flag.
bool attribute(std::string_view attrs, std::string_view name, std::string_view& value) {
    bool found = false;
    forEachAttribute(attrs, [&](std::string_view n, std::string_view v) {
        if (!found && n == name) {
            value = v;
            found = true;
        }
    });
    return found;
}

// raw must not view out's own bytes, as appending may reallocate them. Running out of memory
// throws here; appendDecoded turns that into a status.
void appendLiteral(std::string_view raw, std::string& out) {
    // XML reads every CR LF and lone CR as LF before anything else; a CR
    // written as "&#13;" (or "_x000D_") is kept.
    std::size_t cr = raw.find('\r');
    while (cr != npos) {
        out.append(raw.substr(0, cr));
        out += '\n';
        raw.remove_prefix(cr + 1);
        // A CR LF counts once: "a\r\nb\rc" becomes "a\nb\nc".
        if (!raw.empty() && raw[0] == '\n') raw.remove_prefix(1);
        cr = raw.find('\r');
    }
    out.append(raw);
}

// Makes one pass, never rereading its output: "&amp;lt;" gives "&lt;", not "<". On failure, out
// keeps what was appended before the bad reference.
Status appendDecoded(std::string_view raw, std::string& out) {
    try {
        std::size_t i = 0;
        while (i < raw.size()) {
            const std::size_t amp = raw.find('&', i);
            if (amp == npos) {
                appendLiteral(raw.substr(i), out);
                break;
            }
            appendLiteral(raw.substr(i, amp - i), out);
            const std::size_t semi = raw.find(';', amp);
            // Leaves at most 11 characters for the name; "#x10FFFF" takes 8, so a few leading
            // zeros still fit.
            if (semi == npos || semi - amp > 12) return Status::BadXml;
            const std::string_view name = raw.substr(amp + 1, semi - amp - 1);
            if (name == "lt") out += '<';
            else if (name == "gt") out += '>';
            else if (name == "amp") out += '&';
            else if (name == "quot") out += '"';
            else if (name == "apos") out += '\'';
            else if (name.size() >= 2 && name[0] == '#') {
                const bool hex = name[1] == 'x';
                std::uint32_t cp = 0;
                const std::string_view digits = name.substr(hex ? 2 : 1);
                if (digits.empty()) return Status::BadXml;
                for (const char c : digits) {
                    unsigned d;
                    if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
                    else if (hex && c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
                    else if (hex && c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
                    else return Status::BadXml;
                    cp = cp * (hex ? 16 : 10) + d;
                    // Checked after each digit, so cp cannot overflow: the largest value before a
                    // check is 0x10FFFF * 16 + 15, well within 32 bits.
                    if (cp > 0x10FFFF) return Status::BadXml;
                }
                // Surrogate halves are not characters and have no valid UTF-8 form.
                if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return Status::BadXml;
                text::appendUtf8(cp, out);
            } else {
                return Status::BadXml;  // no DOCTYPE, so no other entity is declared
            }
            i = semi + 1;
        }
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
    return Status::Ok;
}

// The position is shared because std::function may be copied: copies continue one read, so a
// second reader needs its own call. The text is not copied and must outlive the reader.
XmlReader::Fill fillFrom(std::string_view text) {
    auto at = std::make_shared<std::size_t>(0);
    return [text, at](char* buffer, std::size_t n, std::size_t& got) {
        got = std::min(n, text.size() - *at);
        std::memcpy(buffer, text.data() + *at, got);
        *at += got;
        return Status::Ok;
    };
}

}  // namespace tarnsplit::sheet
