// Texts made fit for a workbook's XML, as the readers (rich_text.h) take
// them back: the five markup characters as entities; characters XML 1.0
// cannot hold (controls but tab and line feed, U+FFFE, U+FFFF) as the
// format's "_xHHHH_" escapes, and a carriage return so too (XML would read
// it as a line feed); a "_" that starts what reads as an escape as
// "_x005F_", so that the text itself comes back.
#ifndef TARNSPLIT_PARSE_SHEET_TEXT_ESCAPE_H
#define TARNSPLIT_PARSE_SHEET_TEXT_ESCAPE_H

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnsplit::sheet {

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF); if so, its length in UTF-16 units, the
// length spreadsheets count and limit.
bool utf8Units(std::string_view text, std::size_t& units);

// text, escaped for an element's content, appended to out.
void appendElementText(std::string_view text, std::string& out);

// Whether a blank (space, tab, line end) starts or ends text: an XML
// reader may drop those unless the element says xml:space="preserve".
bool blankAtEnd(std::string_view text);

// text, escaped for an attribute value in double quotes (no controls: a
// caller refuses those first), appended to out.
void appendAttributeText(std::string_view text, std::string& out);

}  // namespace tarnsplit::sheet

#endif
