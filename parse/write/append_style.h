// How rows appended to a file are written where the caller does not say:
// as the file's own records are, so that it stays one table. A ';' file
// with decimal commas gets "3,5;4" where the writer's defaults would give
// "3.5,4", which splits into other fields than the rows above it; a file
// of CR LF lines gets CR LF.
#ifndef TARNSPLIT_PARSE_WRITE_APPEND_STYLE_H
#define TARNSPLIT_PARSE_WRITE_APPEND_STYLE_H

#include "table.h"
#include "write_table.h"

namespace tarnsplit::write {

// What the caller gave, left as it is.
struct StyleGiven {
    bool delimiter = false;
    bool decimal = false;
    bool lineEnd = false;
};

// Sets in options what given does not hold from the records of file: its
// delimiter (runs of blanks as one blank), its decimal mark (with a
// delimiter given, found as its fields use it) and its first line's end.
// A file that is empty, or cannot be read, leaves options as they are.
// Why rows cannot be appended to the file as it is written, or nullptr
// when they can: it is no UTF-8 text (a UTF-16 or UTF-32 mark, or zero
// bytes), which appended UTF-8 would damage; its columns are aligned by
// blanks (fixed width, without a delimiter given), which rows of single
// blanks would no longer line up with; or its style cannot be written with
// the other options (optionsProblem: an empty MissingText between blanks).
const char* takeFileStyle(table::Source& file, const StyleGiven& given, WriteOptions& options);

}  // namespace tarnsplit::write

#endif
