// Texts as workbooks store them: a shared-string item or an inline string,
// plain (<t>) or in rich-text runs (<r><t>), with phonetic runs (<rPh>) that
// are a reading aid, not the text; XML entities, and "_xHHHH_" escapes for
// characters XML cannot hold (a CR is "_x000D_").
#ifndef TARNSPLIT_PARSE_SHEET_RICH_TEXT_H
#define TARNSPLIT_PARSE_SHEET_RICH_TEXT_H

#include "xml_reader.h"

#include <string>
#include <vector>

namespace tarnsplit::sheet {

// The text of the element whose start tag `xml` just gave (named `element`,
// e.g. "si" or "is"), read through its end tag: runs joined, decoded.
Status readRichText(XmlReader& xml, std::string_view element, std::string& text);

// "_xHHHH_" escapes (UTF-16 units, pairs joined) decoded in place.
void decodeEscapes(std::string& text);

// The shared-string table, item by item; TooLarge past maxCount items (an
// empty item is five bytes of XML but a string's worth of memory, so the
// part's byte cap alone does not bound the table).
Status readSharedStrings(XmlReader& xml, std::vector<std::string>& strings,
                         std::size_t maxCount = static_cast<std::size_t>(-1));

}  // namespace tarnsplit::sheet

#endif
