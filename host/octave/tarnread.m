## -*- texinfo -*-
## @deftypefn  {} {@var{M} =} tarnread (@var{file})
## @deftypefnx {} {@var{M} =} tarnread (@var{file}, @var{name}, @var{value}, @dots{})
## @deftypefnx {} {@var{M} =} tarnread (@var{file}, @var{options}, @dots{})
## @deftypefnx {} {[@var{M}, @var{names}, @var{text}, @var{options}, @var{lines}] =} tarnread (@dots{})
## Read a table of numbers from a delimited text file into the matrix @var{M}.
##
## With no options, @code{tarnread} finds out how the file is written from a
## sample of its records (its start, middle and end; never a pass more over
## the file): the delimiter (@qcode{","}, tab, @qcode{";"}, @qcode{"|"} or
## runs of spaces: the one that splits the records most consistently), a
## decimal comma, leading comment lines (@qcode{"#"} or @qcode{"%"}), a first
## line @qcode{"sep=;"} as spreadsheet programs write it, and a header line.
## An option that is given is never second-guessed, and one that is not is
## found, never defaulted into a conflict with those given
## (@code{tarnread (f, "DecimalSeparator", ",")} finds the delimiter among
## the others).
##
## @itemize
## @item A decimal comma is found only where a number shows it beyond doubt
## (@qcode{"1,5"}, @qcode{"0,500"}, @qcode{"2,25"}) and none has a decimal
## point.  @qcode{"1,234"} and @qcode{"15,678"} may as well be whole numbers
## with their thousands grouped: where every comma is such, the comma is no
## decimal mark and those fields are no numbers (NaN, and their text).  Give
## @qcode{"DecimalSeparator"} or @qcode{"ThousandsSeparator"} to say which.
## A number grouped by points before a decimal comma (@qcode{"1.234,5"},
## as spreadsheets in such locales export it) makes the comma the decimal
## mark and the point the thousands separator, unless a field uses the
## point otherwise (@qcode{"3.14"}).
## @item The first record is a header when one of its fields is a text above
## a column of numbers, empty fields and missing values, among which one
## other text may stand for a missing value (@qcode{"-"}), and its other
## fields are texts, quoted numbers (writers quote names such as
## @qcode{"2019"}), dates above columns that are no dates
## (@qcode{"site,2020-01-01"}), or numbers unlike their column (integers
## counting up, @qcode{"team,0,1,2"}, or of a count of digits no field
## below has, @qcode{"wavelength,400,410"}, or among as many words
## above columns of numbers alone, @qcode{"district,2021"} above
## @qcode{"1,5230"}); or when the file has no other
## record, which gives a 0-row @var{M} with its names.  A record without a
## text, or with an unquoted missing mark, is never a header.
## @item Right under the names a record of units may stand, part of the
## header: two unlike texts at least, each above a column of numbers or
## dates (@qcode{"s,degC"}, @qcode{"s,m,m"}).
## @item Above the header a title block may stand, and is skipped with it:
## lines of notes above a blank line, none of them a row of the table's
## width with a number in each number column, or leading lines with no
## number that fill fewer fields than most lines do
## (@qcode{"Station data, March"}, @qcode{"Report,,"}).  Without a header
## below them, the first such line is taken for the header.
## @item A leading line is a comment only where no missing value explains
## it: @qcode{"#N/A,1"} is a record.  In a table of one column a line of
## one word after the mark is a record (@qcode{"#FF0000"}), a note of words
## a comment.
## @item Columns aligned by spaces are read by their positions
## (@qcode{"ColumnStarts"}) where runs of blanks would shift them: where a
## cell is empty (@qcode{"4     6"} under @qcode{"a  b  c"}) or a text holds
## blanks (@qcode{"John Smith"}), and every sampled line lines up - each
## field starting or ending where its column does, the first line filling
## every column with one word, no quotes.  A line elsewhere in the file that
## does not fit them (a field across a column's start) makes the whole file
## read by runs of blanks instead.
## @item A file that starts with a UTF-16 or UTF-32 byte order mark (a
## spreadsheet's @qcode{"Unicode text"}) is decoded first, as
## @qcode{"Encoding"} says below, and so is one without a mark whose zero
## bytes show UTF-16 or UTF-32 (in at least half of the units of its first
## 512 bytes at one place, as ASCII characters leave them); any other file
## is read as UTF-8 unless @qcode{"Encoding"} names another.
## @end itemize
##
## Each record of @var{file} (a line, but for line ends inside quotes) is one
## row of @var{M}; its fields are its columns.  @var{M} has as many columns
## as the record with most fields; shorter records are padded with the
## @qcode{"EmptyValue"}.  A file without records gives a 0-by-0 matrix.
##
## Each field is read as C's @code{strtod} reads it in the "C" locale,
## correctly rounded: the exact double, whatever the locale.  An empty
## field, and one of the @qcode{"MissingValues"}, gives the
## @qcode{"EmptyValue"}, NaN unless told otherwise; a field that is not
## exactly one number (@qcode{"5x"}, @qcode{"1D+05"} unless
## @qcode{"ExponentCharacter"} says, @qcode{"0x1p3"}, a word) gives NaN.
## A complex number, @qcode{"1+2i"}, @qcode{"-4.5-0.25j"}, @qcode{"2i"}
## (each part a number as above, exactly, with a digit right before the
## @qcode{"i"} or @qcode{"j"}: a bare @qcode{"i"} is text), makes @var{M}
## complex, as @code{dlmread} reads it; an integer @qcode{"OutputType"} is
## then refused (@qcode{"tarnread:complex"}), as Octave's conversion is.  @qcode{"inf"}, @qcode{"infinity"} and @qcode{"nan"} are
## read in any case.
##
## A column of ISO 8601 dates is read as numbers: one whose every field that
## is neither empty nor a missing value is a date @qcode{"yyyy-mm-dd"},
## optionally followed by @qcode{"T"} or one space and @qcode{"HH:MM"}, then
## optionally @qcode{":SS"} and a fraction of any length, then optionally
## @qcode{"Z"} or an offset (@qcode{"+HH:MM"}, @qcode{"+HHMM"},
## @qcode{"+HH"}, or with @qcode{"-"}).  Each value is @code{datenum} of its
## fields, bit for bit (@code{datestr} shows it); one with @qcode{"Z"} or an
## offset is moved to UTC first, one without is taken as written.  A date
## that does not exist (month 13, 30 February, 29 February of a common year,
## 24:00 with minutes, minute 60) or any other field in the column leaves
## all of its fields text, as a column that holds text.  Only these forms
## are read: @qcode{"3/4/2020"} (March or April?) stays text.  A date
## column's @var{text} is @code{[]}; the @var{options} output names the date
## columns.  A first record of dates alone is data, not a header.
## @qcode{"NaN"} in a column of dates is a missing date, as an empty field
## is.
##
## @example
## @group
## ## data.csv:  x,y,label
## ##            1.5,2,"a, b"
## ##            3,,c
## [M, names, text] = tarnread ("data.csv")
##   @result{} M =
##        1.5000   2.0000      NaN
##        3.0000      NaN      NaN
##   @result{} names = @{"x", "y", "label"@}
##   @result{} text = @{[](0x0), [](0x0), @{"a, b"; "c"@}@}
## @end group
## @end example
##
## The outputs:
## @table @var
## @item M
## The numbers, a double matrix.
## @item names
## The fields of the record of names: the last header record, or the one
## above the units (quoted names may hold line ends),
## split and unquoted as a record's are, a 1-by-columns cell array of texts,
## one for each column of @var{M}; @code{@{@}} without a header.  A header
## one name short of every record names the columns from the second on
## (the first holds the rows' names, and is named @qcode{""}); a header with
## more names than any record has fields makes @var{M} as wide, its extra
## columns the @qcode{"EmptyValue"}.
## @item text
## A 1-by-columns cell array: for a column that holds text (a field that is
## neither empty, a number nor a missing value), a rows-by-1 cell array of
## each field as written (unquoted, @qcode{""} as @qcode{"}, blanks at both
## ends of an unquoted field left out; @qcode{""} for padding); @code{[]}
## for every other column.  @var{M} keeps NaN in those columns.  Asking for
## @var{text} costs a pass more over the file where a column holds text;
## not asking costs nothing.
## @item options
## The options as used, found or given, a struct that a later call takes in
## place of names and values: @code{[M, ~, ~, o] = tarnread ("a.csv");
## M2 = tarnread ("b.csv", o)} reads a second file the same way.
## @item lines
## The line of @var{file} (from 1, as rule errors count them) on which each
## row's record begins, a rows-by-1 column: past the header, blank and
## comment lines, and the line ends inside quoted fields.  Asking for it
## costs a pass more over the file, on one thread.
## @end table
##
## The rules, on the file's bytes:
## @itemize
## @item A UTF-8 byte order mark at the very start is skipped, then a line
## @qcode{"sep=;"} (any one character after @qcode{"="}), then the first
## @qcode{"HeaderLines"} lines, whatever they hold.
## @item A record ends at LF, CR LF or a CR alone (old Mac files) outside
## quotes.  A line of nothing but spaces (and tabs, unless the tab is the
## delimiter) is no row, nor is a comment line.  A line of nothing but
## delimiters is a row of empty fields, as other readers make it.  A line
## whose first field is one of the @qcode{"MissingValues"} is no comment
## line, even when that text starts with the comment text.
## @item Fields are split at the delimiter outside quotes; spaces and tabs at
## both ends of a field are ignored.  With @qcode{"Delimiter"} @qcode{" "},
## runs of spaces and tabs split fields, and blanks at both ends of a line
## make none.
## @item Empty columns at the end that delimiters ending the records make
## (@qcode{"1,2,,"}) are no columns: those that no record fills and the
## header does not name.
## @item A field that starts with @qcode{"} is quoted: inside, the delimiter
## and line ends are ordinary and @qcode{""} stands for one @qcode{"}; its
## value is read from what is inside.  After the closing quote only blanks
## may follow, or the field gives NaN.  A @qcode{"} anywhere else is an
## ordinary character.
## @end itemize
##
## Options, as name/value pairs (names in any case) or as a struct:
## @table @asis
## @item @qcode{"Delimiter"}
## One character, or an escape such as @qcode{'\t'}; @qcode{" "} for runs
## of spaces and tabs.  Not a digit, @qcode{"+"}, @qcode{"-"}, @qcode{"}, CR,
## LF or the decimal separator.  A cell array of several: each splits
## fields, a space among them as the others do (each one a field, unless
## @qcode{"ConsecutiveDelimitersRule"} is @qcode{"join"}).
## @item @qcode{"HeaderLines"}
## Lines to skip first (an integer); the last of them gives @var{names}.
## A first line @qcode{"sep=;"} is none of them: it is skipped before
## them, as a byte order mark is, and is never a record, so
## @code{"HeaderLines", 0} reads from the line after it.
## @item @qcode{"VariableNamesLine"}, @qcode{"VariableUnitsLine"}
## The header line (from 1, counted as @qcode{"HeaderLines"} counts) whose
## record gives @var{names}, and the one that holds the columns' units,
## which names nothing (0: none); @qcode{"HeaderLines"} reaches down to
## them at least.  Found where a record of texts stands right under the
## names, with no blank line between, above columns of numbers
## (@qcode{"Time,Temp"} over @qcode{"s,degC"}), also under a
## @qcode{"VariableNamesLine"} given alone, and reported in @var{options},
## so that passing them back gives the same names.
## @item @qcode{"DecimalSeparator"}
## @qcode{"."} or @qcode{","}: with @qcode{","}, @qcode{"-47,6204"} reads as
## the double of -47.6204 and a @qcode{"."} is no part of a number.
## @item @qcode{"ColumnStarts"}
## Fixed-width columns: the position (from 1) where each column starts, in
## characters from the start of a line, increasing; each field is what
## stands from its start to the next, blanks at both ends left out, and
## quotes are ordinary characters.  Sets @qcode{"Delimiter"} @qcode{" "};
## @code{[]} reads by runs of blanks.  Found where columns aligned by spaces
## have empty cells or texts with blanks; never with @qcode{"Delimiter"}
## given.
## @item @qcode{"ThousandsSeparator"}
## @qcode{","}, @qcode{"."}, @qcode{" "} or @qcode{"'"} (default none):
## numbers whose integer digits are grouped in threes by it read whole,
## @qcode{"1,234.5"} as 1234.5; a field whose groups are not all three
## digits (@qcode{"12,34"}) is no number.  With @qcode{"."}, the decimal
## mark is @qcode{","} unless given.  Not the decimal separator, nor
## @qcode{" "} with @qcode{"Delimiter"} @qcode{" "}.
## @item @qcode{"ExponentCharacter"}
## The letters that start a number's exponent: @qcode{"eE"} (default, as
## @code{strtod} reads), with any of Fortran's @qcode{"d"} and @qcode{"D"}:
## with @qcode{"eEdD"}, @qcode{"3.5D-2"} reads as exactly the double of
## @qcode{"3.5e-2"}.  (@code{readmatrix} and the other file calls read all
## four.)
## @item @qcode{"QuotedText"}
## @code{true}: a quoted field that would read as a number, a missing value
## or a date (@qcode{"\"007\""}, @qcode{"\"NaN\""}, @qcode{"\"NA\""},
## @qcode{"\"2020-01-01\""}) is text (NaN in @var{M}, its text in
## @var{text}), as @code{tarnwrite} quotes such texts, where its quotes keep
## no delimiter, thousands separator or comma inside (but a comma that is
## the decimal mark, which needs no quotes beside @qcode{";"}) and the fields read
## (the @qcode{"Columns"} of the @qcode{"Rows"}) hold a field unquoted that
## is neither empty nor missing (a number, a date or a text); where they
## hold none (a file that quotes every field), quotes change no value.  A
## file of texts alone that all look like numbers, all quoted, thus reads
## as numbers.  @code{false} (default): quotes change no value.
## (@code{readcell} always reads so; @code{readmatrix} and @code{readvars},
## which ask for numbers, never.)
## @item @qcode{"TrimNonNumeric"}
## @code{true}: a field that is no number, no date and no missing value as
## written, but holds a digit, is read as the number within it, the text
## before and after it dropped (@qcode{"$1.50"} is 1.5, @qcode{"12%"} 12,
## @qcode{"$500/-"} 500, @qcode{"US$ 1,234"} 1234 with
## @qcode{"ThousandsSeparator"} @qcode{","}).  The number begins at the
## field's first digit, or at a decimal separator right before it, with a
## sign right before either (@qcode{"$-2"} is -2), and ends at its last
## digit; a field that opens with a sign or @qcode{"("} so dropped is no
## number (its sign would be lost: @qcode{"-$2"}, @qcode{"(5)"} stay NaN,
## @qcode{"Main-Street 7"} is 7), nor is one that a minus ends
## (@qcode{"5-"}) or whose number a Unicode minus sign precedes, and what
## lies between must be one number (@qcode{"1.5.3"}, @qcode{"12 of 20"}
## stay NaN).  Never in a given date
## column, nor a complex number.  Detection and the header rule read the
## fields so too: @qcode{"item,price"} above @qcode{"apple,$1.50"} is a
## header; there, a field that begins with a letter (@qcode{"SD1"}), or
## whose number is less than a third of it (@qcode{"2011 Census - ..."}),
## is a word, as names and titles are.  Default @code{false}.
## @item @qcode{"OutputType"}
## The class of @var{M}: @qcode{"double"} (default), @qcode{"single"} or an
## integer type, each double converted as Octave converts it (rounded to the
## nearest, saturated, NaN as 0); for @qcode{"int64"} and @qcode{"uint64"},
## an integer written out (a sign and digits alone) is read straight from
## its digits, exactly (@qcode{"9223372036854775807"}), and saturated where
## out of range.
## @item @qcode{"Encoding"}
## The file's encoding: @qcode{"UTF-8"} (default; also @qcode{"system"} and
## @qcode{"US-ASCII"}); @qcode{"UTF-16LE"}, @qcode{"UTF-16BE"},
## @qcode{"UTF-32LE"}, @qcode{"UTF-32BE"}, and @qcode{"UTF-16"} and
## @qcode{"UTF-32"} of either byte order, each with or without a byte order
## mark (a mark decides the byte order; without one, @qcode{"UTF-16"} and
## @qcode{"UTF-32"} take that of the first character); ISO-8859-1 to -9,
## -13 and -15; Windows-874 and Windows-1250 to -1258; KOI8-R, KOI8-U;
## Shift_JIS (as Windows' code page 932, whose byte 5C is the backslash),
## EUC-JP, GBK (GB2312's files too), GB18030, Big5, EUC-KR and CP949.  Names
## in any case, with or without their hyphens, and the usual others
## (@qcode{"latin1"}, @qcode{"cp1252"}, @qcode{"sjis"}).  A file in any but
## UTF-8 is decoded to UTF-8 in memory, a piece at a time, before anything
## is split or detected: numbers read the same in all of them, a
## character's second byte that equals the delimiter (in Shift_JIS or
## Big5) splits nothing, and @var{names} and @var{text} are UTF-8.  The
## decoded text is held in memory for the call: half the file's size for
## UTF-16 of ASCII text, up to three times it for a single-byte encoding
## whose every byte is above 127.  A byte that starts no character of the
## encoding (or a character cut by the file's end) ends the call with
## @qcode{"tarnread:encoding"}, naming the file, the byte's offset (from 0)
## and its line.  A UTF-8 file is read as its bytes stand: no copy, no
## check.
## @item @qcode{"CommentStyle"}
## A text: a line whose first non-blank characters are it is skipped,
## wherever it stands; @qcode{""} for none.
## @item @qcode{"MissingValues"}
## A cell array of texts that stand for a missing value, compared with each
## field unquoted and trimmed (default @code{@{"NA", "N/A", "n/a", "NULL",
## "null", "#N/A"@}}).
## @item @qcode{"EmptyValue"}
## The value of an empty or missing field and of padding (default NaN).
## @item @qcode{"Columns"}
## The columns to read, by number (from 1) or, with a header, by name (a
## text or a cell array of texts): @var{M}, @var{names} and @var{text} hold
## just those, in that order.  The fields of other columns are not
## converted.
## @item @qcode{"Rows"}
## The data rows to read: a count @var{n} (the first @var{n}) or
## @code{[@var{first} @var{last}]}, from 1 (@var{last} @code{Inf} for all),
## counted below the header lines as records (blank and comment lines are
## none).  The file is read no further than the last.  The rows before the
## first are only scanned: they count for the number of columns, but not
## for which columns hold text or dates.
## @item @qcode{"TextColumns"}
## Which columns @var{text} holds: @qcode{"text"} (default), those that
## hold text; @qcode{"all"}, every column, numbers as written too;
## @qcode{"nonnumeric"}, those that hold text, with @qcode{""} in place of
## each field that is no text (a number, empty, a missing value): cheaper
## where most fields are numbers; @qcode{"cells"}, every field as a cell of a
## cell array the size of @var{M}: its text where it is a text, else its
## element of @var{M} (as @code{readcell} gives them).
## @item @qcode{"Dates"}
## How date columns are read: @qcode{"datenum"} (default), days as
## @code{datenum} counts them; @qcode{"posix"}, seconds since 1970-01-01
## 00:00 UTC, as @code{time} counts them; @qcode{"serial"}, a spreadsheet's
## serial days (1900 system: the datenum less 693960, one more less before
## 1 March 1900); @qcode{"text"}, not at all: dates are text.
## @item @qcode{"DateFormat"}
## A layout in @code{datestr}'s codes for dates that are not ISO, read in
## every column that all its fields fit (or in the @qcode{"DateColumns"}
## given), before numbers: @qcode{"mm/dd/yyyy"}, @qcode{"dd.mm.yyyy HH:MM"},
## @qcode{"yyyymmdd"}, @qcode{"dd-mmm-yyyy"}.  The codes: @qcode{yyyy},
## @qcode{yy} (69-99 are 1969-1999, 00-68 are 2000-2068, as POSIX reads
## them), @qcode{mmmm} (a month's name), @qcode{mmm} (its first three
## letters), @qcode{mm}, @qcode{dd}, @qcode{HH}, @qcode{MM} (minutes),
## @qcode{SS}, @qcode{FFF} (a fraction of the second, any number of
## digits), @qcode{AM} or @qcode{PM}; names in any case.  A number code
## takes one or two digits where no digit follows it (@qcode{"3/4/2020"}),
## exactly two where one does (@qcode{"yyyymmdd"}).  Other letters but
## @qcode{T} and @qcode{Z} are refused (@qcode{"YYYY-MM-DD"} would read
## minutes as months).  ISO dates are still read too.  A column with a field
## that fits neither keeps its numbers (@qcode{"20201301"} under
## @qcode{"yyyymmdd"}) and texts; in the @qcode{"DateColumns"} given such a
## field is text, and other columns read no dates.  Layouts are never guessed:
## @qcode{"3/4/2020"} is March or April only by one.
## @item @qcode{"DateColumns"}
## The date columns, by number (from 1) or, with a header, by name: each of
## their dates is read, any other field of theirs is text (NaN, and its
## text), numbers too, and no other column is read as dates (a date there
## is text, @qcode{"20200101"} under @qcode{"yyyymmdd"} a number); @code{[]} for none.  By
## default they are found as above; the @var{options} output gives those
## found, by number.
## @item @qcode{"ConsecutiveDelimitersRule"}
## A delimiter right after a delimiter (blanks between them too):
## @qcode{"split"} (default), each makes a field; @qcode{"join"}, a run of
## them is one (@qcode{"1,,2"} is two fields); @qcode{"error"}.
## @item @qcode{"LeadingDelimitersRule"}
## Delimiters before a record's first field: @qcode{"keep"} (default),
## each makes a field; @qcode{"ignore"}, they make none (a line of nothing
## else is no row then); @qcode{"error"}.
## @item @qcode{"TrailingDelimitersRule"}
## A delimiter after a record's last field: @qcode{"keep"} (default) and
## @qcode{"ignore"} read the same (the empty field it makes is as the
## padding of a short record); @qcode{"error"}.
## @item @qcode{"EmptyLineRule"}
## A line of nothing but blanks, ended by a line end: @qcode{"skip"}
## (default), no row; @qcode{"read"}, a row of @qcode{"EmptyValue"} (a comment
## line is still none); @qcode{"error"}.
## @item @qcode{"FileType"}
## @qcode{"text"} or @qcode{"spreadsheet"}; by default a name ending in
## .xlsx, .xlsm, .xltx, .xltm, .ods or .xls is read as a workbook, any other as
## text.  A workbook's sheet is read cell by cell into the same table rule:
## each number cell the double it stores, exactly; a text cell a text
## (NaN in @var{M}, however it looks), its blanks kept as stored (a text
## of blanks alone too; an empty text is an empty cell); a boolean 1 or 0
## (the @var{options} output's @qcode{"Booleans"}, a sparse logical matrix
## of @var{M}'s size, marks where they are; given back, it is ignored); a
## merged cell's hidden neighbours their own values, if any; a date cell as
## @qcode{"Dates"} says (a date text, with @qcode{"text"}); an error cell
## and an empty one NaN; a formula its cached value; the inline texts
## @qcode{"Inf"} and @qcode{"-Inf"} that @code{tarnwrite} writes for
## infinities as Inf and -Inf.  The header, text columns, missing texts,
## @qcode{"Columns"}, @qcode{"Rows"} and @qcode{"OutputType"} work as for a
## text file; the options of a text's dialect (@qcode{"Delimiter"},
## @qcode{"DecimalSeparator"}, @qcode{"ThousandsSeparator"},
## @qcode{"CommentStyle"}, @qcode{"ColumnStarts"}, @qcode{"Encoding"},
## @qcode{"DateColumns"}, @qcode{"DateFormat"}) are refused for a workbook.
## A binary .xls workbook is read where the package was built with
## libfreexl (its dates to the whole second, its formula, boolean and
## error cells missing); .xlsb workbooks, and .xls ones without it, are
## refused (@qcode{"tarnread:spreadsheet"}), as are encrypted ones
## (@qcode{"tarnread:encrypted"}).
## @item @qcode{"Sheet"}
## A workbook's sheet, by name or number from 1 (default the first);
## @code{sheetnames} lists them.
## @item @qcode{"Range"}
## A workbook's cells: @qcode{"B2:D10"}, @qcode{"B2"} (to the sheet's end),
## @qcode{"B:D"}, @qcode{"2:10"}, with a sheet (@qcode{"Data!B2:D10"},
## @qcode{"'Q1 2024'!B:D"}), or a name the workbook defines for one (a
## name for a constant or for several areas is refused as such).
## Without it the sheet is read from its first row and column that hold a
## value.  The options as used (@var{options}) give @qcode{"FileType"},
## @qcode{"Sheet"} and the @qcode{"Range"} read.
## @end table
##
## These four rules take their names and values from the other numeric
## host's readers.  With @qcode{"error"}, the first data line that breaks
## the rule stops the read with the error @qcode{"tarnread:rule"}, which
## names that line.  The delimiter rules apply to delimited tables: with
## @qcode{"Delimiter"} @qcode{" "} runs of blanks are always one and blanks
## at a line's ends make no field.
##
## Large files are read on several threads at once: as many as
## @env{TARNSPLIT_THREADS} says, else @env{OMP_NUM_THREADS}, else the
## processors Octave may run on.  The result is the same for any number of
## threads.  Ctrl-C interrupts a long read.  Errors carry identifiers:
## @qcode{"tarnread:open"} (the file cannot be opened; the message gives the
## system's reason), @qcode{"tarnread:folder"}, @qcode{"tarnread:option"},
## @qcode{"tarnread:columns"} (a column that the file does not have),
## @qcode{"tarnread:quote"} (a quote never closed; the message gives the line
## where its field starts), @qcode{"tarnread:changed"} (another program
## changed the file while it was read: it is shorter than it was, or has
## other records, or grew after a last line that no line end closed, or
## was written while it was read), @qcode{"tarnread:encoding"} (a file
## that is not in its encoding: the message gives the first byte that
## starts no character) and @qcode{"tarnread:read"}.
##
## To split a text already in memory, such as one line, use
## @code{tarnsplit}.
## @seealso{tarnwrite, tarnsplit, dlmread, csvread, textscan}
## @end deftypefn

