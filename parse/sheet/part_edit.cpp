/*
 * Walks a part's text tag by tag and takes apart or trims the raw attributes of a tag, without
 * building a tree. A caller moves one position through the text with nextTag, gets a PartTag of
 * offsets and views into that text, and passes its attrs to the attribute functions. The views own
 * no characters, so the text must outlive the tag and stay unchanged while the tag is in use.
 */
#include "part_edit.h"

#include "xml_reader.h"

namespace tarnsplit::sheet {
namespace {

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool nextTag(std::string_view text, std::size_t& pos, PartTag& tag, bool& malformed) {
    malformed = false;
    for (;;) {
        const std::size_t open = text.find('<', pos);
        if (open == std::string_view::npos) {
            pos = text.size();
            return false;
        }
        const std::string_view rest = text.substr(open);
        std::string_view close;
        // The longer openings come first because they too begin with "<!": taken for a
        // declaration, a comment would end at its first '>', and a tag written inside it would be
        // returned as a real one.
        if (rest.substr(0, 4) == "<!--") close = "-->";
        else if (rest.substr(0, 9) == "<![CDATA[") close = "]]>";
        else if (rest.substr(0, 2) == "<?") close = "?>";
        else if (rest.substr(0, 2) == "<!") close = ">";
        if (!close.empty()) {
            const std::size_t end = text.find(close, open + 2);
            if (end == std::string_view::npos) {
                // pos stays before the broken markup here, whereas the plain end of the text moves
                // it to the size and leaves malformed false.
                malformed = true;
                return false;
            }
            pos = end + close.size();
            continue;
        }
        // The tag's end: the first '>' outside a quoted value.
        std::size_t i = open + 1;
        char quote = 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            // Only the character that opened a value closes it, so in a="x'>y" neither the ' nor
            // the > ends anything.
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        if (i >= text.size()) {
            malformed = true;
            return false;
        }
        tag.begin = open;
        tag.end = i + 1;
        pos = tag.end;
        std::size_t at = open + 1;
        tag.kind = PartTag::Start;
        if (text[at] == '/') {
            tag.kind = PartTag::End;
            ++at;
        }
        std::size_t inner = i;  // past the tag's content
        // With x:c/ between the angle brackets the slash is cut off: kind Empty, name "x:c", local
        // "c", attrs empty.
        if (tag.kind == PartTag::Start && inner > at && text[inner - 1] == '/') {
            tag.kind = PartTag::Empty;
            --inner;
        }
        std::size_t nameEnd = at;
        while (nameEnd < inner && !space(text[nameEnd])) ++nameEnd;
        tag.name = text.substr(at, nameEnd - at);
        const std::size_t colon = tag.name.rfind(':');
        tag.local = colon == std::string_view::npos ? tag.name : tag.name.substr(colon + 1);
        tag.attrs = text.substr(nameEnd, inner - nameEnd);
        if (tag.name.empty()) {
            malformed = true;
            return false;
        }
        return true;
    }
}

// The first attribute of that name wins; value is left untouched when there is none.
bool rawAttribute(std::string_view attrs, std::string_view name, std::string_view& value) {
    bool found = false;
    forEachRawAttribute(attrs, [&](std::size_t, std::size_t, std::string_view n, std::string_view v) {
        if (!found && n == name) {
            value = v;
            found = true;
        }
    });
    return found;
}

// Copies the stretches between matches, kept being the end of the last one removed. Taking r out
// of ' r="A1" s="3"' leaves ' s="3"', whose leading blank still parts it from the element's name.
std::string withoutAttribute(std::string_view attrs, std::string_view name) {
    std::string out;
    std::size_t kept = 0;
    forEachRawAttribute(attrs, [&](std::size_t begin, std::size_t end, std::string_view n, std::string_view) {
        if (n != name) return;
        // The blanks before it go with it.
        std::size_t from = begin;
        while (from > kept && space(attrs[from - 1])) --from;
        out.append(attrs.substr(kept, from - kept));
        kept = end;
    });
    out.append(attrs.substr(kept));
    return out;
}

// The first binding of uri wins: xmlns:r gives "r:", a plain xmlns gives "". On false, prefix
// keeps what it held.
bool prefixOf(std::string_view attrs, std::string_view uri, std::string& prefix) {
    bool found = false;
    forEachRawAttribute(attrs, [&](std::size_t, std::size_t, std::string_view n, std::string_view v) {
        if (found || v != uri) return;
        if (n == "xmlns") {
            prefix.clear();
            found = true;
        } else if (n.substr(0, 6) == "xmlns:") {
            prefix = std::string(n.substr(6)) + ":";
            found = true;
        }
    });
    return found;
}

}  // namespace tarnsplit::sheet
