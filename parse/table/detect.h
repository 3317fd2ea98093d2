// Finding how a table is written when the caller does not say: from a
// sample of records spread over the file (its start, middle and end),
// never a pass over all of it.
//
// - A first line "sep=X" (spreadsheet programs write it) sets the delimiter
//   and is skipped, as the scan skips it (sep_line.h): no header line.
// - Leading lines whose first non-blank byte is '#' or '%' make that byte
//   the comment text, unless a missing text explains it ("#N/A").
// - The delimiter, among ',', tab, ';', '|' and whitespace: the one that
//   splits the sampled records most consistently into one number of fields
//   (more than one), quote-aware; among equally consistent ones the one
//   that splits more fields cleanly (a quoted one ends at its closing
//   quote, a text holds no other delimiter), then whose
//   fields are more often numbers, then the one that leaves more decimal
//   commas inside numbers, then the one giving more fields (runs
//   of blanks never by that alone: names hold blanks), then the first in
//   that order. None: one column (',', or ';' with a decimal comma); so
//   too where, with dates asked for, every line but a header is one
//   date-time, which runs of blanks would split.
// - Runs of blanks found: fixed-width columns where the sampled lines line
//   up and some line has an empty cell or a field holding blanks
//   (fixed_width.h).
// - The decimal mark: ',' when the delimiter is not ',' and a sampled
//   number uses ',' as a decimal mark beyond doubt (not "1,234", which may
//   group thousands) and none uses '.'; with a thousands separator '.',
//   ','. Where neither is given, a field grouped by points before a
//   decimal comma ("1.234,5") and none that uses '.' otherwise make the
//   decimal mark ',' and the thousands separator '.'.
// - The header: the first record is names when none of its fields is a
//   number (a quoted one above unquoted fields is a name) and one is text
//   in a column whose sampled fields below are all numbers, empty or
//   missing, but for one text that stands for a missing value ("-") among
//   numbers; or the file has no other record. Above the header a title
//   block may stand: leading records with no number that fill fewer fields
//   than most records do ("Station data, March"), skipped with it.
//
// A given option is never second-guessed: only those not given are found.
#ifndef TARNSPLIT_PARSE_TABLE_DETECT_H
#define TARNSPLIT_PARSE_TABLE_DETECT_H

#include "table.h"

namespace tarnsplit::table {

// Which options the caller gave.
struct Given {
    bool delimiter = false;
    bool decimal = false;
    bool thousands = false;  // ThousandsSeparator given, "" (none) too
    bool comment = false;
    bool headerLines = false;
    bool fixedStarts = false;  // with the delimiter: fixed-width columns, or runs of blanks as given
    // The names' line alone (options.namesLine, HeaderLines not given):
    // the header ends with it, or with the units record right under it.
    bool namesLine = false;
};

// The options to read source by: options as given, the rest found. Status
// ReadError (errno in error) when the sample cannot be read. header, when
// given, tells whether the lines skipped end with a header of names (not
// only a title block); it is left alone where HeaderLines was given.
Status detectOptions(Source& source, const Given& given, Options& options, int& error, bool* header = nullptr);

}  // namespace tarnsplit::table

#endif