## The call, its options and the file are all handled by the compiled
## __tarnread__: checks here would cost more than reading a small file.
## It is told whether the texts are wanted: [M, names, ~, options] asks
## for four outputs, but needs no texts made.
function varargout = tarnread (varargin)
  varargout = cell (1, max (nargout, 1));
  [varargout{:}] = __tarnread__ (isargout (3), varargin{:});
endfunction

%!function f = write_file (bytes)
%!  f = [tempname() ".csv"];
%!  fid = fopen (f, "w");
%!  fwrite (fid, bytes);
%!  fclose (fid);
%!endfunction

## The text of field (r, c) in tarnread's third output, of any TextColumns.
%!function t = text_at (text, mode, r, c)
%!  if (strcmp (mode, "cells"))
%!    t = text{r, c};
%!  else
%!    t = text{c}{r};
%!  endif
%!endfunction

## The line each row begins on: past comment and blank lines, the header,
## line ends in quotes; from the first row read.
%!test
%! f = write_file ("# c\nx,y\n1,2\n\n\"a\nb\",3\r\n4,\r5,6");
%! unwind_protect
%!   cases = {{},                          [3; 5; 7; 8];
%!            {"Rows", [2 3]},             [5; 7];
%!            {"EmptyLineRule", "read"},   [3; 4; 5; 7; 8];
%!            {"HeaderLines", 6},          [7; 8]};
%!   for k = 1:rows (cases)
%!     [M, ~, ~, ~, lines] = tarnread (f, cases{k, 1}{:});
%!     assert (lines, cases{k, 2});
%!     assert (rows (M), rows (lines));
%!   endfor
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## Dates: every form, moved to UTC by an offset, in datenum or POSIX
## seconds; a column with one impossible date or other field stays text.
%!test
%! f = write_file (["when,stamp,almost,x\n" ...
%!                  "2020-01-01,2020-06-15T13:45:30.25,2019-02-28,1\n" ...
%!                  ",2020-01-01 00:30+01:00,2019-02-29,2\n" ...
%!                  "NA,2021-03-01T24:00Z,2020-01-01,3\n"]);
%! unwind_protect
%!   [M, names, text, o] = tarnread (f);
%!   assert (M(:, 1), [datenum(2020, 1, 1); NaN; NaN]);
%!   assert (M(:, 2), [datenum(2020, 6, 15, 13, 45, 30.25); datenum(2019, 12, 31, 23, 30, 0); datenum(2021, 3, 2)]);
%!   assert (isnan (M(:, 3)));
%!   assert (text(1:2), {[], []});
%!   assert (text{3}, {"2019-02-28"; "2019-02-29"; "2020-01-01"});
%!   assert (o.Dates, "datenum");
%!   assert (o.DateColumns, [1 2]);
%!   P = tarnread (f, "Dates", "posix");
%!   assert (P(1:2, 2), [1592228730.25; 1577835000]);
%!   T = tarnread (f, "Dates", "text");
%!   assert (isnan (T(:, 1:3)));
%!   ## Given: those columns only, their other fields text.
%!   [G, ~, text] = tarnread (f, "DateColumns", {"almost"});
%!   assert (G(:, 3), [datenum(2019, 2, 28); NaN; datenum(2020, 1, 1)]);
%!   assert (isnan (G(:, 1:2)));
%!   assert (text{3}, {"2019-02-28"; "2019-02-29"; "2020-01-01"});
%!   assert (isequaln (tarnread (f, o), M));
%!   assert (isequaln (tarnread (f, "DateColumns", []), T));
%!   ## Every way to ask for texts: a number in a date column given is
%!   ## text; a date in a column of text is text, found or not given.
%!   g = write_file ("d,x\n2020-01-01,1\n5,2\n");
%!   h = write_file ("a,b\n2020-01-01,1\nfoo,2\n");
%!   for texts = {"text", "nonnumeric", "cells"}
%!     [G, ~, text] = tarnread (g, "DateColumns", 1, "TextColumns", texts{1});
%!     assert (G, [datenum(2020, 1, 1) 1; NaN 2]);
%!     assert (text_at (text, texts{1}, 2, 1), "5");
%!     for given = {{}, {"DateColumns", 2}}
%!       [H, ~, text] = tarnread (h, "TextColumns", texts{1}, given{1}{:});
%!       assert (H(:, 1), [NaN; NaN]);
%!       assert (text_at (text, texts{1}, 1, 1), "2020-01-01");
%!     endfor
%!   endfor
%!   delete (g);
%!   delete (h);
%!   fail ("tarnread (f, 'Dates', 'iso')", "Dates must be");
%!   fail ("tarnread (f, 'DateColumns', 0)", "DateColumns must be column numbers");
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## Layouts: the values of Octave's datenum of the same texts and layout.
%!test
%! rand ("seed", 11);
%! n = 300;
%! v = datevec (730000 + floor (rand (n, 1) * 20000) + floor (rand (n, 1) * 86400) / 86400);
%! v(:, 6) = round (v(:, 6));
%! layouts = {"mm/dd/yyyy HH:MM:SS", "dd-mmm-yyyy", "yyyymmdd", "dd.mm.yyyy HH:MM"};
%! for k = 1:numel (layouts)
%!   texts = cellstr (datestr (v, layouts{k}));
%!   f = write_file ([strjoin(texts, "\n") "\n"]);
%!   unwind_protect
%!     [M, ~, ~, o] = tarnread (f, "DateFormat", layouts{k});
%!     assert (isequal (M, datenum (texts, layouts{k})), layouts{k});
%!     assert (o.DateColumns, 1);
%!     assert (o.DateFormat, layouts{k});
%!   unwind_protect_cleanup
%!     delete (f);
%!   end_unwind_protect
%! endfor
%! ## Date columns given: the others' numbers stay numbers; theirs that fit
%! ## no date are text.
%! f = write_file ("d,x\n20200101,20200102\n20201301,7\n");
%! unwind_protect
%!   [M, ~, text] = tarnread (f, "DateFormat", "yyyymmdd", "DateColumns", 1);
%!   assert (M, [datenum(2020, 1, 1) 20200102; NaN 7]);
%!   assert (text, {{"20200101"; "20201301"}, []});
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect
%! f = write_file ("3/4/2020,x\n12/31/2020,y\n");
%! unwind_protect
%!   assert (tarnread (f, "DateFormat", "mm/dd/yyyy"), [datenum(2020, 3, 4) NaN; datenum(2020, 12, 31) NaN]);
%!   assert (isnan (tarnread (f)));
%!   fail ("tarnread (f, 'DateFormat', 'YYYY-MM-DD')", "'Y' is no code");
%!   fail ("tarnread (f, 'DateFormat', 'HH:MM')", "needs a year, a month and a day");
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## The datenum of every date is Octave's own, bit for bit: random dates
## and times, fractions of 1 to 9 digits, written and read back.
%!test
%! rand ("seed", 7);
%! n = 2000;
%! y = floor (rand (n, 1) * 10000); mo = ceil (rand (n, 1) * 12);
%! d = min (ceil (rand (n, 1) * 31), eomday (y, mo));
%! h = floor (rand (n, 1) * 24); mi = floor (rand (n, 1) * 60); s = floor (rand (n, 1) * 60);
%! digits = ceil (rand (n, 1) * 9);
%! lines = cell (n, 1); want = zeros (n, 1);
%! for k = 1:n
%!   fraction = sprintf ("%09d", floor (rand () * 1e9))(1:digits(k));
%!   lines{k} = sprintf ("%04d-%02d-%02dT%02d:%02d:%02d.%s", y(k), mo(k), d(k), h(k), mi(k), s(k), fraction);
%!   want(k) = datenum (y(k), mo(k), d(k), h(k), mi(k), str2double (sprintf ("%02d.%s", s(k), fraction)));
%! endfor
%! f = write_file (strjoin (lines, "\n"));
%! unwind_protect
%!   M = tarnread (f);
%!   assert (isequal (M, want));
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## With no options: the delimiter, the header and the texts.
%!test
%! f = write_file ("x,y,label\n1.5,2,\"a, b\"\r\n3,,c\n\n5\n");
%! unwind_protect
%!   [M, names, text, o] = tarnread (f);
%!   assert (M, [1.5 2 NaN; 3 NaN NaN; 5 NaN NaN]);
%!   assert (names, {"x", "y", "label"});
%!   assert (text, {[], [], {"a, b"; "c"; ""}});
%!   assert ([o.Delimiter o.DecimalSeparator], ",.");
%!   assert (o.HeaderLines, 1);
%!   assert (tarnread (f, "headerlines", 1, "EMPTYVALUE", -1), [1.5 2 NaN; 3 -1 NaN; 5 -1 -1]);
%!   assert (tarnread (f, "Columns", {"label", "x"}), [NaN 1.5; NaN 3; NaN 5]);
%!   assert (tarnread (f, o), M);
%!   [M2, ~, ~, o2] = tarnread (f, "Delimiter", {",", "\\t"});
%!   assert ({M2, o2.Delimiter}, {M, {",", "\t"}});
%!   [M2, ~, text2, o2] = tarnread (f, "Rows", [2 3]);
%!   assert ({M2, text2, o2.Rows}, {M(2:3, :), {[], [], {"c"; ""}}, [2 3]});
%!   assert (tarnread (f, "Rows", 1), M(1, :));
%!   [~, ~, text] = tarnread (f, "TextColumns", "all", "Columns", [3 1]);
%!   assert (text, {{"a, b"; "c"; ""}, {"1.5"; "3"; "5"}});
%!   [~, ~, text] = tarnread (f, "TextColumns", "nonnumeric", "Columns", [3 1]);
%!   assert (text, {{"a, b"; "c"; ""}, []});
%!   [~, ~, C] = tarnread (f, "TextColumns", "cells", "Columns", [3 1 2]);
%!   assert (C, {"a, b", 1.5, 2; "c", 3, NaN; NaN, 5, NaN});
%!   [~, ~, C] = tarnread (f, "TextColumns", "cells", "Rows", [2 3], "EmptyValue", 0, "MissingValues", {"c"});
%!   assert (C, {3, 0, 0; 5, 0, 0});
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## What is found: spaces, tabs, a decimal comma, comment lines, sep=.
%!test
%! cases = {"  1   2.5\n -3   4\n",             [1 2.5; -3 4],      " ", ".", 0;
%!          "a\tb\n1\t2\n3\t4\n",               [1 2; 3 4],         "\t", ".", 1;
%!          "t;v\n1;-47,6204\n2;0,5\n",         [1 -47.6204; 2 0.5], ";", ",", 1;
%!          "# name: B\n# rows: 2\n 1 2\n 3 4\n", [1 2; 3 4],         " ", ".", 0;
%!          "sep=|\nx|y\n1|2\n",                [1 2],              "|", ".", 1;
%!          "sep=;\n1;2\n",                      [1 2],              ";", ".", 0;
%!          "sep=;\r\n1;2\r\n",                  [1 2],              ";", ".", 0;
%!          "1\r2\r3\r",                        [1; 2; 3],          ",", ".", 0};
%! for k = 1:rows (cases)
%!   f = write_file (cases{k, 1});
%!   unwind_protect
%!     [M, names, ~, o] = tarnread (f);
%!     assert (M, cases{k, 2});
%!     assert (isempty (names), o.HeaderLines == 0);
%!     assert ({o.Delimiter, o.DecimalSeparator, o.HeaderLines}, cases(k, 3:5));
%!   unwind_protect_cleanup
%!     delete (f);
%!   end_unwind_protect
%! endfor

