/*
 * Turns a styles part into a table of number kinds indexed by cell style. readStyles walks the XML
 * once, classifying each custom format code as it arrives and noting the format id of each cell
 * style. Ids are matched to kinds only after the end of the document, so the formats may stand
 * before or after the cell styles that use them. An id without a custom code falls back to the
 * built-in ranges.
 */
#include "styles.h"

#include <new>
#include <string>
#include <unordered_map>

namespace tarnsplit::sheet {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The nine-digit cap keeps the sum at or below 999999999, so it needs no overflow check. After
// false, value may hold a partial number ("12x" leaves 12).
bool parseUnsigned(std::string_view text, unsigned& value) {
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

}  // namespace

// Date letters only set a flag and the scan goes on, because a later elapsed bracket still makes
// the whole code a duration. An unclosed quote or bracket ends the scan with what was found so
// far. "[Red]0.00" comes out plain, "yyyy-mm-dd" a date.
NumberFormat classifyFormatCode(std::string_view code) {
    bool date = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            const std::size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos) break;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // an escaped, space-width or fill character: shown, not a field
        } else if (c == '[') {
            const std::size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos) break;
            const std::string_view inside = code.substr(i + 1, close - i - 1);
            // [h], [hh], [mm], [ss]: elapsed time. Anything else in brackets
            // (a colour, a locale, a condition) shows no field.
            bool elapsed = !inside.empty();
            // The letters must also all be the same: "[hh]" passes, "[hm]" does not.
            for (const char k : inside)
                elapsed = elapsed && (lower(k) == 'h' || lower(k) == 'm' || lower(k) == 's') && lower(k) == lower(inside[0]);
            if (elapsed) return NumberFormat::Duration;
            i = close;
        } else {
            const char l = lower(c);
            if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 's') date = true;
        }
    }
    return date ? NumberFormat::Date : NumberFormat::Plain;
}

NumberFormat builtinFormat(unsigned id) {
    if (id == 46) return NumberFormat::Duration;  // [h]:mm:ss
    // 14-22 dates and times, 45 and 47 minutes and seconds, 27-36 and 50-58
    // the dates of East Asian locales.
    if ((id >= 14 && id <= 22) || id == 45 || id == 47 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return NumberFormat::Date;
    return NumberFormat::Plain;
}

Status readStyles(XmlReader& xml, Styles& styles) {
    std::unordered_map<unsigned, NumberFormat> custom;
    std::vector<unsigned> ids;
    int inCellXfs = 0;
    // xfDepth is the depth at which the open xf began, or -1. With two elements open around it, an
    // xf sets xfDepth to 2 and depth to 3; its end brings depth back to 2 and clears the mark.
    // Until then a nested xf is not counted.
    int depth = 0, xfDepth = -1;
    std::string code;
    try {
        for (;;) {
            XmlToken t;
            if (const Status s = xml.next(t); s != Status::Ok) return s;
            if (t.kind == XmlToken::Eof) break;
            if (t.kind == XmlToken::Start) {
                std::string_view v;
                if (t.name == "numFmt") {
                    unsigned id = 0;
                    if (attribute(t.attrs, "numFmtId", v) && parseUnsigned(v, id) && attribute(t.attrs, "formatCode", v)) {
                        code.clear();
                        if (const Status s = appendDecoded(v, code); s != Status::Ok) return s;
                        custom[id] = classifyFormatCode(code);
                    }
                } else if (t.name == "cellXfs") {
                    inCellXfs += !t.empty;
                } else if (t.name == "xf" && inCellXfs && xfDepth < 0) {
                    // Only the cellXfs' own xf elements are cell styles
                    // (cellStyleXfs holds another list).
                    unsigned id = 0;
                    // An xf without a readable id still takes its place in the list, or every
                    // later style index would shift.
                    if (!(attribute(t.attrs, "numFmtId", v) && parseUnsigned(v, id))) id = 0;
                    ids.push_back(id);
                    if (!t.empty) xfDepth = depth;
                }
                if (!t.empty) ++depth;
            } else if (t.kind == XmlToken::End) {
                --depth;
                if (t.name == "cellXfs" && inCellXfs) --inCellXfs;
                if (depth == xfDepth) xfDepth = -1;
            }
        }
        styles.cellFormats.clear();
        styles.cellFormats.reserve(ids.size());
        for (const unsigned id : ids) {
            // A custom code wins over the built-in meaning of the same id; of several codes for
            // one id, the last read counts.
            const auto it = custom.find(id);
            styles.cellFormats.push_back(it != custom.end() ? it->second : builtinFormat(id));
        }
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
    return Status::Ok;
}

}  // namespace tarnsplit::sheet
