// The text of an .ods cell: its paragraphs (text:p, text:h) joined by "\n",
// with the spaces, tabs and line breaks written as elements (text:s with
// its count text:c, text:tab, text:line-break) and the text of spans and
// links kept. The characters are kept as written: the format's rule would
// collapse runs of white space, but LibreOffice, which writes most of these
// documents, keeps them (and writes a trailing space as a plain one), so a
// cell reads here as it shows there. Annotations, notes, ruby readings and
// drawn shapes are not the cell's text.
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
