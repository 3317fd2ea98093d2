// The tags of a part held whole, with where each starts and ends in its
// text: for editing a part of an existing workbook by splicing, so that all
// it holds besides what the edit changes stays byte for byte as it was
// (the pull reader, xml_reader.h, streams and gives no places).
#ifndef TARNSPLIT_PARSE_SHEET_PART_EDIT_H
#define TARNSPLIT_PARSE_SHEET_PART_EDIT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnsplit::sheet {

struct PartTag {
    enum Kind { Start, End, Empty } kind = Start;
    std::size_t begin = 0, end = 0;  // the tag's '<' and one past its '>'
    std::string_view name;           // as written, prefix and all ("x:c")
    std::string_view local;          // without the prefix ("c")
    std::string_view attrs;          // Start and Empty: the raw attributes
    // The prefix, "" or "x:" (with its colon), for names written beside it.
    std::string_view prefix() const { return name.substr(0, name.size() - local.size()); }
};

// The next tag at or after `pos`, pos moved past it; comments, processing
// instructions, CDATA and declarations passed over. False at the text's
// end, and for a tag left open (malformed: `malformed` set).
bool nextTag(std::string_view text, std::size_t& pos, PartTag& tag, bool& malformed);

// The raw value of the attribute written as `name` (prefix and all); false
// when absent.
bool rawAttribute(std::string_view attrs, std::string_view name, std::string_view& value);

// attrs without the attribute written as `name`, the rest as they stand.
std::string withoutAttribute(std::string_view attrs, std::string_view name);

// The prefix ("r:" or "") under which attrs (a root's) binds the namespace
// `uri`; false when it binds none.
bool prefixOf(std::string_view attrs, std::string_view uri, std::string& prefix);

}  // namespace tarnsplit::sheet

#endif
