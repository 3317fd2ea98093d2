## -*- texinfo -*-
## @deftypefn  {} {@var{A} =} readmatrix (@var{filename})
## @deftypefnx {} {@var{A} =} readmatrix (@var{filename}, @var{name}, @var{value}, @dots{})
## Read the numbers of a delimited text file into the matrix @var{A}, as the
## other numeric host's function of this name does, on @code{tarnread}'s
## engine: the same exact doubles, the same speed.
##
## The delimiter, the decimal mark and the lines above the data (a header
## line) are found as @code{tarnread} finds them.  Each data line is a row
## of @var{A}, each field a column; a field that is empty, missing or no
## number (a text, a date) is NaN.  Numbers are read exactly, Fortran's
## exponents too (@qcode{"1.5D+03"} as @qcode{"1.5e+03"}).
##
## A workbook (.xlsx, .xlsm, .xltx, .xltm, .ods) is read from its first sheet, or
## the @qcode{"Sheet"} named, from its first row and column with a value:
## each number cell is the very double the workbook stores, a text cell is
## NaN (even "007"), a boolean 1 or 0, an error cell (@qcode{"#N/A"}) and
## an empty one NaN, a formula its cached value (NaN where the program that
## wrote it kept none), a date cell NaN as a date text is (a serial day with
## @qcode{"DatetimeType"} @qcode{"exceldatenum"}).  The header is found as
## in a text file; an empty row is an empty line; infinities, which sheets
## cannot hold, are read from the inline texts @qcode{"Inf"} and
## @qcode{"-Inf"} as the writers write them.
##
## @example
## @group
## ## data.csv:  Time,Temp,Site
## ##            0,21.5,north
## ##            10,,south
## A = readmatrix ("data.csv")
##   @result{} A =
##         0   21.5000       NaN
##        10       NaN       NaN
## A = readmatrix ("data.csv", "Range", "A2:B3", "OutputType", "int32")
##   @result{} A =
##        0  22
##       10   0
## @end group
## @end example
##
## Options, as name/value pairs (names in any case):
## @table @asis
## @item @qcode{"NumHeaderLines"}
## Lines to skip before the data, whatever they hold (default: found).  A
## first line @qcode{"sep=;"}, as spreadsheet programs write it, is never
## data and none of these lines: they are counted after it, as
## @qcode{"Range"}'s lines are.
## @item @qcode{"VariableNamesLine"}, @qcode{"VariableUnitsLine"}
## The lines (counted as @qcode{"NumHeaderLines"} counts them) of the
## columns' names and units: the data starts below both, unless
## @qcode{"NumHeaderLines"} or @qcode{"Range"} says where (which must then
## lie below them).  Found where not given: a record of texts right under
## the names (found or given), above the numbers, is their units.
## @item @qcode{"Range"}
## The part of the file to read, counted in the file's own lines and
## fields: @qcode{"B2:D10"}, @qcode{"B2"} (from there on), @qcode{"B:D"}
## (columns), @qcode{"2:10"} (lines), @code{[r c]} or @code{[r1 c1 r2 c2]};
## lines and columns count from 1 in every form (@qcode{"A0:B1"} is refused).
## A range that starts at line @var{r} skips the @var{r}-1 lines above it,
## a header too: from line 1 a header is read as a row of NaN.  A first
## line @qcode{"sep=;"} is not counted.  Lines are
## counted up to the range's first; below it, each record is a row (comment
## lines are none, nor are blank ones unless @qcode{"EmptyLineRule"} is
## @qcode{"read"}).
## In a workbook: its cells, @qcode{"B2:D10"}, @qcode{"B2"}, @qcode{"B:D"},
## @qcode{"2:10"}, @code{[r c]}, @code{[r1 c1 r2 c2]}, with a sheet
## (@qcode{"Data!B2:D10"}, @qcode{"'Q1 2024'!B:D"}) or a name the workbook
## defines for such a range; the header is found within the range.
## @item @qcode{"Delimiter"}
## One character, an escape such as @qcode{'\t'}, or a name:
## @qcode{"comma"}, @qcode{"space"}, @qcode{"tab"}, @qcode{"semi"},
## @qcode{"bar"}; or a cell array of several, each of which splits fields:
## a space among them is one delimiter as the others are (with
## @qcode{"ConsecutiveDelimitersRule"} @qcode{"join"}, runs are one), where
## @qcode{" "} alone splits at runs of spaces and tabs.  A delimiter of
## several characters, such as @qcode{"::"}, is refused.
## @item @qcode{"ConsecutiveDelimitersRule"}
## @qcode{"split"} (default), each delimiter right after another makes a
## field; @qcode{"join"}, a run of them (blanks between too) is one;
## @qcode{"error"} (@qcode{"readmatrix:rule"}, naming the line).  With
## @qcode{"Delimiter"} @qcode{" "} runs of spaces and tabs are always one.
## @item @qcode{"LeadingDelimitersRule"}
## Delimiters before a line's first field: @qcode{"keep"} (default),
## @qcode{"ignore"} or @qcode{"error"}.
## @item @qcode{"TrailingDelimitersRule"}
## A delimiter after a line's last field: @qcode{"keep"} (default) and
## @qcode{"ignore"} read the same (empty columns at the end that no line
## fills are no columns), or @qcode{"error"}.
## @item @qcode{"EmptyLineRule"}
## Lines of nothing but blanks: @qcode{"skip"} (default), @qcode{"read"}
## (a row of NaN each) or @qcode{"error"}.
## @item @qcode{"Whitespace"}
## @qcode{" \b\t"} (the default) or @qcode{" \t"}: spaces and tabs at
## both ends of a field are always left out.  Any other value (@qcode{""},
## to keep them) is refused, naming the option.
## @item @qcode{"LineEnding"}
## @qcode{"\n"}, @qcode{"\r"} or @qcode{"\r\n"}, or a cell array of them:
## all three line ends are always read, so the value is checked and needs
## nothing more.
## @item @qcode{"CommentStyle"}
## The text that starts a comment line (default: @qcode{"#"} or
## @qcode{"%"} found).
## @item @qcode{"DecimalSeparator"}, @qcode{"ThousandsSeparator"}
## As @code{tarnread} takes them: @qcode{"1.234,5"} with @qcode{","} and
## @qcode{"."} is 1234.5.
## @item @qcode{"TreatAsMissing"}
## A text or a cell array of texts that stand for a missing value (default:
## @code{tarnread}'s, such as @qcode{"NA"}).
## @item @qcode{"MissingRule"}, @qcode{"ImportErrorRule"}
## What to do with empty or missing fields, and with fields that are no
## number: @qcode{"fill"} (default: NaN), @qcode{"error"}
## (@qcode{"readmatrix:missing"}, @qcode{"readmatrix:import"}, naming the
## first's line and field in the file, as the delimiter rules name lines),
## @qcode{"omitrow"} or @qcode{"omitvar"} (leave out the rows or columns
## that hold one).
## @item @qcode{"ExpectedNumVariables"}
## The columns of @var{A}: more are left out, fewer padded with NaN.
## @item @qcode{"OutputType"}
## @qcode{"double"} (default), @qcode{"single"}, an integer type (rounded
## to the nearest, saturated, NaN as 0, as Octave converts; integers
## written out, such as @qcode{"9223372036854775807"}, exactly: for
## @qcode{"int64"} and @qcode{"uint64"} straight from their digits, never
## through a double), or
## @qcode{"char"} and @qcode{"string"}: a cell array of every field's text
## as written.
## @item @qcode{"TrimNonNumeric"}
## @code{true} reads the number in a field with text before or after it,
## as @code{tarnread}'s option of this name does: @qcode{"$12.50"} as
## 12.5, @qcode{"45%"} as 45, @qcode{"$500/-"} as 500.  The header is
## found on the fields so read: @qcode{"item,price"} above
## @qcode{"apple,$1.50"} is the header.
## @item @qcode{"FileType"}
## @qcode{"text"} or @qcode{"delimitedtext"}, or @qcode{"spreadsheet"}: a
## workbook, as a name ending in .xlsx, .xlsm, .xltx, .xltm or .ods is read
## (below).  A binary .xls workbook is read where the package was built
## with libfreexl: its dates to the whole second, its times of day without
## whole days, its formula, boolean and error cells missing.  Other binary
## workbooks (.xlsb, or .xls without libfreexl) are refused
## (@qcode{"readmatrix:spreadsheet"}), as are encrypted ones
## (@qcode{"readmatrix:encrypted"}).
## @item @qcode{"Sheet"}
## A workbook's sheet, by name or number (default the first);
## @code{sheetnames} lists them.
## @item @qcode{"UseExcel"}
## Taken and changes nothing: workbooks are read by this package's own
## reader.
## @item @qcode{"Encoding"}
## The file's: UTF-8 (default), UTF-16 and UTF-32 (either byte order, with
## or without a byte order mark), ISO-8859-x, Windows-125x, Shift_JIS,
## EUC-JP, GBK, GB18030, Big5, EUC-KR and the others that @code{tarnread}'s
## @qcode{"Encoding"} names.  The file is decoded to UTF-8 before it is
## split (held in memory meanwhile, as @code{tarnread} says), so numbers
## read the same in all of them and the texts of @qcode{"char"} output are
## UTF-8.  A file not in its encoding is refused
## (@qcode{"readmatrix:encoding"}, with the first byte that starts no
## character).
## @item @qcode{"DatetimeType"}
## A column of ISO 8601 dates (as @code{tarnread} finds them):
## @qcode{"datetime"} (default) and @qcode{"text"} give NaN, as for any
## text; @qcode{"exceldatenum"} gives each date's spreadsheet serial day
## (1900 system: the datenum less 693960, 45352 for 1 March 2024, a time
## of day as its fraction; one more less before 1 March 1900, for the 29
## February 1900 that the 1900 system counts).
## @item @qcode{"TextType"}
## @qcode{"char"}, the only text type Octave has; @qcode{"string"} is
## refused.
## @end table
##
## @qcode{"DateLocale"} (dates are read in ISO 8601 form only) and
## @qcode{"VariableNamingRule"} (no names are given) are refused, naming
## the option, as is any option not named here.
##
## Where this function differs from the other host's: comment lines below
## the range's first line are never rows, nor are blank lines unless
## @qcode{"EmptyLineRule"} is @qcode{"read"}; date fields are NaN
## (there is no datetime type); errors carry @qcode{"readmatrix:"}
## identifiers (@qcode{"readmatrix:open"}, @qcode{"readmatrix:option"},
## and the others of @code{tarnread}).
## @seealso{readcell, readvars, writematrix, tarnread}
## @end deftypefn