## What a new user met: a decimal comma given alone, thousands that are no
## decimal commas, #N/A that is no comment, a header of numbers' names, a
## name over two lines, row names, a wider header, a header alone, a first
## record with a number in it.
%!test
%! cases = {"x;y\n1,5;2,25\n",               {"DecimalSeparator", ","},   [1.5 2.25],             {"x", "y"};
%!          "x\ty\n1,5\t2,25\n",             {"DecimalSeparator", ","},   [1.5 2.25],             {"x", "y"};
%!          "id\tpop\n1\t1,234\n2\t950\n",    {},                          [1 NaN; 2 950],         {"id", "pop"};
%!          "id\tpop\n1\t1,234\n2\t950\n",    {"ThousandsSeparator", ","}, [1 1234; 2 950],        {"id", "pop"};
%!          "a;b\n1.234,5;2\n",               {"ThousandsSeparator", "."}, [1234.5 2],             {"a", "b"};
%!          "a;b\n1.234,5;2\n",               {},                          [1234.5 2],             {"a", "b"};
%!          "#N/A,1\n2,3\n",                   {},                          [NaN 1; 2 3],           {};
%!          "# exported\nx,y\n1,2\n#N/A,3\n",  {},                          [1 2; NaN 3],           {"x", "y"};
%!          "\"2019\",\"2020\"\n1,2\n",         {},                          [1 2],                  {"2019", "2020"};
%!          "id,\"Temp\n(C)\"\n1,2\n",          {},                          [1 2],                  {"id", "Temp\n(C)"};
%!          "x y\nr1 1.5 2\nr2 3.5 4\n",        {},                          [NaN 1.5 2; NaN 3.5 4], {"", "x", "y"};
%!          "a,b,c,d\n1,2\n",                  {},                          [1 2 NaN NaN],          {"a", "b", "c", "d"};
%!          "a,b,c\n",                         {},                          zeros(0, 3),            {"a", "b", "c"};
%!          "-,2\n3,4\n",                      {},                          [NaN 2; 3 4],           {};
%!          "a  b  c\n1  2  3\n4     6\n",     {},                          [1 2 3; 4 NaN 6],       {"a", "b", "c"};
%!          "a  b  c\n1  2  3\n4     6\n",     {"Delimiter", " "},          [1 2 3; 4 6 NaN],       {"a", "b", "c"};
%!          "id  name\n1   Al Li\n2   Bo\n",    {},                          [1 NaN; 2 NaN],         {"id", "name"};
%!          "x y\n1 2\n",                      {"ColumnStarts", [1 3]},     [1 2],                  {"x", "y"}};
%! for k = 1:rows (cases)
%!   f = write_file (cases{k, 1});
%!   unwind_protect
%!     [M, names] = tarnread (f, cases{k, 2}{:});
%!     assert (M, cases{k, 3});
%!     assert (names, cases{k, 4});
%!   unwind_protect_cleanup
%!     delete (f);
%!   end_unwind_protect
%! endfor
%! f = write_file ("x y\nr1 1.5 2\n");
%! unwind_protect
%!   assert (tarnread (f, "Columns", "y"), 2);
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## Every encoding the option names: the same table, its texts in the
## encoding's own letters, saved in it with and without a byte order mark,
## reads the same numbers and gives its names and texts in UTF-8; the
## options output names the encoding, and a later call given it reads the
## same.  A UTF-16 or UTF-32 mark is read without Encoding too ("" below),
## and decides the byte order of "UTF-16" and "UTF-32"; without a mark,
## they take the first character's, and a file named in none is found by
## its zero bytes.
%!test
%! ## {Encoding given, encoding of the bytes, mark, the two texts}
%! latin = {"Zoë", "Señor"};  cjk = {"東京", "表示"};
%! cases = {"UTF-8",        "UTF-8",        [],            latin;
%!          "UTF-8",        "UTF-8",        [239 187 191], cjk;
%!          "UTF-16LE",     "UTF-16LE",     [],            cjk;
%!          "UTF-16LE",     "UTF-16LE",     [255 254],     cjk;
%!          "utf16be",      "UTF-16BE",     [],            latin;
%!          "UTF-16BE",     "UTF-16BE",     [254 255],     cjk;
%!          "UTF-16",       "UTF-16LE",     [],            cjk;
%!          "UTF-16",       "UTF-16BE",     [],            cjk;
%!          "UTF-16",       "UTF-16BE",     [254 255],     cjk;
%!          "UTF-16LE",     "UTF-16BE",     [254 255],     latin;
%!          "",             "UTF-16LE",     [255 254],     cjk;
%!          "",             "UTF-16BE",     [254 255],     cjk;
%!          "UTF-32LE",     "UTF-32LE",     [],            cjk;
%!          "UTF-32LE",     "UTF-32LE",     [255 254 0 0], cjk;
%!          "UTF-32BE",     "UTF-32BE",     [],            latin;
%!          "UTF-32",       "UTF-32BE",     [0 0 254 255], cjk;
%!          "UTF-32",       "UTF-32LE",     [],            cjk;
%!          "",             "UTF-32LE",     [255 254 0 0], cjk;
%!          "",             "UTF-32BE",     [0 0 254 255], latin;
%!          "",             "UTF-16LE",     [],            cjk;
%!          "",             "UTF-16BE",     [],            latin;
%!          "",             "UTF-32LE",     [],            cjk;
%!          "ISO-8859-1",   "ISO-8859-1",   [],            latin;
%!          "latin1",       "ISO-8859-1",   [],            latin;
%!          "ISO-8859-15",  "ISO-8859-15",  [],            {"Œuvre", "€"};
%!          "Windows-1252", "CP1252",       [],            {"€uro", "“q”"};
%!          "cp1251",       "CP1251",       [],            {"Москва", "Київ"};
%!          "ISO-8859-7",   "ISO-8859-7",   [],            {"Αθήνα", "Ωμέγα"};
%!          "KOI8-R",       "KOI8-R",       [],            {"Москва", "Пермь"};
%!          "Shift_JIS",    "SHIFT_JIS",    [],            cjk;
%!          "sjis",         "SHIFT_JIS",    [],            {"ソフト", "能力"};
%!          "EUC-JP",       "EUC-JP",       [],            {"東京", "大阪"};
%!          "GBK",          "GBK",          [],            {"北京", "上海"};
%!          "GB18030",      "GB18030",      [],            {"北京", "€"};
%!          "Big5",         "BIG5",         [],            {"臺北", "功能"};
%!          "EUC-KR",       "EUC-KR",       [],            {"서울", "부산"};
%!          "CP949",        "CP949",        [],            {"서울", "똠방"}};
%! f = [tempname() ".csv"];
%! unwind_protect
%!   for k = 1:rows (cases)
%!     [given, written, mark, texts] = cases{k, :};
%!     bytes = unicode2native (sprintf ("a,b,name\n1,2,%s\n3,4,%s\n", texts{:}), written);
%!     fid = fopen (f, "w"); fwrite (fid, [mark double(bytes)]); fclose (fid);
%!     options = {};
%!     if (! isempty (given))
%!       options = {"Encoding", given};
%!     endif
%!     [M, names, text, used] = tarnread (f, options{:});
%!     assert (M, [1 2 NaN; 3 4 NaN]);
%!     assert (names, {"a", "b", "name"});
%!     assert (text{3}, texts(:));
%!     assert (isfield (used, "Encoding"), ! isempty (given));
%!     assert (tarnread (f, used), M);
%!   endfor
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## A character whose second byte is the delimiter splits nothing: 表 in
## Shift_JIS is 95 5C ("\"), 弋 in Big5 A4 7C ("|").
%!test
%! ## {encoding, delimiter, the character's bytes, it in UTF-8, options}
%! cases = {"Shift_JIS", "\\", [149 92],  "表", {"Delimiter", "\\"};
%!          "Big5",      "|",  [164 124], "弋", {"Delimiter", "|"};
%!          "Big5",      "|",  [164 124], "弋", {}};
%! f = [tempname() ".txt"];
%! unwind_protect
%!   for k = 1:rows (cases)
%!     [encoding, delimiter, character, text, options] = cases{k, :};
%!     fid = fopen (f, "w");
%!     fwrite (fid, [double(["n" delimiter "v\n"]) character double([delimiter "2\n"]) character double([delimiter "3\n"])]);
%!     fclose (fid);
%!     [M, names, t] = tarnread (f, "Encoding", encoding, options{:});
%!     assert (M, [NaN 2; NaN 3]);
%!     assert (names, {"n", "v"});
%!     assert (t{1}, {text; text});
%!   endfor
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## Decoded, the file's lines are the text's: the rules' errors and the
## lines output name the same lines as for the file in UTF-8.
%!test
%! f = [tempname() ".csv"];
%! unwind_protect
%!   for encoding = {"UTF-16LE", "UTF-32BE", "Shift_JIS"}
%!     bytes = unicode2native ("a,b\n\n1,2\n表,,3\n\"x,4\n", encoding{1});
%!     fid = fopen (f, "w"); fwrite (fid, bytes); fclose (fid);
%!     fail ("tarnread (f, 'Encoding', encoding{1})", "line 5 is never closed");
%!     fail ("tarnread (f, 'Encoding', encoding{1}, 'ConsecutiveDelimitersRule', 'error')",
%!           "line 4 has consecutive delimiters");
%!     [~, ~, ~, ~, lines] = tarnread (f, "Encoding", encoding{1}, "Rows", 2);
%!     assert (lines, [3; 4]);
%!   endfor
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## A file that is not in the encoding named (or marked): refused, naming the
## file, the first byte (from 0, the mark counted) that starts no character
## and its line.
%!test
%! cases = {"Shift_JIS", [double("a,b\n1,") 129 10],       "byte 6 (line 2)";
%!          "EUC-KR",    [double("a\n") 176 10],            "byte 2 (line 2)";
%!          "GB18030",   [double("a,b\n") 129 48 129],      "byte 4 (line 2)";
%!          "UTF-16LE",  [97 0 10 0 10 0 65],               "byte 6 (line 3)";
%!          "UTF-16LE",  [97 0 0 220 10 0],                 "byte 2 (line 1)";
%!          "UTF-16BE",  [0 97 216 0 0 10],                 "byte 2 (line 1)";
%!          "",          [255 254 0 216 65 0],              "byte 2 (line 1)";
%!          "UTF-32BE",  [0 0 0 97 0 17 0 0],               "byte 4 (line 1)";
%!          "UTF-32LE",  [97 0 0 0 0 216 0 0],              "byte 4 (line 1)";
%!          "UTF-32LE",  [97 0 0 0 10 0],                   "byte 4 (line 1)"};
%! f = [tempname() ".csv"];
%! unwind_protect
%!   for k = 1:rows (cases)
%!     [encoding, bytes, where] = cases{k, :};
%!     fid = fopen (f, "w"); fwrite (fid, bytes); fclose (fid);
%!     options = {};
%!     if (! isempty (encoding))
%!       options = {"Encoding", encoding};
%!     endif
%!     try
%!       tarnread (f, options{:});
%!       error ("%s: no error", encoding);
%!     catch err
%!       assert (err.identifier, "tarnread:encoding");
%!       assert (index (err.message, [f " is not "]) > 0, err.message);
%!       assert (index (err.message, where) > 0, err.message);
%!     end_try_catch
%!   endfor
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## Numbers trimmed of the text around them: the header found on the fields
## so read, the option reported and taken back, 64-bit integers exact.
%!test
%! cases = {"item,price\napple,$1.50\npear,$2.25\n", {}, [NaN 1.5; NaN 2.25], {"item", "price"};
%!          "SD1;ST1\n12,5 %;13\n", {}, [12.5 13], {"SD1", "ST1"};
%!          "$9007199254740993,x\n", {"OutputType", "int64"}, [int64(2^53)+1, 0], {}};
%! for k = 1:rows (cases)
%!   f = write_file (cases{k, 1});
%!   unwind_protect
%!     [M, names, ~, o] = tarnread (f, "TrimNonNumeric", true, cases{k, 2}{:});
%!     assert (M, cases{k, 3});
%!     assert (names, cases{k, 4});
%!     assert (o.TrimNonNumeric, true);
%!     assert (tarnread (f, o), M);
%!   unwind_protect_cleanup
%!     delete (f);
%!   end_unwind_protect
%! endfor

