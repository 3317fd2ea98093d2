## -*- texinfo -*-
## @deftypefn  {} {} tarnwrite (@var{file}, @var{M})
## @deftypefnx {} {} tarnwrite (@var{file}, @var{M}, @var{name}, @var{value}, @dots{})
## Write the matrix @var{M} to @var{file} as delimited text: one line a row,
## one field an element, each number in the fewest digits that read back to
## exactly it; or, for a name ending in .xlsx or .xlsm (or with
## @qcode{"FileType"} @qcode{"spreadsheet"}), as a workbook of one sheet
## (see Workbooks below).
##
## @code{tarnread} of the file gives @var{M} back bit for bit (NaN payloads
## aside), and so do C's @code{strtod}, @code{dlmread}, R and pandas:
## @itemize
## @item A whole number of at most 2^53 in magnitude is written as an
## integer: @qcode{"3"}, @qcode{"-0"}, @qcode{"1000000"},
## @qcode{"9007199254740992"}.
## @item Any other number in its shortest digits (of all the decimals that
## read back to it, one with fewest digits, the nearest of them), plain or
## with an exponent, whichever is shorter: @qcode{"0.1"}, @qcode{"1.5e-07"},
## @qcode{"1e+300"}, @qcode{"5e-324"}; but never more than 18 digits before
## the point (R's @code{fread} takes a longer integer for text):
## @qcode{"1.2345678901234568e+20"}.
## @item @qcode{"Inf"}, @qcode{"-Inf"}; NaN as the @qcode{"MissingText"}.
## @end itemize
##
## Where a text as it stands would read back as something else, it is
## written so that it does not:
## @itemize
## @item An empty @qcode{"MissingText"} is written as @qcode{""} in the last
## column: an empty field there would leave a one-column record blank (no
## row) or end every record with the delimiter (no column).
## @item A @qcode{"MissingText"} that starts with @qcode{"#"} or @qcode{"%"}
## (@qcode{"#N/A"}) is quoted in the first column, where a reader would
## take its line for a comment.
## @item Without a @qcode{"Header"}, the NaN of a first row, where the
## @qcode{"MissingText"} reads as text (@qcode{"missing"}, not
## @qcode{"NA"} or @qcode{"NaN"}), are written as empty fields: as text
## above numbers they might read as a header.
## @item With a decimal comma, a number of 1 to 3 digits before the comma
## and exactly 3 after it (@code{1.234}) gets a fourth decimal,
## @qcode{"1,2340"}: @qcode{"1,234"} may as well be 1234 with its
## thousands grouped, and no reader should guess.  One column with a
## decimal comma shows no delimiter: the file starts with a line
## @qcode{"sep=;"}, as spreadsheets write it, which @code{tarnread} and
## spreadsheet programs read.
## @end itemize
##
## @var{M} is a matrix of doubles, singles, integers or logicals, real or
## (doubles and singles) complex.  A
## single is written in the fewest digits that read back to that single
## (@code{single (0.1)} as @qcode{"0.1"}); integers of every type exactly
## (@code{intmin ("int64")} as @qcode{"-9223372036854775808"}); logicals
## as 0 and 1; a complex number as @qcode{"a+bi"}, both parts always, each
## in its fewest exact digits (@qcode{"1+2i"}, @qcode{"-4.5-0.25i"},
## @qcode{"0+2i"}, @qcode{"1-0i"}), which @code{tarnread} reads back
## exactly: NaN in either part is the @qcode{"MissingText"}, and an
## infinite imaginary part, which no text reads back as, is refused
## (@qcode{"tarnwrite:complex"}).  Sparse (write @code{full (@var{M})}),
## struct, text and N-d arrays are refused.  An empty @var{M} writes the header
## alone, or an empty file.
##
## @var{M} may also be a 2-D cell array, each cell a number (real or
## complex) or logical scalar (written as above), a text (a char row), or
## empty (an empty field); anything else is refused, naming the cell.
## Texts are quoted as @qcode{"QuoteText"} says.
##
## With texts: @code{[M, names, text] = tarnread (f); tarnwrite (g, M,
## "Header", names, "Text", text)} writes the table back, so that
## @code{tarnread (g)} gives @var{M}, @var{names} and @var{text} again.
##
## @example
## @group
## tarnwrite ("out.csv", [0.1 2; 1e-7 NaN], "Header", @{"x", "y"@})
## type out.csv
##   @print{} x,y
##   @print{} 0.1,2
##   @print{} 1e-07,NaN
## @end group
## @end example
##
## Options, as name/value pairs (names in any case):
## @table @asis
## @item @qcode{"Delimiter"}
## One character or an escape such as @qcode{'\t'} (default @qcode{","};
## @qcode{";"} with a decimal comma).  Not a digit, a letter, @qcode{"+"},
## @qcode{"-"}, @qcode{"."}, @qcode{"}, CR, LF or the decimal separator.
## @item @qcode{"Header"}
## A cell array of names, one for each column, written as the first line;
## a name is quoted (@qcode{""} for a quote) where it holds a delimiter a
## reader may find (@qcode{","}, tab, @qcode{";"}, @qcode{"|"}, a blank), a
## quote or a line end, starts with @qcode{"#"}, @qcode{"%"} or
## @qcode{"sep="}, or would read as a number (@qcode{"2019"}), a missing
## text or nothing, so that @code{tarnread} finds the header and gives the
## names back as they are.  It finds it where a name stands above a column
## with a number in it: a header over columns of nothing but a text
## @qcode{"MissingText"}, or of nothing but empty names and missing texts,
## is written as asked but must be read with @qcode{"HeaderLines"}.
## @item @qcode{"MissingText"}
## What NaN is written as (default @qcode{"NaN"}; @qcode{""} writes an
## empty field, @qcode{""} in the last column).  No delimiter, quote or line
## end.  A text that reads as a number (@qcode{"-999"}) reads back as that
## number unless @code{tarnread} is given it in @qcode{"MissingValues"}.
## @item @qcode{"Precision"}
## Significant digits, 1 to 17, for fewer than the exact ones: each double or
## single correctly rounded to them, trailing zeros left out, laid out by the
## rules above (@code{pi} with 3 as @qcode{"3.14"}, @code{123456} as
## @qcode{"123000"}); integer types stay exact.  Such a file no longer reads
## back exactly.
## @item @qcode{"DecimalSeparator"}
## @qcode{"."} (default) or @qcode{","}, as @code{tarnread} takes it.
## @item @qcode{"LineEnd"}
## @qcode{"\n"} (default) or @qcode{"\r\n"}.
## @item @qcode{"Append"}
## @code{true} to write at the end of @var{file} (made if missing) instead
## of replacing it.  The header is written only into an empty or new file;
## a last line that no line end closes is closed first.  The rows are
## written as the file's own records are, in what the call does not give:
## its delimiter (runs of blanks as one blank), decimal mark and line end,
## so that @qcode{[3.5 4]} appended to @qcode{"a;b\r\n1,5;2\r\n"} is
## @qcode{"3,5;4\r\n"}.  Refused (@qcode{"tarnwrite:append"}), the file
## kept: a file of UTF-16 or UTF-32, which UTF-8 rows would damage; one
## whose columns are aligned by blanks, unless @qcode{"Delimiter"} is given;
## and a style the other options cannot be written in (an empty
## @qcode{"MissingText"} between blanks).
## @item @qcode{"Text"}
## @code{tarnread}'s third output for a numeric @var{M}: for each column
## @code{[]} or a column of texts, one a row.  A text is written in its
## element's place where the element is NaN (a text, or an empty field
## for @qcode{""}) or where the text reads as the element itself
## (@qcode{"02134"}, @qcode{"1.50"} as they were); elsewhere the element
## as it now is.
## @item @qcode{"QuoteText"}
## @qcode{"minimal"} (default): a text is quoted where it holds the
## delimiter, a quote (written twice), a line end, blanks at an end (or any
## blank with @qcode{"Delimiter"} @qcode{" "}), starts with @qcode{"#"},
## @qcode{"%"} or @qcode{"sep="} in the first column, or is empty in the
## last column, or would read as a number, a missing text or a date
## (@qcode{"007"}, @qcode{"NaN"}, @qcode{"1d5"}, @qcode{"2i"}, @qcode{"NA"},
## the @qcode{"MissingText"}, @qcode{"2020-01-01"}: so that
## @code{tarnread} with @qcode{"QuotedText"} and the file calls give them
## back as texts); @qcode{"all"}: every text; @qcode{"none"}: none, as
## given.
## @item @qcode{"DateColumns"}
## Columns of dates to write as dates, by number (from 1) or, with
## @qcode{"Header"}, by name (the @qcode{DateColumns} of @code{tarnread}'s
## options output fit): each value a @code{datenum} (or POSIX seconds), or
## NaN (written as the @qcode{"MissingText"}).  ISO 8601 by default:
## @qcode{"yyyy-mm-dd"} where every value of the column is a whole day, else
## @qcode{"yyyy-mm-dd HH:MM:SS"} with the fewest fraction digits (none to
## six) that @code{tarnread} reads back to the same double.  A date's text
## is quoted as any text is (@qcode{"QuoteText"}), where it holds the
## delimiter (a blank, a @qcode{"/"}).  Every value that @code{tarnread}
## gives for a date is written: those of years 0 to 9999, and the first
## moment of year 10000, which a text of the last moment of 9999 reads as
## (@qcode{"9999-12-31T23:59:59.9999999"}), written as that moment.  Any
## other value is refused (@qcode{"tarnwrite:date"}) before anything is
## written.  @var{M} must be double.
## @item @qcode{"DateFormat"}
## A layout in @code{datestr}'s codes (as @code{tarnread} takes it) to
## write the date columns by instead: @qcode{"mm/dd/yyyy"},
## @qcode{"dd-mmm-yyyy HH:MM"}; the time of day rounded to the layout's
## finest field (@qcode{FFF}: three digits), and without a time the day the
## value falls in.  With @qcode{"yy"} only years 1969 to 2068 are written,
## those two digits read back as; a value of another year is refused.
## @item @qcode{"Dates"}
## @qcode{"datenum"} (default) or @qcode{"posix"}: the date columns hold
## seconds since 1970-01-01 00:00 UTC.
## @item @qcode{"FileType"}
## @qcode{"text"}: a text file whatever the name; @qcode{"spreadsheet"}: a
## workbook whatever the name.  Without it a name ending in .xlsx or .xlsm
## is a workbook, any other a text file; names ending in .xls, .xlsb,
## .ods, .xltx or .xltm are refused (@qcode{"tarnwrite:spreadsheet"}),
## forms not written here.
## @item @qcode{"Sheet"}
## A workbook's sheet name (default: an existing workbook's first sheet,
## a new one's @qcode{"Sheet1"}), matched in any case: at most 31
## characters, none of @qcode{": \ / ? * [ ]"} or a control, not starting
## or ending with an apostrophe, not @qcode{"History"}.
## @item @qcode{"Range"}
## Where a workbook's cells start: a cell (@qcode{"B3"}), or a range
## (@qcode{"B3:D9"}) whose top-left cell that is; all of @var{M} is
## written from there.
## @item @qcode{"WriteMode"}
## For a workbook that exists (one that does not is written new in every
## mode):
## @table @asis
## @item @qcode{"inplace"} (default)
## @var{M} is written into the sheet at @qcode{"Range"}'s top-left cell;
## every other cell of the sheet (its value, type, style, formula) and
## every other sheet are kept.
## @item @qcode{"overwritesheet"}
## The sheet's cells are all replaced by @var{M}'s; the other sheets are
## kept.
## @item @qcode{"append"}
## @var{M}'s rows go below the sheet's last row holding a value or a
## formula, from @qcode{"Range"}'s column (else A); the @qcode{"Header"}
## only into a sheet holding no data.  Past row 1,048,576 it is refused.
## @item @qcode{"replacefile"}
## The file is replaced by a new workbook of one sheet.
## @end table
## In the first three a @qcode{"Sheet"} the workbook does not hold is
## added at its end; without @qcode{"Sheet"} the first sheet is written.
## Of the workbook's parts only these may change: the sheet written (its
## cells alone: its columns' widths, views, merged ranges and the like
## stay as they are), the shared strings (new texts added after those
## there, which keep their numbers), the styles (only to add a date
## style), and the workbook's sheet list, its relationships and the
## content types (only when a sheet or the shared strings are added, or
## the calculation chain dropped: a write that replaces a cell holding a
## formula drops xl/calcChain.xml, which would name it, and the spreadsheet
## programs make it anew); every other part is copied byte for byte, and
## docProps/app.xml is not updated.  Only .xlsx and .xlsm workbooks are written into: another file
## under such a name, a damaged workbook or an encrypted one
## (@qcode{"tarnwrite:encrypted"}) is refused and left as it was (give
## @qcode{"replacefile"} to replace it).  So is a write that would replace
## the first cell of a shared formula (one filled down or across) whose
## other cells it keeps, as they would name a formula that is gone.  For a
## text file:
## @qcode{"overwrite"} (as without it) or @qcode{"append"} (as
## @qcode{"Append"}).
## @item @qcode{"Sync"}
## @code{true} to force the text to the disk before it takes the file's
## place, and the folder's entry after (as careful databases do): then a
## power cut or a crash of the system leaves the old text or the new one,
## never an empty file.  Without it, the old file stays on any failure of
## the call or of Octave, but the system may write the new text to the
## disk only after the rename, and a power cut then can leave an empty or
## partial file on file systems that do not order the two (ext4 by default
## does).  It costs a disk flush: here 0.5 ms more for a small file, 70 ms
## more for 55 MB.
## @end table
##
## Nothing is lost on failure.  A new text is written beside @var{file}
## under a temporary name, readable by you alone, and takes its place only
## once complete (a link is followed: the file it points to is replaced,
## keeping its permissions, or made there if missing; a file you may not
## write is refused); when appending, a failure cuts the file back to its
## old length.  A full disk, a missing folder, no permission, or Ctrl-C
## leaves the old file as it was and no temporary file behind.  A pipe or a
## device is written into straight; Ctrl-C ends a write into a pipe whose
## reader takes nothing.  Errors carry identifiers:
## @qcode{"tarnwrite:open"} and @qcode{"tarnwrite:write"} (with the
## system's reason), @qcode{"tarnwrite:folder"}, @qcode{"tarnwrite:option"},
## @qcode{"tarnwrite:matrix"}, @qcode{"tarnwrite:date"}.
##
## Workbooks: @var{M} is written as one sheet (.xlsx; a .xlsm name gets a
## macro-enabled workbook, holding no macros), from the @qcode{"Range"}'s
## cell, under the @qcode{"Header"}'s names as a first row of texts:
## @itemize
## @item A number as a number cell in its shortest exact digits, which
## @code{tarnread} reads back bit for bit (@code{-0} and subnormals too);
## a single in its own shortest digits, an integer as its value.
## @item A text (a cell array's, or @qcode{"Text"}'s where the element is
## NaN) as a shared string: @qcode{"007"} stays a text.  A
## @qcode{"Text"} entry that reads as its element gives way to the number,
## and an empty one is no cell, as NaN.
## @item A logical (of a logical @var{M}, or a cell) as a boolean cell.
## @item NaN as no cell, or as the @qcode{"MissingText"} when one is given
## (an empty cell of a cell array as no cell, or then an empty text).
## @item Inf and -Inf as the texts @qcode{"Inf"} and @qcode{"-Inf"}, which
## no number cell holds and this package's readers read as infinities.
## @item In a @qcode{"DateColumns"} column (datenums), a date cell of its
## serial day (1900 date system), shown as @qcode{"yyyy-mm-dd"} where every
## value is a whole day, else @qcode{"yyyy-mm-dd hh:mm:ss"}; @code{tarnread}
## gives the datenums back.
## @end itemize
## Refused before anything is written (@qcode{"tarnwrite:spreadsheet"}):
## more than 1,048,576 rows (the header's counted) or 16,384 columns from
## the top-left cell, a text over 32,767 characters or not UTF-8, a
## complex number (@qcode{"tarnwrite:complex"}); the options of a text
## file's layout (@qcode{"Delimiter"}, @qcode{"DecimalSeparator"},
## @qcode{"QuoteText"}, @qcode{"LineEnd"}, @qcode{"Append"},
## @qcode{"DateFormat"}, @qcode{"Dates"} @qcode{"posix"},
## @qcode{"Precision"} below 17), naming the option
## (@qcode{"tarnwrite:option"}).  The workbook is written beside
## @var{file} and takes its place only once whole, as a text is.  A build
## without zlib writes no workbooks, and says so.
##
## Large matrices are written on several threads at once: as many as
## @env{TARNSPLIT_THREADS} says, else @env{OMP_NUM_THREADS}, else the
## processors Octave may run on.  The file is the same for any number of
## threads.
## @seealso{tarnread, tarnsplit, dlmwrite, csvwrite}
## @end deftypefn

