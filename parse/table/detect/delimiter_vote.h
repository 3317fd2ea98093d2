// Which delimiter a table is written with, when the caller does not say:
// among ',', tab, ';', '|' and runs of blanks, the one that splits the
// sampled records most consistently into one number of fields (more than
// one), quote-aware. Among equally consistent ones: the tab before ',', ';'
// and '|' where it splits quotes as written (a quoted field ends at its
// closing quote, an unquoted one holds none) (a
// value almost never holds a tab, where those are common in texts and
// number lists: "51,47,45"), then the one that splits more fields
// cleanly (a quoted one ends at its closing quote, a text holds no other
// delimiter), then whose fields are more often numbers, then the one that
// leaves more decimal commas inside numbers, then the one giving more
// fields (runs of blanks never by that alone: names hold blanks), then the
// first in that order. A decimal mark or a thousands separator is never
// the delimiter. A record fits the widths from its fields without the
// empty ones at its end to all of them (lines that end with a delimiter
// beside lines that do not). None: one column (the first of ',', ';', tab
// and '|' that the marks leave and no sampled line holds, else the first
// the marks leave); so too where every line but a header is one ISO
// date-time, which runs of blanks would split.
#ifndef TARNSPLIT_PARSE_TABLE_DELIMITER_VOTE_H
#define TARNSPLIT_PARSE_TABLE_DELIMITER_VOTE_H

#include "detect_sample.h"
#include "table.h"
#include "table_field.h"

#include <string>
#include <vector>

namespace tarnsplit::table::detect {

// The delimiter for samples (bytes, whole lines), read with options (its
// delimiter aside); a field is a number by any of values, the first of
// which reads as options do. Where one splits them into two fields or
// more, *records (where given) gets them as it splits them, each field's
// kind read by the first of values; else none.
char voteDelimiter(const std::vector<std::string>& samples, const Options& options,
                   const std::vector<FieldValue>& values, Samples* records = nullptr);

}  // namespace tarnsplit::table::detect

#endif