## Options given are used as given: an escape for the delimiter, a decimal
## comma, a comment text, missing texts, columns by number.
%!test
%! f = write_file ("// note\n1,5\t-\t2\n3\tNA\t-1\n");
%! unwind_protect
%!   M = tarnread (f, "Delimiter", '\t', "DecimalSeparator", ",", "CommentStyle", "//",
%!                 "MissingValues", {"-", "-1"}, "EmptyValue", 0, "Columns", [3 1]);
%!   assert (M, [2 1.5; 0 3]);
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## The exact doubles, by their bits: a halfway case, the smallest subnormal,
## overflow, a number that a 32-bit x87 build rounds wrongly.
%!test
%! f = write_file ("9007199254740993;4.9406564584124654e-324;1e309;1143506246534187e14\n");
%! unwind_protect
%!   M = tarnread (f, "Delimiter", ";");
%!   assert (num2hex (M), ["4340000000000000"; "0000000000000001"; "7ff0000000000000"; "45f717c9ea7b72e7"]);
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## QuotedText: quoted values as text where a number stands unquoted, their
## texts given; a file that quotes every field reads as numbers.
%!test
%! cases = {"a,b\n\"007\",1\n\"NA\",\"2\"\n\"1,5\",3\n", [NaN 1; NaN NaN; NaN 3], {"007"; "NA"; "1,5"};
%!          "\"1\",\"2\"\n\"NA\",\"3\"\n",              [1 2; NaN 3],          [];
%!          "x;y\n\"1,5\";2\n\"2i\";3\n",             [NaN 2; NaN 3],        {"1,5"; "2i"}};
%! for k = 1:rows (cases)
%!   f = write_file (cases{k, 1});
%!   unwind_protect
%!     [M, ~, t] = tarnread (f, "QuotedText", true);
%!     assert (M, cases{k, 2});
%!     if (isempty (cases{k, 3}))
%!       assert (all (cellfun ("isempty", t)));
%!     else
%!       assert (t{1}, cases{k, 3});
%!     endif
%!   unwind_protect_cleanup
%!     delete (f);
%!   end_unwind_protect
%! endfor