## The call, its options and the file are all handled by the compiled
## __tarnwrite__: checks here would cost more than writing a small matrix.
function tarnwrite (varargin)
  __tarnwrite__ (varargin{:});
endfunction

%!function text = written (M, varargin)
%!  f = [tempname() ".csv"];
%!  unwind_protect
%!    tarnwrite (f, M, varargin{:});
%!    text = fileread (f);
%!  unwind_protect_cleanup
%!    unlink (f);
%!  end_unwind_protect
%!endfunction

## Dates: a file of ISO dates and date-times read and written back is the
## same text; layouts, POSIX seconds, NaN and the values refused.
%!test
%! f = [tempname() ".csv"];
%! g = [tempname() ".csv"];
%! bytes = ["day,stamp,x\n2020-01-01,2020-06-15 13:45:30.25,1\n0000-02-29,2021-03-01 00:00:00,2\n" ...
%!          "9999-12-31,1999-12-31 23:59:59.999,3\n"];
%! fid = fopen (f, "w");
%! fwrite (fid, bytes);
%! fclose (fid);
%! unwind_protect
%!   [M, names, text, o] = tarnread (f);
%!   tarnwrite (g, M, "Header", names, "Text", text, "DateColumns", o.DateColumns);
%!   assert (fileread (g), bytes);
%!   assert (written ([datenum(2020, 1, 5, 12, 30, 0) 1; NaN 2], "DateColumns", 1, "DateFormat", "dd-mmm-yyyy HH:MM PM",
%!                    "MissingText", "NA"), "05-Jan-2020 12:30 PM,1\nNA,2\n");
%!   assert (written ([1e9; 86400], "DateColumns", 1, "Dates", "posix"), "2001-09-09 01:46:40\n1970-01-02 00:00:00\n");
%!   assert (written ([86400; 0], "DateColumns", 1, "Dates", "posix"), "1970-01-02\n1970-01-01\n");
%!   assert (written ([737791 5], "Header", {"d", "v"}, "DateColumns", {"d"}), "d,v\n2020-01-01,5\n");
%!   ## A missing date as the default MissingText writes it: read back, by
%!   ## the numbers alone too.
%!   tarnwrite (g, [737791 1; NaN 2], "DateColumns", 1);
%!   assert (fileread (g), "2020-01-01,1\nNaN,2\n");
%!   assert (tarnread (g), [737791 1; NaN 2]);
%!   [M, ~, ~, o] = tarnread (g);
%!   assert (o.DateColumns, 1);
%!   ## Quoted where the delimiter is in them; read back as they were.
%!   noon = datenum (2020, 1, 1, 12, 0, 0);
%!   cases = {{" "}, "\"2020-01-01 12:00:00\" 1\n";
%!            {"/", "DateFormat", "mm/dd/yyyy HH:MM"}, "\"01/01/2020 12:00\"/1\n"};
%!   for k = 1:rows (cases)
%!     tarnwrite (g, [noon 1], "DateColumns", 1, "Delimiter", cases{k, 1}{:});
%!     assert (fileread (g), cases{k, 2});
%!     assert (tarnread (g, "Delimiter", cases{k, 1}{:}), [noon 1]);
%!   endfor
%!   ## Every value read is written: the end of year 9999 as its last moment.
%!   fid = fopen (f, "w");
%!   fwrite (fid, "x\n9999-12-31T23:59:59.999999\n");
%!   fclose (fid);
%!   [M, ~, ~, o] = tarnread (f);
%!   assert (M, 3652426);
%!   tarnwrite (g, M, "DateColumns", o.DateColumns);
%!   assert (fileread (g), "9999-12-31 23:59:59.99999\n");
%!   assert (tarnread (g), M);
%!   ## "yy": 1969 to 2068 only, refused before anything is written.
%!   assert (written (datenum ([1969 1 1; 2068 12 31]), "DateColumns", 1, "DateFormat", "mm/dd/yy"),
%!           "01/01/69\n12/31/68\n");
%!   tarnwrite (g, 1);
%!   fail ("tarnwrite (g, datenum ([2020 1 1; 1950 3 4]), 'DateColumns', 1, 'DateFormat', 'mm/dd/yy')",
%!         "M\\(2, 1\\), in a date column, is no date of years 1969 to 2068");
%!   assert (fileread (g), "1\n");
%!   fail ("tarnwrite (g, [1e9 2], 'DateColumns', 1)", "M\\(1, 1\\), in a date column, is no date");
%!   fail ("tarnwrite (g, [Inf 2], 'DateColumns', 1)", "no date of years 0 to 9999");
%!   fail ("tarnwrite (g, int32 ([737791 2]), 'DateColumns', 1)", "DateColumns need M of doubles");
%!   fail ("tarnwrite (g, [737791 2i], 'DateColumns', 1)", "M is complex");
%!   fail ("tarnwrite (g, [737791 2], 'DateColumns', 3)", "names column 3 of 2");
%!   fail ("tarnwrite (g, [737791 2], 'DateColumns', {'d'})", "which the Header does not");
%!   fail ("tarnwrite (g, [737791 2], 'DateColumns', 1, 'DateFormat', 'YYYY')", "'Y' is no code");
%!   fail ("tarnwrite (g, [737791 2], 'DateColumns', 1, 'Dates', 'text')", "Dates must be");
%! unwind_protect_cleanup
%!   delete (f);
%!   if (exist (g, "file"))
%!     delete (g);
%!   endif
%! end_unwind_protect

