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
// A file that is empty, or cannot be read, leaves options as they are, as
// does a found style that the writer cannot write (optionsProblem).
void takeFileStyle(table::Source& file, const StyleGiven& given, WriteOptions& options);

}  // namespace tarnsplit::write

#endif
