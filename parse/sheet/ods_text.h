// The text of an .ods cell: its paragraphs (text:p, text:h) joined by "\n",
// their white space collapsed as the format collapses it (runs of spaces,
// tabs and line ends read as one space, none at a paragraph's start or
// end), with the spaces, tabs and line breaks written as elements
// (text:s with its count text:c, text:tab, text:line-break) kept as they
// are, and the text of spans and links kept. Annotations, notes, ruby
// readings and drawn shapes are not the cell's text.
#ifndef TARNSPLIT_PARSE_SHEET_ODS_TEXT_H
#define TARNSPLIT_PARSE_SHEET_ODS_TEXT_H

#include "xml_reader.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnsplit::sheet {

// Reads the cell's content, the start tag `xml` just gave (not an empty
// one, named `element`) through its end tag, which must be that element's. With keep, its text into `text` (cleared
// first); without, the content is only passed over. Spaces from text:c
// counts come out of `spaceBudget` (a few bytes of XML can ask for
// millions): TooLarge when it runs out.
Status readOdsCellText(XmlReader& xml, std::string_view element, bool keep, std::string& text, std::uint64_t& spaceBudget);

}  // namespace tarnsplit::sheet

#endif
