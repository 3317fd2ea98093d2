// Comment lines, when the caller does not say: lines whose first non-blank
// byte is '#' or '%', unless a missing text explains it ("#N/A,1"). A mark
// on the first line that is not blank makes that byte the comment text. A
// mark first seen further down (notes under a header: "# units: mm") does
// too, unless one of its lines splits like a record of the table (as many
// fields as most records fill, more than one): a text column whose values
// begin with '#' keeps its rows. In a table of one column a line of one
// word after the mark ("#FF0000", "#2") is such a record, wherever the mark
// is first seen: notes hold words ("# units: mm").
#ifndef TARNSPLIT_PARSE_TABLE_COMMENT_LINES_H
#define TARNSPLIT_PARSE_TABLE_COMMENT_LINES_H

#include "table.h"

#include <string>

namespace tarnsplit::table::detect {

struct CommentMark {
    std::string text;     // none when empty
    bool leading = false; // on the first line that is not blank
};

// The comment mark of head (whole lines) read with options.
CommentMark findCommentMark(const std::string& head, const Options& options);

// Whether the lines of head that options.comment makes comments split, as
// records by options without it, into fewer or more fields than width; or,
// in a table of one column (width 0 or 1), hold no line of one word after
// the mark.
bool commentLinesUnlikeRecords(const std::string& head, const Options& options, std::size_t width);

}  // namespace tarnsplit::table::detect

#endif