## Complex numbers and texts that look like values, written and read back
## (texts with QuotedText, which keeps them where numbers are unquoted).
%!test
%! f = [tempname() ".csv"];
%! unwind_protect
%!   M = complex ([1 -4.5; 0 -0; 1e300 NaN], [2 -0.25; 2 -0; 5e-324 0]);
%!   tarnwrite (f, M);
%!   assert (fileread (f), "1+2i,-4.5-0.25i\n0+2i,-0-0i\n1e+300+5e-324i,NaN\n");
%!   R = tarnread (f);
%!   assert (R, M);
%!   assert (signbit (real (R)), signbit (real (M)));  # every sign of zero
%!   assert (signbit (imag (R))(1:5), signbit (imag (M))(1:5));
%!   tarnwrite (f, single ([0.1+0.2i 3]));
%!   assert (tarnread (f, "OutputType", "single"), single ([0.1+0.2i 3]));
%!   C = {"007", 1; "1d5", 2; "2i", 3; "NA", 4; "2020-01-01", 5; "NaN", 6};
%!   tarnwrite (f, C);
%!   [R, ~, t] = tarnread (f, "QuotedText", true, "TextColumns", "cells");
%!   assert (t, C);
%!   assert (R(:, 1), NaN (6, 1));
%!   R = tarnread (f);  # without QuotedText, quotes change no value
%!   assert (R([1 2 6], 1), [7; NaN; NaN]);
%!   assert (R(3, 1), 2i);
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## Texts: a table read with its texts is written back as it was (zip
## codes with their zeros, quoted texts, empty fields); an element
## changed since is written as it now is; cell arrays; quoting.
%!test
%! f = [tempname() ".csv"];
%! g = [tempname() ".csv"];
%! unwind_protect
%!   fid = fopen (f, "w");
%!   fputs (fid, "zip,price,note\n02134,1.50,\"a, \"\"b\"\"\"\n10001,2,\n-,3.25,plain\n");
%!   fclose (fid);
%!   [M, names, text] = tarnread (f);
%!   tarnwrite (g, M, "Header", names, "Text", text);
%!   assert (fileread (g), "zip,price,note\n02134,1.5,\"a, \"\"b\"\"\"\n10001,2,\"\"\n-,3.25,plain\n");
%!   [M2, names2, text2] = tarnread (g);
%!   assert ({M2, names2, text2}, {M, names, text});
%!   M(2, 1) = 10002;
%!   tarnwrite (g, M, "Header", names, "Text", text, "QuoteText", "all");
%!   assert (fileread (g), "zip,price,note\n\"02134\",1.5,\"a, \"\"b\"\"\"\n10002,2,\"\"\n\"-\",3.25,\"plain\"\n");
%! unwind_protect_cleanup
%!   unlink (f);
%!   unlink (g);
%! end_unwind_protect
%! assert (written ({"x", 1.5; true, []; int64(-2^62), single(0.1)}), "x,1.5\n1,\"\"\n-4611686018427387904,0.1\n");
%! assert (written ({" a", "b;c", "#d"}, "Delimiter", ";"), "\" a\";\"b;c\";#d\n");
%! assert (written ({"# a b"}, "Delimiter", " "), "\"# a b\"\n");
%! assert (written ({"sep=x"}), "\"sep=x\"\n");