## Fortran's exponents, where asked for: exactly the doubles of "e", the
## letter after an exponent or without one's digits no exponent.
%!test
%! f = write_file ("a,b,c,d,e,f,g\n1D+05,3.5d-2,-2d0,1e5d3,1d,infd2,1\n");
%! unwind_protect
%!   assert (tarnread (f), [NaN NaN NaN NaN NaN NaN 1]);
%!   [M, ~, ~, o] = tarnread (f, "ExponentCharacter", "eEdD");
%!   assert (M, [1e5 3.5e-2 -2 NaN NaN NaN 1]);
%!   assert (o.ExponentCharacter, "eEdD");
%!   assert (tarnread (f, o), M);
%!   assert (tarnread (f, "ExponentCharacter", "eEd"), [NaN 3.5e-2 -2 NaN NaN NaN 1]);
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## Complex fields make M complex, each part exact; a bare i is text.
%!test
%! f = write_file ("1+2i,3\n-4.5-0.25j,2i\ni,1e300-1e-300I\n");
%! unwind_protect
%!   M = tarnread (f);
%!   assert (M, [1+2i, 3; -4.5-0.25i, 2i; NaN, complex(1e300, -1e-300)]);
%!   assert (class (tarnread (f, "OutputType", "single")), "single");
%!   fail ("tarnread (f, 'OutputType', 'int32')", "complex numbers");
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## OutputType: 64-bit integers from their digits, exactly and saturated;
## other numbers and the other types as Octave converts a double.
%!test
%! f = write_file ("9007199254740993,-9223372036854775809,18446744073709551615,2.5,NaN,-1\n");
%! unwind_protect
%!   [M, ~, ~, o] = tarnread (f, "OutputType", "int64");
%!   assert (M, [int64(2^53)+1, intmin("int64"), intmax("int64"), 3, 0, -1]);
%!   assert (tarnread (f, o), M);
%!   assert (tarnread (f, "OutputType", "uint64"), [uint64(2^53)+1, 0, intmax("uint64"), 3, 0, 0]);
%!   assert (tarnread (f, "OutputType", "int8"), int8 ([127 -128 127 3 0 -1]));
%!   assert (tarnread (f, "OutputType", "single"), single ([2^53 -2^63 2^64 2.5 NaN -1]));
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

