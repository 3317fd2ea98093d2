## -*- texinfo -*-
## @deftypefn  {} {@var{C} =} readcell (@var{filename})
## @deftypefnx {} {@var{C} =} readcell (@var{filename}, @var{name}, @var{value}, @dots{})
## Read every field of a delimited text file into the cell array @var{C}, as
## the other numeric host's function of this name does, on
## @code{tarnread}'s engine.
##
## A workbook's sheet (.xlsx, .xlsm, .xltx, .xltm, .ods, .xls) is read the
## same way, from its first row and column that hold a value, or the
## @qcode{"Sheet"} and @qcode{"Range"} given (as @code{readmatrix} takes
## them): each text cell its text as stored (@qcode{"007"} too, blanks at
## its ends kept, a text of blanks alone a text), each number cell its
## exact double, a boolean logical @code{true} or @code{false}, a date cell
## its ISO text (its serial day with @qcode{"DatetimeType"}
## @qcode{"exceldatenum"}), an error, empty or empty-text cell NaN.  A merged
## cell's hidden neighbours are their own values where the workbook kept
## them (empty otherwise).
##
## Each line is a row of @var{C}, the header lines too unless
## @qcode{"NumHeaderLines"}, @qcode{"Range"}, @qcode{"VariableNamesLine"}
## or @qcode{"VariableUnitsLine"} skip them (a first line
## @qcode{"sep=;"} is never one, nor counted); each field a cell:
## a number as a double (exact, as @code{tarnread} reads it; a complex
## one, @qcode{"1+2i"}, as a complex double), a text as a char row
## (unquoted, @qcode{""} as @qcode{"}), an empty field, padding and a
## @qcode{"TreatAsMissing"} text as NaN.  A quoted field that would read as
## a number, a missing value or a date (@qcode{"\"007\""}, @qcode{"\"NaN\""},
## @qcode{"\"2020-01-01\""}) is a text, as @code{writecell} quotes such
## texts, where the file also holds a field unquoted (a number, a date or
## a text) and the quotes keep no delimiter, comma or thousands separator
## inside (@code{tarnread}'s @qcode{"QuotedText"}); a file that quotes
## every field reads as numbers.  So every cell array that @code{writecell}
## writes reads back as it was but a cell of texts alone that all look like
## numbers (@code{@{"1", "2"@}} reads back as @code{@{1, 2@}}).  The other host gives its
## @code{missing} there, which Octave lacks; NaN behaves as it does in
## arithmetic (@code{ismissing} and @code{isnan} find it).
##
## @example
## @group
## ## data.csv:  Time,Temp,Site
## ##            0,21.5,north
## ##            10,,south
## C = readcell ("data.csv")
##   @result{} C =
##       @{
##         [1,1] = Time     [1,2] = Temp     [1,3] = Site
##         [2,1] = 0        [2,2] = 21.500   [2,3] = north
##         [3,1] = 10       [3,2] = NaN      [3,3] = south
##       @}
## @end group
## @end example
##
## Options: those of @code{readmatrix} that apply (@qcode{"NumHeaderLines"},
## @qcode{"VariableNamesLine"}, @qcode{"VariableUnitsLine"},
## @qcode{"Range"}, @qcode{"Delimiter"}, @qcode{"Whitespace"},
## @qcode{"LineEnding"}, @qcode{"CommentStyle"},
## @qcode{"DecimalSeparator"}, @qcode{"ThousandsSeparator"},
## @qcode{"TreatAsMissing"} (default none: @qcode{"NA"} is a text),
## @qcode{"MissingRule"}, @qcode{"ConsecutiveDelimitersRule"},
## @qcode{"EmptyLineRule"}, @qcode{"LeadingDelimitersRule"},
## @qcode{"TrailingDelimitersRule"}, @qcode{"ExpectedNumVariables"},
## @qcode{"FileType"}, @qcode{"Encoding"} (the file is decoded from it to
## UTF-8 before it is split, as @code{tarnread}'s option says), @qcode{"TextType"}), with its errors under
## @qcode{"readcell:"}; readmatrix's options for its numbers
## (@qcode{"OutputType"}, @qcode{"ImportErrorRule"},
## @qcode{"TrimNonNumeric"}) are refused, naming the option.
## A field @qcode{"NaN"} is a number.  Dates are texts with
## @qcode{"DatetimeType"} @qcode{"datetime"} (default) and @qcode{"text"};
## with @qcode{"exceldatenum"}, each date of a column of ISO 8601 dates
## (as @code{readmatrix} finds it, under its header) is its spreadsheet
## serial day (1900 system: the datenum less 693960, one more less before
## 1 March 1900), the header's names
## staying texts.
## @seealso{readmatrix, readvars, writecell, tarnread}
## @end deftypefn