function A = readmatrix (filename, varargin)
  if (nargin < 1)
    print_usage ();
  endif
  opts = read_options ("readmatrix", filename, varargin);
  as_text = any (strcmp (opts.outputType, {"char", "string"}));
  if (as_text)
    text = "all";
  elseif (! strcmp (opts.importErrorRule, "fill"))
    text = "text";
  else
    text = "";
  endif
  t = read_table (opts, filename, [], text);
  A = t.M;
  bad = [];
  if (! strcmp (opts.importErrorRule, "fill"))
    bad = no_number_fields (A, t.text, t.missing);
  endif
  [A, keep_rows, keep_cols] = apply_rules (opts, A, t.missing, bad, t.place);
  if (as_text)
    A = [t.text{keep_cols}];
    A = A(keep_rows, :);
    if (isempty (A))
      A = cell (numel (keep_rows), numel (keep_cols));
    endif
  endif
  exact = any (strcmp (opts.outputType, {"int64", "uint64"}));
  if (exact && ! isinteger (A))
    ## The rules needed doubles: the integers a double may round come from
    ## a read of their own, as OutputType reads them.
    plain = opts;
    [plain.missingRule, plain.importErrorRule] = deal ("fill", "fill");
    E = read_table (plain, filename, [], "").M(keep_rows, keep_cols);
    big = abs (A) >= flintmax () & E != 0;
    A = cast (A, opts.outputType);
    A(big) = E(big);
  endif
  if (! isempty (opts.expectedNumVariables))
    n = opts.expectedNumVariables;
    if (columns (A) > n)
      A = A(:, 1:n);
    elseif (as_text)
      A(:, end+1:n) = {""};
    else
      A(:, end+1:n) = NaN;
    endif
  endif
  if (! as_text && ! strcmp (opts.outputType, "double"))
    if (iscomplex (A) && ! strcmp (opts.outputType, "single"))
      error ("readmatrix:complex", "readmatrix: %s holds complex numbers, which OutputType %s cannot hold",
             filename, opts.outputType);
    endif
    A = cast (A, opts.outputType);
  endif
