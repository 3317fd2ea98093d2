#include "ods_text.h"

#include <new>
#include <string_view>

namespace tarnsplit::sheet {
namespace {

// Elements whose text is not the paragraph's: an annotation (a comment on
// the cell), a note, a ruby reading, drawn shapes and frames.
bool notText(std::string_view name) {
    static const std::string_view kSkipped[] = {
        "annotation", "note", "ruby-text", "frame", "custom-shape", "rect", "line", "polyline", "polygon",
        "regular-polygon", "path", "circle", "ellipse", "g", "connector", "caption", "measure", "control",
        "page-thumbnail", "scene"};
    for (const std::string_view s : kSkipped)
        if (name == s) return true;
    return false;
}

// A count attribute (text:c) as a number, 1 when absent or unreadable.
std::uint64_t countOf(std::string_view attrs) {
    std::string_view v;
    if (!attribute(attrs, "c", v) || v.empty() || v.size() > 9) return 1;
    std::uint64_t n = 0;
    for (const char c : v) {
        if (c < '0' || c > '9') return 1;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n;
}

}  // namespace

Status readOdsCellText(XmlReader& xml, std::string_view element, bool keep, std::string& text, std::uint64_t& spaceBudget) {
    text.clear();
    std::size_t paragraphs = 0;
    std::size_t depth = 0;      // elements open below the cell
    std::size_t skipAt = 0;     // the depth of an element whose text is not the cell's, 0 for none
    std::size_t paragraphAt = 0;
    try {
        for (;;) {
            XmlToken t;
            if (const Status s = xml.next(t); s != Status::Ok) return s;
            switch (t.kind) {
                case XmlToken::Eof: return Status::BadXml;
                case XmlToken::End:
                    if (depth == 0) return t.name == element ? Status::Ok : Status::BadXml;
                    if (depth == paragraphAt) paragraphAt = 0;
                    if (depth == skipAt) skipAt = 0;
                    --depth;
                    break;
                case XmlToken::Start: {
                    const std::size_t at = depth + 1;  // this element's depth
                    if (!t.empty) depth = at;
                    if (!keep || skipAt) break;
                    if (notText(t.name)) {
                        if (!t.empty) skipAt = at;
                    } else if (paragraphAt) {
                        if (t.name == "s") {
                            const std::uint64_t n = countOf(t.attrs);
                            // One space an element is what its own bytes cost.
                            if (n > 1 && n - 1 > spaceBudget) return Status::TooLarge;
                            if (n > 1) spaceBudget -= n - 1;
                            text.append(static_cast<std::size_t>(n), ' ');
                        } else if (t.name == "tab") {
                            text += '\t';
                        } else if (t.name == "line-break") {
                            text += '\n';
                        }
                    } else if (t.name == "p" || t.name == "h") {
                        if (paragraphs++ > 0) text += '\n';  // paragraphs joined by line ends
                        if (!t.empty) paragraphAt = at;
                    }
                    break;
                }
                case XmlToken::Text:
                    if (!keep || skipAt || !paragraphAt) break;
                    if (t.cdata) appendLiteral(t.text, text);
                    else if (const Status s = appendDecoded(t.text, text); s != Status::Ok) return s;
                    break;
            }
        }
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
}

}  // namespace tarnsplit::sheet