%!test
%! f = write_file ("");
%! unwind_protect
%!   [M, names] = tarnread (f);
%!   assert (size (M), [0 0]);
%!   assert (names, {});
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## The record rules: joined and leading delimiters, empty lines as rows;
## the options output takes them to a second read; "error" names the line.
%!test
%! f = write_file (",a,,b\n\n,1,,2\n3,4\n");
%! unwind_protect
%!   [M, names, ~, o] = tarnread (f, "HeaderLines", 1, "ConsecutiveDelimitersRule", "join",
%!                                "LeadingDelimitersRule", "ignore", "EmptyLineRule", "read");
%!   assert (M, [NaN NaN; 1 2; 3 4]);
%!   assert (names, {"a", "b"});
%!   assert ({o.ConsecutiveDelimitersRule, o.LeadingDelimitersRule, o.EmptyLineRule}, {"join", "ignore", "read"});
%!   assert (tarnread (f, o), M);
%!   fail ("tarnread (f, 'HeaderLines', 1, 'EmptyLineRule', 'error')", "line 2 is empty");
%!   fail ("tarnread (f, 'ConsecutiveDelimitersRule', 'error')", "line 3 has consecutive delimiters");
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

%!error <Invalid call> tarnread ()
%!error <Invalid call> tarnread ("f.csv", "HeaderLines")
%!error <unknown option 'Header'> tarnread ("f.csv", "Header", 1)
%!error <HeaderLines must be an integer> tarnread ("f.csv", "HeaderLines", -1)
%!error <Delimiter must be one character> tarnread ("f.csv", "Delimiter", ".")
%!error <DecimalSeparator must be> tarnread ("f.csv", "DecimalSeparator", ";")
%!error <ThousandsSeparator must be> tarnread ("f.csv", "ThousandsSeparator", "_")
%!error <ThousandsSeparator must not be the DecimalSeparator> tarnread ("f.csv", "ThousandsSeparator", ".", "DecimalSeparator", ".")
%!error <ExponentCharacter must be "eE"> tarnread ("f.csv", "ExponentCharacter", "dD")
%!error <QuotedText must be true or false> tarnread ("f.csv", "QuotedText", "yes")
%!error <OutputType must be "double"> tarnread ("f.csv", "OutputType", "int128")
%!error <Encoding 'no-such-code' is not known \(UTF-8, UTF-16> tarnread ("f.csv", "Encoding", "no-such-code")
%!error <MissingValues must be a cell> tarnread ("f.csv", "MissingValues", "NA")
%!error <Columns must be column numbers> tarnread ("f.csv", "Columns", 0)
%!error <EmptyValue must be a real scalar> tarnread ("f.csv", "EmptyValue", [1 2])
%!error <EmptyLineRule must be "read", "skip" or "error"> tarnread ("f.csv", "EmptyLineRule", "keep")
%!error <TrimNonNumeric must be true or false> tarnread ("f.csv", "TrimNonNumeric", "yes")
%!error <cannot open .*no-such-file.csv> tarnread ("no-such-file.csv")

%!demo
%! ## A table with a header line, an empty field and a quoted text:
%! f = [tempname() ".csv"];
%! fid = fopen (f, "w");
%! fprintf (fid, "t,x,note\n0,1.5,\"first, of two\"\n1,,\n2,2.25,last\n");
%! fclose (fid);
%! [M, names, text, options] = tarnread (f)
%! delete (f);

%!demo
%! ## Dates as numbers: an ISO date column, a column of date-times with an
%! ## offset, and US dates read by a layout.
%! f = [tempname() ".csv"];
%! fid = fopen (f, "w");
%! fprintf (fid, "day,arrived,paid\n2024-03-01,2024-03-01T14:30+01:00,3/4/2024\n2024-03-02,2024-03-02 09:15:30,12/31/2024\n");
%! fclose (fid);
%! [M, names, ~, options] = tarnread (f, "DateFormat", "mm/dd/yyyy");
%! datestr (M)
%! options.DateColumns
%! delete (f);