function C = readcell (filename, varargin)
  if (nargin < 1)
    print_usage ();
  endif
  opts = read_options ("readcell", filename, varargin);
  opts.missingGiven = true;  # only the TreatAsMissing texts are missing
  if (strcmp (opts.datetimeType, "exceldatenum") && ! opts.spreadsheet)
    ## The date columns as found under the header, which every line read
    ## here would hide: given, their dates are serial days from the first
    ## line on, and the header's names stay texts.
    ## Found in the whole file, whose header a Range may take in or leave
    ## out: its columns are the file's, as tarnread takes DateColumns.
    found = read_table (setfield (opts, "range", []), filename, [], "");
    dated = [];
    if (isfield (found.used, "DateColumns"))
      dated = found.used.DateColumns;
    endif
    opts.tarnread(end+1:end+2) = {"DateColumns", dated};
  endif
  t = read_table (opts, filename, 0, "cells");
  C = t.text;
  if (! isempty (t.missing))
    C(t.missing) = {NaN};  # the mark that told them apart
  endif
  if (isfield (t.used, "Booleans") && nnz (t.used.Booleans) > 0)
    at = find (t.used.Booleans);  # a sheet's boolean cells, read as 1 and 0
    C(at) = num2cell (t.M(at) != 0);
  endif
  [~, keep_rows, keep_cols] = apply_rules (opts, t.M, t.missing, [], t.place);
  if (numel (keep_rows) < rows (C) || numel (keep_cols) < columns (C))  # a copy only where one is dropped
    C = C(keep_rows, keep_cols);
  endif
  if (! isempty (opts.expectedNumVariables))
    n = opts.expectedNumVariables;
    if (columns (C) > n)
      C = C(:, 1:n);
    else
      C(:, end+1:n) = {NaN};
    endif
  endif
endfunction

%!function f = write_file (bytes)
%!  f = [tempname() ".csv"];
%!  fid = fopen (f, "w");
%!  fwrite (fid, bytes);
%!  fclose (fid);
%!endfunction