%!error <cell \(2, 1\) holds a 1x2 double> tarnwrite ("x.csv", {1; [1 2]})
%!error <Text has 1 entries for 2 columns> tarnwrite ("x.csv", [1 2], "Text", {[]})
%!error <Text's entry 2 must be \[\] or 1 texts> tarnwrite ("x.csv", [1 2], "Text", {[], {"a"; "b"}})
%!error <Text goes with a numeric M> tarnwrite ("x.csv", {1}, "Text", {[]})
%!error <QuoteText must be> tarnwrite ("x.csv", {1}, "QuoteText", "some")

## The texts of the rules, and the round trip through tarnread.
%!test
%! M = [3 -0 1e6 2^53; 0.1 1.5e-7 1e300 5e-324; Inf -Inf NaN 2^53+2; 2^60 1e18 -1e17 0.5];
%! assert (written (M), ["3,-0,1000000,9007199254740992\n" ...
%!                       "0.1,1.5e-07,1e+300,5e-324\n" ...
%!                       "Inf,-Inf,NaN,9007199254740994\n" ...
%!                       "1.152921504606847e+18,1e+18,-1e+17,0.5\n"]);
%! f = [tempname() ".csv"];
%! unwind_protect
%!   R = rand (200, 7) .* 10 .^ randi ([-300 300], 200, 7);
%!   tarnwrite (f, R);
%!   assert (isequal (tarnread (f), R));
%! unwind_protect_cleanup
%!   unlink (f);
%! end_unwind_protect