endfunction

%!function f = write_file (bytes)
%!  f = [tempname() ".csv"];
%!  fid = fopen (f, "w");
%!  fwrite (fid, bytes);
%!  fclose (fid);
%!endfunction

## The documented examples: a plain matrix; a header, text and an empty
## field; a part of the file as another type.
%!test
%! f = write_file ("6,8,3,1\n5,4,7,3\n1,6,7,10\n4,2,8,2\n2,7,5,9\n");
%! unwind_protect
%!   assert (readmatrix (f), [6 8 3 1; 5 4 7 3; 1 6 7 10; 4 2 8 2; 2 7 5 9]);
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect
%! f = write_file ("Time,Temp,Site\n0,21.5,north\n10,,south\n");
%! unwind_protect
%!   assert (readmatrix (f), [0 21.5 NaN; 10 NaN NaN]);
%!   assert (readmatrix (f, "Range", "A2:B3", "OutputType", "int32"), int32 ([0 22; 10 0]));
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect
%! ## Quoted numbers are numbers here (exports quote codes), beside texts
%! ## and unquoted numbers; complex ones fit no integer type.
%! f = write_file ("id,name,value\n\"17\",\"Ann\",2.5\n\"18\",\"Bob\",3.5\n");
%! unwind_protect
%!   assert (readmatrix (f), [17 NaN 2.5; 18 NaN 3.5]);
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect
%! f = write_file ("1+2i,3\n");
%! unwind_protect
%!   for type = {"int8", "uint16", "int32", "int64"}
%!     try
%!       readmatrix (f, "OutputType", type{1});
%!       error ("no error for %s", type{1});
%!     catch err
%!       assert (err.identifier, "readmatrix:complex");
%!     end_try_catch
%!   endfor
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## Every form of Range, counted in the file's lines and fields.
%!test
%! f = write_file ("title\nx,y,z\n1,2,3\n4,5,6\n7,8,9\n");
%! unwind_protect
%!   cases = {"B3:C4",       [2 3; 5 6];
%!            "B4",          [5 6; 8 9];
%!            "b:c",         [2 3; 5 6; 8 9];
%!            "4:5",         [4 5 6; 7 8 9];
%!            [3 2],         [2 3; 5 6; 8 9];
%!            [3 1 3 2],     [1 2];
%!            "A2:B2",       [NaN NaN];
%!            "D3:E4",       zeros(2, 0)};
%!   for k = 1:rows (cases)
%!     assert (readmatrix (f, "Range", cases{k, 1}), cases{k, 2});
%!   endfor
%!   assert (readmatrix (f, "NumHeaderLines", 2), [1 2 3; 4 5 6; 7 8 9]);
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## The rules for missing fields and for fields that are no number.
%!test
%! f = write_file ("a,b,c\n1,,3\n4,x,6\n7,8,NA\n10,11,NaN\n");
%! unwind_protect
%!   assert (readmatrix (f), [1 NaN 3; 4 NaN 6; 7 8 NaN; 10 11 NaN]);
%!   assert (readmatrix (f, "MissingRule", "omitrow"), [4 NaN 6; 10 11 NaN]);
%!   assert (readmatrix (f, "MissingRule", "omitvar"), [1; 4; 7; 10]);
%!   assert (readmatrix (f, "ImportErrorRule", "omitrow"), [1 NaN 3; 7 8 NaN; 10 11 NaN]);
%!   assert (readmatrix (f, "ImportErrorRule", "omitvar", "MissingRule", "omitrow"), [4 6; 10 NaN]);
%!   assert (readmatrix (f, "TreatAsMissing", "x", "MissingRule", "omitrow"), [7 8 NaN; 10 11 NaN]);
%!   fail ("readmatrix (f, 'MissingRule', 'error')", "line 2, field 2 is empty or missing \\(MissingRule");
%!   fail ("readmatrix (f, 'ImportErrorRule', 'error')", "line 3, field 2 is no number \\(ImportErrorRule");
%!   try
%!     readmatrix (f, "ImportErrorRule", "error");
%!   catch err
%!     assert (err.identifier, "readmatrix:import");
%!   end_try_catch
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## MissingRule and ImportErrorRule "error" name the first field's line and
## field in the file: past comments, blank lines, line ends in quotes and
## the lines above a Range; in readcell and readvars too.
%!test
%! f = write_file ("# note\nx,y\n1,2\n\n\"a\nb\",3\n4,\n5,NA\n");
%! unwind_protect
%!   cases = {@readmatrix, {"MissingRule", "error"},                    "line 7, field 2 is empty or missing";
%!            @readmatrix, {"ImportErrorRule", "error"},                "line 5, field 1 is no number";
%!            @readmatrix, {"Range", "B7:B8", "MissingRule", "error"},  "line 7, field 2 is empty or missing";
%!            @readmatrix, {"Range", "A7:A8", "MissingRule", "error"},  "";
%!            @readcell,   {"MissingRule", "error"},                    "line 7, field 2 is empty or missing";
%!            @readvars,   {"MissingRule", "error"},                    "line 7, field 2 is empty or missing"};
%!   for k = 1:rows (cases)
%!     [call, args, message] = cases{k, :};
%!     try
%!       call (f, args{:});
%!       assert (isempty (message), "no error in case %d", k);
%!     catch err
%!       assert (! isempty (message) && ! isempty (strfind (err.message, message)), err.message);
%!       assert (! isempty (strfind (err.message, f)), err.message);
%!     end_try_catch
%!   endfor
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## Output types, TrimNonNumeric, ExpectedNumVariables.
%!test
%! f = write_file ("price;share;n\n$12,50;45%;300\n-1,5;x;70000\n");
%! unwind_protect
%!   assert (readmatrix (f), [NaN NaN 300; -1.5 NaN 70000]);
%!   assert (readmatrix (f, "TrimNonNumeric", true), [12.5 45 300; -1.5 NaN 70000]);
%!   assert (readmatrix (f, "OutputType", "int16"), int16 ([0 0 300; -2 0 32767]));
%!   assert (readmatrix (f, "OutputType", "uint8"), uint8 ([0 0 255; 0 0 255]));
%!   assert (readmatrix (f, "OutputType", "single"), single ([NaN NaN 300; -1.5 NaN 70000]));
%!   assert (readmatrix (f, "OutputType", "char"), {"$12,50", "45%", "300"; "-1,5", "x", "70000"});
%!   assert (readmatrix (f, "ExpectedNumVariables", 2), [NaN NaN; -1.5 NaN]);
%!   assert (readmatrix (f, "ExpectedNumVariables", 4), [NaN NaN 300 NaN; -1.5 NaN 70000 NaN]);
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## Options passed to the engine: delimiters by name, decimal and thousands
## marks, comments, runs of blanks, the encoding of texts.
%!test
%! cases = {"1|2\n3|4\n",          {"Delimiter", "bar"},                   [1 2; 3 4];
%!          "1\t2\n3\t4\n",        {"Delimiter", {"\\t"}},                 [1 2; 3 4];
%!          "1;2,3\n4,5|6\n",      {"Delimiter", {"semi", ",", "|"}},       [1 2 3; 4 5 6];
%!          "1;2,5\n",             {"Delimiter", "semi", "DecimalSeparator", ","}, [1 2.5];
%!          "1.234,5;2\n",         {"ThousandsSeparator", ".", "DecimalSeparator", ","}, [1234.5 2];
%!          "//c\n1,2\n",          {"CommentStyle", "//"},                 [1 2];
%!          "1   2\n3 4\n",        {"Delimiter", " ", "ConsecutiveDelimitersRule", "join"}, [1 2; 3 4];
%!          "1,2\r\n3,4\r\n",      {"LineEnding", {"\\r\\n", "\\n"}, "Whitespace", " \\t"}, [1 2; 3 4];
%!          "1,2,,\n3,4,,\n",      {"TrailingDelimitersRule", "ignore"},   [1 2; 3 4];
%!          "1,2\n3,4\n",          {"FileType", "delimitedtext", "EmptyLineRule", "skip"}, [1 2; 3 4];
%!          "1,,2\n3,4\n",         {"ConsecutiveDelimitersRule", "join"},  [1 2; 3 4];
%!          "1\t\t2\n",            {"Delimiter", "\t", "ConsecutiveDelimitersRule", "join"}, [1 2];
%!          ",1,2\n,3,4\n",        {"LeadingDelimitersRule", "ignore"},    [1 2; 3 4];
%!          "1,2\n\n3,4\n",        {"EmptyLineRule", "read"},              [1 2; NaN NaN; 3 4];
%!          "1, 2\n3 ,4\n",        {"Delimiter", {" ", ","}},              [1 NaN 2; 3 NaN 4];
%!          "1, 2\n3  4\n",        {"Delimiter", {" ", ","}, "ConsecutiveDelimitersRule", "join"}, [1 2; 3 4]};
%! for k = 1:rows (cases)
%!   f = write_file (cases{k, 1});
%!   unwind_protect
%!     assert (readmatrix (f, cases{k, 2}{:}), cases{k, 3});
%!   unwind_protect_cleanup
%!     delete (f);
%!   end_unwind_protect
%! endfor
%! f = write_file ("caf\xe9,1\n");
%! unwind_protect
%!   assert (readmatrix (f, "OutputType", "char", "Encoding", "ISO-8859-1"), {"café", "1"});
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## Decoded before it is split: the same numbers in every encoding, with and
## without a byte order mark, and the texts of "char" output in UTF-8.
%!test
%! ## {Encoding, the bytes' encoding, mark, a name in it}
%! cases = {"UTF-16LE",     "UTF-16LE",  [],            "Zoë";
%!          "UTF-16BE",     "UTF-16BE",  [254 255],     "東京";
%!          "UTF-16",       "UTF-16LE",  [255 254],     "東京";
%!          "UTF-32BE",     "UTF-32BE",  [],            "東京";
%!          "Windows-1252", "CP1252",    [],            "€uro";
%!          "Shift_JIS",    "SHIFT_JIS", [],            "表示";
%!          "Big5",         "BIG5",      [],            "功能";
%!          "GB18030",      "GB18030",   [],            "北京"};
%! f = [tempname() ".csv"];
%! unwind_protect
%!   for k = 1:rows (cases)
%!     [encoding, written, mark, name] = cases{k, :};
%!     bytes = unicode2native (sprintf ("a,b,name\n1,2,%s\n3,4,x\n", name), written);
%!     fid = fopen (f, "w"); fwrite (fid, [mark double(bytes)]); fclose (fid);
%!     assert (readmatrix (f, "Encoding", encoding), [1 2 NaN; 3 4 NaN]);
%!     assert (readmatrix (f, "Encoding", encoding, "OutputType", "char"), {"1", "2", name; "3", "4", "x"});
%!   endfor
%!   fid = fopen (f, "w"); fwrite (fid, [double("a,b\n1,") 129 10]); fclose (fid);
%!   fail ("readmatrix (f, 'Encoding', 'Shift_JIS')", "is not Shift_JIS: byte 6 \\(line 2\\)");
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## Errors, each with its identifier.
%!test
%! f = write_file ("1,2\n");
%! unwind_protect
%!   cases = {{"Range", "2:1"},                    "readmatrix:option", "Range must be";
%!            {"Range", [0 1]},                    "readmatrix:option", "Range must be";
%!            {"Range", "A0:B1"},                  "readmatrix:option", "Range must be";
%!            {"Range", "0:2"},                    "readmatrix:option", "Range must be";
%!            {"Range", "B0"},                     "readmatrix:option", "Range must be";
%!            {"Delimiter", "::"},                 "readmatrix:option", "several characters";
%!            {"Delimiter", {",", "+"}},           "readmatrix:option", "not a digit, '+'";
%!            {"ConsecutiveDelimitersRule", "one"}, "readmatrix:option", "ConsecutiveDelimitersRule must be";
%!            {"MissingRule", "skip"},             "readmatrix:option", "MissingRule must be";
%!            {"OutputType", "int128"},            "readmatrix:option", "OutputType must be";
%!            {"EmptyLineRule", "keep"},           "readmatrix:option", "EmptyLineRule must be";
%!            {"Whitespace", "_"},                 "readmatrix:option", "Whitespace must be";
%!            {"Whitespace", ""},                  "readmatrix:option", "Whitespace must be";
%!            {"CommentStyle", {"/*", "*/"}},      "readmatrix:option", "block comments";
%!            {"Encoding", "no-such-code"},        "readmatrix:option", "not known";
%!            {"NumHeaderLines", -1},              "readmatrix:option", "integer >= 0";
%!            {"Bogus", 1},                        "readmatrix:option", "unknown option 'Bogus'";
%!            {"Delimiter"},                       "readmatrix:option", "has no value";
%!            {"FileType", "spreadsheet"},         "readmatrix:spreadsheet", "not a workbook";
%!            {"Sheet", 2},                        "readmatrix:option", "Sheet chooses a workbook's sheet";
%!            {"DecimalSeparator", "x"},           "readmatrix:option", "DecimalSeparator"};
%!   for k = 1:rows (cases)
%!     try
%!       readmatrix (f, cases{k, 1}{:});
%!       error ("no error for case %d", k);
%!     catch err
%!       assert (err.identifier, cases{k, 2});
%!       assert (! isempty (strfind (err.message, cases{k, 3})), err.message);
%!     end_try_catch
%!   endfor
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect
%! fail ("readmatrix ('book.xlsx')", "readmatrix: cannot open");
%! fail ("readmatrix ([tempname() '.csv'])", "readmatrix: cannot open");