## The documented example, quoting, missing values, a part of the file.
%!test
%! f = write_file ("Time,Temp,Site\n0,21.5,north\n10,,\"south, \"\"old\"\"\"\n20,NA,-1.5e3\n");
%! unwind_protect
%!   C = readcell (f);
%!   assert (C, {"Time", "Temp", "Site"; 0, 21.5, "north"; 10, NaN, "south, \"old\""; 20, "NA", -1500});
%!   C = readcell (f, "TreatAsMissing", {"NA"}, "NumHeaderLines", 1);
%!   assert (C, {0, 21.5, "north"; 10, NaN, "south, \"old\""; 20, NaN, -1500});
%!   assert (readcell (f, "Range", "B3:C4"), {NaN, "south, \"old\""; "NA", -1500});
%!   assert (readcell (f, "MissingRule", "omitrow"), {"Time", "Temp", "Site"; 0, 21.5, "north"; 20, "NA", -1500});
%!   assert (readcell (f, "ExpectedNumVariables", 2, "Range", "A1:C2"), {"Time", "Temp"; 0, 21.5});
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## Decimal commas, ragged records, a literal NaN, another encoding.
%!test
%! f = write_file ("x;y\n1,5;nan\n2\n");
%! unwind_protect
%!   assert (readcell (f), {"x", "y"; 1.5, NaN; 2, NaN});
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect
%! f = write_file ("Z\xfcrich,1\n");
%! unwind_protect
%!   assert (readcell (f, "Encoding", "ISO-8859-1"), {"Zürich", 1});
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## Decoded before it is split: UTF-16 without a byte order mark reads as
## numbers, not as NaN or garbage; a Shift_JIS or Big5 character whose second
## byte is the delimiter splits nothing.
%!test
%! utf16 = unicode2native ("a,b,name\n1,2,Zoë\n3,4,東京\n", "UTF-16LE");
%! utf32 = [0 0 254 255 unicode2native("a,b\n1,2\n", "UTF-32BE")];
%! sjis = [double("n\\v\n") 149 92 double("\\2\n")];
%! big5 = [double("n|v\n") 164 124 double("|2\n")];
%! cases = {"UTF-16LE",  utf16, {"a", "b", "name"; 1, 2, "Zoë"; 3, 4, "東京"};
%!          "UTF-32BE",  utf32, {"a", "b"; 1, 2};
%!          "Shift_JIS", sjis,  {"n", "v"; "表", 2};
%!          "Big5",      big5,  {"n", "v"; "弋", 2}};
%! f = [tempname() ".txt"];
%! unwind_protect
%!   for k = 1:rows (cases)
%!     fid = fopen (f, "w"); fwrite (fid, cases{k, 2}); fclose (fid);
%!     options = {"Encoding", cases{k, 1}};
%!     if (strcmp (cases{k, 1}, "Shift_JIS"))
%!       options(end+1:end+2) = {"Delimiter", "\\"};
%!     endif
%!     assert (readcell (f, options{:}), cases{k, 3});
%!   endfor
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## Lines that are no records (a sep= line, whatever the header lines
## given), lines the caller names as the names' and the units', and dates
## as serial days: in readcell, readmatrix, readvars and tarnread alike.
%!test
%! vars = @(varargin) nthargout (1:2, @readvars, varargin{:});
%! cases = {"sep=;\n1,5\n2,25\n",           @readcell,   {},                        {1.5; 2.25};
%!          "sep=;\n1,5\n2,25\n",           @readmatrix, {"NumHeaderLines", 0},     [1.5; 2.25];
%!          "sep=;\r\n1,5\r\n2,25\r\n",     @tarnread,   {"HeaderLines", 0},        [1.5; 2.25];
%!          "sep=;\nx;y\n1;2\n",             @readcell,   {"NumHeaderLines", 1},     {1, 2};
%!          "sep=;\nx;y\n1;2\n",             @readcell,   {"Range", "A2"},           {1, 2};
%!          "title\nx,y\nm,s\n1,2\n",         @readcell,   {"VariableNamesLine", 2, "VariableUnitsLine", 3}, {1, 2};
%!          "title\nx,y\nm,s\n1,2\n",         @readmatrix, {"VariableNamesLine", 2, "VariableUnitsLine", 3}, [1 2];
%!          "title\nx,y\nm,s\n1,2\n",         vars,        {"VariableUnitsLine", 3},  {1, 2};
%!          "x,y\nm,s\n1,2\n3,4\n",          @tarnread,   {"VariableNamesLine", 1},  [1 2; 3 4];
%!          "x,y\nm,s\n1,2\n3,4\n",          @readmatrix, {"VariableNamesLine", 1},  [1 2; 3 4];
%!          "x,y\nm,s\n1,2\n3,4\n",          vars,        {"VariableNamesLine", 1},  {[1; 3], [2; 4]};
%!          "x,y\nm,s\n1,2\n3,4\n",          @readcell,   {"VariableNamesLine", 1, "VariableUnitsLine", 0}, {"m", "s"; 1, 2; 3, 4};
%!          "when,v\n2024-03-01,1\n2024-03-02 12:00,\n", @readcell, {"DatetimeType", "exceldatenum"}, ...
%!          {"when", "v"; 45352, 1; 45353.5, NaN};
%!          "d,v\n2024-03-01,1\nx,2\n",      @readcell,   {"DatetimeType", "exceldatenum"}, {"d", "v"; "2024-03-01", 1; "x", 2};
%!          "when,v\n2024-03-01,1\n",          @readcell,   {"DatetimeType", "exceldatenum", "Range", "A1:B2"}, {"when", "v"; 45352, 1};
%!          "when,v\n2024-03-01,1\n",          @readcell,   {"DatetimeType", "exceldatenum", "Range", "A2"}, {45352, 1}};
%! for k = 1:rows (cases)
%!   f = write_file (cases{k, 1});
%!   unwind_protect
%!     assert (cases{k, 2} (f, cases{k, 3}{:}), cases{k, 4});
%!   unwind_protect_cleanup
%!     delete (f);
%!   end_unwind_protect
%! endfor
%! f = [tempname() ".csv"];
%! unwind_protect
%!   tarnwrite (f, [1.5; 2.25], "DecimalSeparator", ",");
%!   assert (readcell (f), {1.5; 2.25});
%!   ## A text quoted beside a number: no ',' is the decimal mark's to keep.
%!   tarnwrite (f, {"1,5", 2.5}, "DecimalSeparator", ",");
%!   assert (readcell (f, "DecimalSeparator", ","), {"1,5", 2.5});
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

%!error <readmatrix's options> readcell ("x.csv", "OutputType", "single")
%!error <cannot open> readcell ("x.xlsx")

%!demo
%! f = [tempname() ".csv"];
%! fid = fopen (f, "w");
%! fputs (fid, "Name,Age,City\nAda,36,London\nAlan,41,\n");
%! fclose (fid);
%! C = readcell (f)
%! delete (f);