## Element types.
%!assert (written (single ([0.1 pi 16777216])), "0.1,3.1415927,16777216\n")
%!assert (written ([intmin("int64") intmax("int64")]), "-9223372036854775808,9223372036854775807\n")
%!assert (written (intmax ("uint64")), "18446744073709551615\n")
%!assert (written ([true false]), "1,0\n")
%!assert (written (int8 ([1; -2])), "1\n-2\n")
%!assert (isempty (written (zeros (0, 3))))

## Options.
%!assert (written ([1 NaN], "MissingText", ""), "1,\"\"\n")

## What must be written so that it reads back: an empty last field, a
## comment mark first, a first row that would read as names, names that
## read as numbers, one column with a decimal comma, a decimal comma that
## could group thousands.
%!assert (written ([NaN; 1], "MissingText", ""), "\"\"\n1\n")
%!assert (written ([NaN NaN; 1 NaN], "MissingText", "#N/A"), "\"#N/A\",#N/A\n1,#N/A\n")
%!assert (written ([NaN NaN; 1 2], "MissingText", "missing"), ",\"\"\n1,2\n")
%!assert (written ([1 2], "Header", {"2019", "x y"}), "\"2019\",\"x y\"\n1,2\n")
%!assert (written ([1.5; 2.25], "DecimalSeparator", ","), "sep=;\n1,5\n2,25\n")
%!assert (written ([1.234 -15.678 0.5], "DecimalSeparator", ","), "1,2340;-15,6780;0,5\n")
%!test
%! f = [tempname() ".csv"];
%! unwind_protect
%!   cases = {[1.5; 2.25], {"DecimalSeparator", ","};
%!            [NaN; 1; 2], {"MissingText", ""};
%!            [1 NaN; 2 NaN], {"MissingText", ""};
%!            [NaN NaN; 1 2; NaN 3], {"MissingText", "missing"};
%!            [1.234 2; 3 4], {"DecimalSeparator", ",", "Delimiter", "\t"};
%!            [NaN 1; 2 3], {"MissingText", "#N/A"}};
%!   for k = 1:rows (cases)
%!     tarnwrite (f, cases{k, 1}, cases{k, 2}{:});
%!     assert (tarnread (f), cases{k, 1});
%!   endfor
%!   tarnwrite (f, [1 2; 3 4], "Header", {"2019", "2020"});
%!   [M, names] = tarnread (f);
%!   assert (M, [1 2; 3 4]);
%!   assert (names, {"2019", "2020"});
%!   tarnwrite (f, zeros (0, 2), "Header", {"a", "b"});
%!   [M, names] = tarnread (f);
%!   assert (size (M), [0 2]);
%!   assert (names, {"a", "b"});
%!   tarnwrite (f, [1 2], "Header", {"id", "Temp\n(C)"});
%!   [M, names] = tarnread (f);
%!   assert (names, {"id", "Temp\n(C)"});
%!   assert (tarnread (f, "Columns", "id"), 1);
%! unwind_protect_cleanup
%!   unlink (f);
%! end_unwind_protect
%!assert (written ([1.5 NaN], "DecimalSeparator", ",", "missingtext", "NA"), "1,5;NA\n")
%!assert (written ([pi 123456 1e-5*pi], "Precision", 3), "3.14,123000,3.14e-05\n")
%!assert (written ([1 2; 3 4], "Delimiter", '\t', "LineEnd", '\r\n'), "1\t2\r\n3\t4\r\n")
%!assert (written ([1 2], "Header", {"a,b", "say \"hi\""}), "\"a,b\",\"say \"\"hi\"\"\"\n1,2\n")

