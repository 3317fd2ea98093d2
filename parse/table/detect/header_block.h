// The header block of a table, when the caller does not say how many lines
// to skip: a title block, a record of names and a record of units, each of
// them optional, above the records of the table.
//
// - Names: a record none of whose fields is a missing mark (an unquoted
//   "NA"; a quoted one is a name, as a writer quotes such a name) and one
//   of whose fields is a text (or a date above a column that holds none)
//   standing above a column whose sampled fields below are all numbers,
//   empty or missing, but for one text that stands for a missing value
//   ("-") among numbers; or the file holds that record alone. A number in
//   it is a name only where it is unlike its column: an integer whose
//   form (its count of digits) is found in no field below ("400" above
//   "0.5", "2021" above "123456"); or the record holds as many words
//   (texts with a letter) above columns of numbers alone as it holds
//   numbers ("district,2021" above "1,5230"), where a row of the data
//   would hold one stray text. Or it holds a text and numbers that count
//   up as labels do, as no record below does: integers in adjacent
//   columns in equal steps, three at least or two one apart ("team,0,1,2";
//   "id,2019,2020"): names, whatever stands below. A quoted number counts
//   as text, unless the column below has quoted numbers too (a writer
//   quotes names that would read as numbers). A record with no text is
//   never names: a matrix written without a header reads back whole.
// - Units: a record right under the names (no blank line between; under
//   names the caller gives alone too) with no number, date or missing
//   mark in it, and two texts at least, no two alike, itself above
//   columns of numbers ("s,degC,kPa"). A row of one text repeated is a
//   writer's mark for missing values ("missing,missing"), no units.
// - A title block: records above a blank line, none of which has the
//   table's width and a number or nothing in each of its number columns,
//   or numbers alone,
//   with the table below it; or leading records with no number that fill
//   fewer fields than most records do ("Station data, March"). A header
//   short of the data's width looks like such a line, so names are looked
//   for in the title's last record too.
// Dates are dates here whether or not they are read as numbers.
#ifndef TARNSPLIT_PARSE_TABLE_HEADER_BLOCK_H
#define TARNSPLIT_PARSE_TABLE_HEADER_BLOCK_H

#include "detect_sample.h"
#include "table.h"

#include <cstddef>

namespace tarnsplit::table::detect {

struct HeaderBlock {
    bool names = false;          // a record of names was found
    std::size_t namesRecord = 0; // its index in the head sample
    bool units = false;          // and a record of units right under it
    std::size_t records = 0;     // head records before the table's first: title, names and units
};

// The header block of the samples (the first is the file's head) split by
// options; wholeFile: the head is all of the file.
HeaderBlock findHeaderBlock(const Samples& samples, bool wholeFile, const Options& options);

// Whether head record namesRecord, given as the names, has a record of
// units right under it, by the rule above.
bool unitsUnder(const Samples& samples, std::size_t namesRecord, bool wholeFile, const Options& options);

}  // namespace tarnsplit::table::detect

#endif