## The rules given as "error": the first line that breaks one, named.
%!test
%! f = write_file ("1,2\n3,4,\n\n,5,,6\n");
%! unwind_protect
%!   cases = {"TrailingDelimitersRule", 2, "has a delimiter after its last field";
%!            "EmptyLineRule", 3, "is empty";
%!            "LeadingDelimitersRule", 4, "has a delimiter before its first field";
%!            "ConsecutiveDelimitersRule", 4, "has consecutive delimiters"};
%!   for k = 1:rows (cases)
%!     try
%!       readmatrix (f, cases{k, 1}, "error");
%!       error ("no error for %s", cases{k, 1});
%!     catch err
%!       assert (err.identifier, "readmatrix:rule");
%!       assert (! isempty (strfind (err.message, sprintf ("line %d %s", cases{k, 2:3}))), err.message);
%!     end_try_catch
%!   endfor
%!   assert (readmatrix (f, "EmptyLineRule", "read", "ConsecutiveDelimitersRule", "join", "LeadingDelimitersRule", "ignore"),
%!           [1 2; 3 4; NaN NaN; 5 6]);
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## Numbers as programs write them, read exactly: Fortran's exponents,
## 64-bit integers (with the rules and TrimNonNumeric too: a trimmed
## integer is as exact as any).
%!test
%! cases = {"a,b\n1D+05,2\n3.5d-2,4\n",  {},  [1e5 2; 3.5e-2 4];
%!          "9007199254740993\n9223372036854775807\n-9223372036854775809\n1.5\n", {"OutputType", "int64"}, ...
%!          [int64(2^53)+1; intmax("int64"); intmin("int64"); 2];
%!          "9223372036854775807\n18446744073709551615\n-1\n", {"OutputType", "uint64"}, ...
%!          [uint64(2^63)-1; intmax("uint64"); 0];
%!          "x,y\n9007199254740993,1\n,2\n", {"OutputType", "int64", "MissingRule", "omitrow"}, ...
%!          [int64(2^53)+1 1];
%!          "$9007199254740993,9007199254740995\n", {"OutputType", "int64", "TrimNonNumeric", true}, ...
%!          [int64(2^53)+1 int64(2^53)+3]};
%! for k = 1:rows (cases)
%!   f = write_file (cases{k, 1});
%!   unwind_protect
%!     assert (readmatrix (f, cases{k, 2}{:}), cases{k, 3});
%!   unwind_protect_cleanup
%!     delete (f);
%!   end_unwind_protect
%! endfor
%! x = [int64(2^53)+1; intmax("int64")-1];
%! f = [tempname() ".csv"];
%! unwind_protect
%!   writematrix (x, f);
%!   assert (readmatrix (f, "OutputType", "int64"), x);
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

%!demo
%! f = [tempname() ".csv"];
%! fid = fopen (f, "w");
%! fputs (fid, "Station data, March\nTime,Temp,Site\n0,21.5,north\n10,,south\n20,22.25,east\n");
%! fclose (fid);
%! A = readmatrix (f, "NumHeaderLines", 2)
%! B = readmatrix (f, "Range", "A3:B5", "MissingRule", "omitrow")
%! delete (f);