## Appending: the header only into a new file; an open last line closed.
%!test
%! f = [tempname() ".csv"];
%! unwind_protect
%!   tarnwrite (f, [1 2], "Header", {"a", "b"}, "Append", true);
%!   tarnwrite (f, [3 4], "Header", {"a", "b"}, "Append", true);
%!   assert (fileread (f), "a,b\n1,2\n3,4\n");
%!   fid = fopen (f, "w"); fputs (fid, "x,y\n5,6"); fclose (fid);
%!   tarnwrite (f, [7 8], "Append", true);
%!   assert (fileread (f), "x,y\n5,6\n7,8\n");
%!   ## The file's own delimiter, decimal mark and line end, unless given.
%!   fid = fopen (f, "w"); fputs (fid, "a;b\r\n1,5;2\r\n"); fclose (fid);
%!   tarnwrite (f, [3.5 4], "Append", true);
%!   tarnwrite (f, [5 6], "Append", true, "Delimiter", "\t", "LineEnd", "\n");
%!   assert (fileread (f), "a;b\r\n1,5;2\r\n3,5;4\r\n5\t6\n");
%!   ## A file that rows written so would damage is refused, and kept.
%!   old = [uint8([255 254]), uint8(reshape ([double("a\tb\n"); zeros(1, 4)], 1, []))];
%!   fid = fopen (f, "w"); fwrite (fid, old); fclose (fid);
%!   fail ("tarnwrite (f, [1 2], 'Append', true)", "UTF-16");
%!   fid = fopen (f); assert (fread (fid, Inf, "uint8=>uint8")', old); fclose (fid);
%! unwind_protect_cleanup
%!   unlink (f);
%! end_unwind_protect

## A file whose name is near the limit is replaced as any other.
%!test
%! d = tempname ();
%! mkdir (d);
%! f = fullfile (d, [repmat("a", 1, 240) ".csv"]);
%! unwind_protect
%!   fid = fopen (f, "w"); fputs (fid, "old\n"); fclose (fid);
%!   tarnwrite (f, [1 2]);
%!   assert (fileread (f), "1,2\n");
%!   assert (numel (dir (d)), 3);
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, "local");
%!   rmdir (d, "s");
%! end_unwind_protect

