// A pull reader for the XML of workbook parts: start tags (with their raw
// attributes), end tags and text, one at a time, over a window of bytes that
// it refills from a stream, so that a sheet of any size streams through a
// bounded buffer. It reads what these parts hold and nothing more: no
// DOCTYPE (refused: entities are never declared, expanded or fetched), no
// encoding but UTF-8; comments and processing instructions skipped; CDATA
// given as text. Names come without their namespace prefix, as writers
// differ in prefixes ("x:c" and "c" are the same cell).
#ifndef TARNSPLIT_PARSE_SHEET_XML_READER_H
#define TARNSPLIT_PARSE_SHEET_XML_READER_H

#include "sheet_status.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnsplit::sheet {

struct XmlToken {
    enum Kind { Start, End, Text, Eof } kind = Eof;
    std::string_view name;   // Start and End: the local name
    std::string_view attrs;  // Start: the raw attributes
    bool empty = false;      // Start: "<x/>", no End follows
    std::string_view text;   // Text: raw (entities not yet decoded)
    bool cdata = false;      // Text from a CDATA section: taken as it is
};

class XmlReader {
public:
    // Fills up to n bytes, setting got (0 at the end).
    using Fill = std::function<Status(char* buffer, std::size_t n, std::size_t& got)>;

    // maxToken: the longest tag or text held whole (the window grows to it).
    explicit XmlReader(Fill fill, std::size_t window = std::size_t{1} << 16,
                       std::size_t maxToken = std::size_t{1} << 24);
    // The views in the token hold until the next call.
    Status next(XmlToken& token);

private:
    // At least `want` bytes from pos_ on, unless the stream ends first.
    Status need(std::size_t want);
    // The offset (from pos_) of the first c at or after `from`, refilling as
    // needed; npos at the stream's end.
    Status findFrom(std::size_t from, char c, std::size_t& at);
    Status findTagEnd(std::size_t& at);
    Status findSequence(std::size_t from, std::string_view what, std::size_t& at);

    Fill fill_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0, end_ = 0, maxToken_;
    bool eof_ = false, started_ = false;
};

// The attribute `name` (local name) of raw attributes, as raw text; false
// when absent. Namespace declarations are never matched.
bool attribute(std::string_view attrs, std::string_view name, std::string_view& value);

// Each attribute of raw attributes, in order, as fn(begin, end, name,
// rawValue): its place in attrs (from its name to past its closing quote)
// and its name as written, namespace declarations and prefixes and all;
// stops at the first malformed one. For editing a tag in place.
template <typename Fn>
void forEachRawAttribute(std::string_view attrs, Fn&& fn) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t i = 0;
    const std::size_t n = attrs.size();
    while (i < n) {
        while (i < n && space(attrs[i])) ++i;
        const std::size_t nameStart = i;
        while (i < n && attrs[i] != '=' && !space(attrs[i])) ++i;
        const std::string_view name = attrs.substr(nameStart, i - nameStart);
        while (i < n && space(attrs[i])) ++i;
        if (i >= n || attrs[i] != '=') return;
        ++i;
        while (i < n && space(attrs[i])) ++i;
        if (i >= n || (attrs[i] != '"' && attrs[i] != '\'')) return;
        const char quote = attrs[i++];
        const std::size_t close = attrs.find(quote, i);
        if (close == std::string_view::npos) return;
        fn(nameStart, close + 1, name, attrs.substr(i, close - i));
        i = close + 1;
    }
}

// Each attribute of raw attributes, in order, as fn(localName, rawValue);
// stops at the first malformed one. Namespace declarations are skipped. One
// pass for an element whose attributes are all wanted (a cell's r, s, t).
template <typename Fn>
void forEachAttribute(std::string_view attrs, Fn&& fn) {
    forEachRawAttribute(attrs, [&fn](std::size_t, std::size_t, std::string_view name, std::string_view value) {
        if (name == "xmlns" || name.substr(0, 6) == "xmlns:") return;
        const std::size_t colon = name.rfind(':');
        if (colon != std::string_view::npos) name.remove_prefix(colon + 1);
        fn(name, value);
    });
}

// Raw text or attribute value with its entities (the five named, and
// numeric references) decoded, appended to out; BadXml for any other.
Status appendDecoded(std::string_view raw, std::string& out);

// Raw text with its line ends read as XML reads them (CR LF and CR as LF),
// appended to out: for CDATA, which has no entities.
void appendLiteral(std::string_view raw, std::string& out);

// A reader over a text held whole, for small parts and tests.
XmlReader::Fill fillFrom(std::string_view text);

}  // namespace tarnsplit::sheet

#endif