## Errors leave the file as it was.
%!test
%! f = [tempname() ".csv"];
%! unwind_protect
%!   fid = fopen (f, "w"); fputs (fid, "old\n"); fclose (fid);
%!   fail ("tarnwrite (f, struct (\"a\", 1))", "tarnwrite: M must be a numeric");
%!   fail ("tarnwrite (f, [1 complex(1, -Inf)])", "M\\(1, 2\\) is complex with an infinite imaginary part");
%!   fail ("tarnwrite (f, [1 2], \"Header\", {\"a\"})", "Header has 1 names for 2 columns");
%!   fail ("tarnwrite (f, 1, \"Delimiter\", \".\")", "Delimiter must be");
%!   fail ("tarnwrite (f, 1, \"Precision\", 18)", "Precision must be");
%!   fail ("tarnwrite (f, 1, \"Colour\", 1)", "unknown option 'Colour'");
%!   assert (fileread (f), "old\n");
%! unwind_protect_cleanup
%!   unlink (f);
%! end_unwind_protect
%!error <is a folder> tarnwrite (tempdir (), 1)
%!error <cannot open .*No such file or directory> tarnwrite (fullfile (tempname (), "x.csv"), 1)
%!error <sparse: write full> tarnwrite ("x.csv", sparse (1))
%!error <real or complex> tarnwrite ("x.csv", ones (2, 2, 2))
%!error <M is complex> tarnwrite ("x.csv", 1i, "Text", {[]})
%!error <Invalid call> tarnwrite ("x.csv")

%!demo
%! ## A table written in the shortest exact digits, and read back.
%! f = [tempname() ".csv"];
%! M = [0.1 2/3 1e6; -0 pi NaN];
%! tarnwrite (f, M, "Header", {"a", "b", "c"});
%! type (f)
%! [R, names] = tarnread (f);
%! isequaln (R, M)
%! unlink (f);

## Workbooks, read back by tarnread: doubles bit for bit (-0, subnormals,
## the infinities as texts, NaN as no cell or the MissingText), the header,
## texts of any kind in elements' places, dates with fractions of a day,
## the sheet's name and top-left cell; an existing workbook replaced with
## WriteMode "replacefile".
%!test
%! f = [tempname() ".xlsx"];
%! unwind_protect
%!   A = randn (30, 4) .* 10 .^ randi ([-300 300], 30, 4);
%!   A(1:2, :) = [-0, 5e-324, -4.9e-322, 1e308; Inf, -Inf, NaN, 2^53];
%!   tarnwrite (f, A, "Header", {"a", "b & c", " d ", "007"}, "Sheet", "My data", "Range", "C5:Z99");
%!   [M, names] = tarnread (f, "Sheet", "My data");
%!   assert (isequaln (M, A) && isequal (signbit (M), signbit (A)));
%!   assert (names, {"a", "b & c", " d ", "007"});
%!   assert (tarnread (f, "Sheet", "My data", "Range", "C6:D6"), A(1, 1:2));
%!   assert (sheetnames (f), {"My data"});
%!   ## NaN as the MissingText; texts in NaN elements' places; a text that
%!   ## reads as its element gives way to the number.
%!   text = {{"007"; "x \"y\" <z>"; "1.50"; ""}, []};
%!   tarnwrite (f, [NaN 1; NaN NaN; 1.5 3; NaN 4], "Text", text, "MissingText", "n/a", "WriteMode", "replacefile");
%!   [M, ~, T] = tarnread (f);
%!   assert (M, [NaN 1; NaN NaN; 1.5 3; NaN 4]);
%!   assert (T{1}, {"007"; "x \"y\" <z>"; "1.5"; "n/a"});   # 1.5 a number cell, read as its digits
%!   assert (T{2}, {"1"; "n/a"; "3"; "4"});
%!   ## Dates with fractions of a day back exactly, as serial days.
%!   D = [datenum(2024, 2, 29, 13, 45, 30.25) 1; datenum(1900, 3, 1) 2; datenum(2031, 12, 31, 23, 59, 59.5) 3];
%!   tarnwrite (f, D, "DateColumns", 1, "WriteMode", "replacefile");
%!   assert (tarnread (f), D);
%!   assert (tarnread (f, "Dates", "serial")(:, 1), D(:, 1) - 693960);
%!   ## Logicals as booleans.
%!   tarnwrite (f, logical ([1 0 1]), "WriteMode", "replacefile");
%!   assert (tarnread (f), [1 0 1]);
%! unwind_protect_cleanup
%!   if (exist (f, "file"))
%!     delete (f);
%!   endif
%! end_unwind_protect

## Writing into an existing workbook: the default mode twice, the second
## write keeping the first's cells and the other sheet; a new sheet added;
## appended rows; a sheet overwritten. A file that is no workbook, under a
## workbook's name, and an encrypted workbook are refused and kept.
%!test
%! f = [tempname() ".xlsx"];
%! unwind_protect
%!   tarnwrite (f, [1 2; 3 4], "Sheet", "Data");
%!   tarnwrite (f, 11, "Sheet", "Notes");
%!   tarnwrite (f, [5 6], "Range", "C1");           # the first sheet, in place
%!   assert (sheetnames (f), {"Data"; "Notes"});
%!   assert (tarnread (f, "Sheet", "Data"), [1 2 5 6; 3 4 NaN NaN]);
%!   assert (tarnread (f, "Sheet", "Notes"), 11);
%!   tarnwrite (f, [7 8], "Sheet", "data", "WriteMode", "append");
%!   assert (tarnread (f, "Sheet", "Data"), [1 2 5 6; 3 4 NaN NaN; 7 8 NaN NaN]);
%!   tarnwrite (f, 9, "Sheet", "Data", "WriteMode", "overwritesheet");
%!   assert (tarnread (f, "Sheet", "Data"), 9);
%!   assert (sheetnames (f), {"Data"; "Notes"});
%!   fid = fopen (f, "w");
%!   fputs (fid, "not a workbook");
%!   fclose (fid);
%!   try
%!     tarnwrite (f, 1);
%!     error ("no error");
%!   catch err
%!     assert (err.identifier, "tarnwrite:spreadsheet");
%!     assert (! isempty (strfind (err.message, "replacefile")), err.message);
%!   end_try_catch
%!   assert (fileread (f), "not a workbook");
%!   ## An encrypted workbook (a compound document holding the encrypted
%!   ## package): refused as one, and kept.
%!   bytes = zeros (1, 1536);
%!   bytes(1:8) = hex2dec ({"D0", "CF", "11", "E0", "A1", "B1", "1A", "E1"});
%!   bytes(641:2:671) = double ("EncryptedPackage");
%!   fid = fopen (f, "w");
%!   fwrite (fid, bytes, "uint8");
%!   fclose (fid);
%!   try
%!     tarnwrite (f, 1);
%!     error ("no error");
%!   catch err
%!     assert (err.identifier, "tarnwrite:encrypted");
%!   end_try_catch
%!   fid = fopen (f);
%!   assert (fread (fid, Inf, "uint8")', bytes);
%!   fclose (fid);
%! unwind_protect_cleanup
%!   if (exist (f, "file"))
%!     delete (f);
%!   endif
%! end_unwind_protect

## Refused before anything is written, the old file kept: a bad sheet
## name or cell, what no sheet holds, a text file's options and WriteMode,
## the forms not written.
%!test
%! f = [tempname() ".xlsx"];
%! unwind_protect
%!   tarnwrite (f, [1 2]);
%!   before = fileread (f);
%!   R = {"WriteMode", "replacefile"};
%!   cases = {{[3 4], "WriteMode", "overwrite"},        "tarnwrite:option", "a text file's";
%!            {[3 4], "Sheet", "a/b", R{:}},            "tarnwrite:option", "Sheet \"a/b\"";
%!            {[3 4], "Sheet", repmat("s", 1, 32), R{:}}, "tarnwrite:option", "31 characters";
%!            {[3 4], "Range", "A0", R{:}},             "tarnwrite:option", "Range must be";
%!            {[3 4], "Range", "B2:A1", R{:}},          "tarnwrite:option", "Range must be";
%!            {ones(1, 16385), R{:}},                   "tarnwrite:spreadsheet", "16384";
%!            {[3 4], "Range", "XFD1", R{:}},           "tarnwrite:spreadsheet", "16384";
%!            {{repmat("t", 1, 32768)}, R{:}},          "tarnwrite:spreadsheet", "32767";
%!            {{"\xff"}, R{:}},                         "tarnwrite:spreadsheet", "UTF-8";
%!            {[3 4], "Header", {"a", repmat("h", 1, 32768)}, R{:}}, "tarnwrite:spreadsheet", "Header's name 2";
%!            {[1+2i 4], R{:}},                         "tarnwrite:complex", "workbook";
%!            {[3 4], "Delimiter", ";", R{:}},          "tarnwrite:option", "Delimiter describes a text file";
%!            {[3 4], "Precision", 5, R{:}},            "tarnwrite:option", "Precision describes a text file";
%!            {[3 4], "Append", true, R{:}},            "tarnwrite:option", "Append describes a text file";
%!            {[3 4], "DateColumns", 1, "Dates", "posix", R{:}}, "tarnwrite:option", "Dates describes a text file"};
%!   for k = 1:rows (cases)
%!     try
%!       tarnwrite (f, cases{k, 1}{:});
%!       error ("no error for case %d", k);
%!     catch err
%!       assert (err.identifier, cases{k, 2});
%!       assert (! isempty (strfind (err.message, cases{k, 3})), err.message);
%!     end_try_catch
%!     assert (strcmp (fileread (f), before), "case %d changed the file", k);
%!   endfor
%!   tarnwrite (f, [3 4], "Precision", 17, R{:});   # the exact digits: taken
%!   assert (tarnread (f), [3 4]);
%!   g = [tempname() ".ods"];
%!   cases = {{g, [1 2]}, "only"; {g, [1 2], "FileType", "spreadsheet"}, "only";
%!            {[f ".csv"], [1 2], "Sheet", "S"}, "written as text";
%!            {[f ".csv"], [1 2], "WriteMode", "inplace"}, "a workbook's"};
%!   for k = 1:rows (cases)
%!     try
%!       tarnwrite (cases{k, 1}{:});
%!       error ("no error for case %d", k);
%!     catch err
%!       assert (! isempty (strfind (err.message, cases{k, 2})), err.message);
%!     end_try_catch
%!   endfor
%!   assert (! exist (g, "file"));
%! unwind_protect_cleanup
%!   if (exist (f, "file"))
%!     delete (f);
%!   endif
%! end_unwind_protect
