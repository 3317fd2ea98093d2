## -*- texinfo -*-
## @deftypefn  {} {} writematrix (@var{A}, @var{filename})
## @deftypefnx {} {} writematrix (@var{A})
## @deftypefnx {} {} writematrix (@dots{}, @var{name}, @var{value}, @dots{})
## Write the matrix @var{A} to a delimited text file, or to a workbook
## (.xlsx, .xlsm), as the other numeric host's function of this name does,
## by @code{tarnwrite}: one line (or row of cells) a row, one field (or
## cell) an element.
##
## Each number is written in the fewest digits that read back to exactly
## it (@code{0.1} as @qcode{"0.1"}, @code{pi} as
## @qcode{"3.141592653589793"}, @code{1/3} with all its 16 digits); the
## other host writes at most 15 significant digits, which loses most
## doubles: a file written here reads back bit for bit.  NaN is written
## @qcode{"NaN"}, infinities @qcode{"Inf"} and @qcode{"-Inf"}, logicals
## 1 and 0, integers exactly.  A complex number is written
## @qcode{"a+bi"}, both parts always, each in its fewest exact digits
## (@qcode{"1+2i"}, @qcode{"-4.5-0.25i"}, @qcode{"0+2i"}), which
## @code{readmatrix} reads back exactly; NaN in either part is written as
## NaN, and an infinite imaginary part, which no text reads back as, is
## refused (@qcode{"writematrix:complex"}).
##
## @var{A} is a numeric or logical 2-D matrix; a char matrix, written one
## row a line, each row one text; or a cell array of texts (as
## @code{writecell} writes it).  Without @var{filename} the file is the
## variable's name with @qcode{".txt"} (@code{writematrix (M)} writes
## M.txt), or @qcode{"matrix.txt"} for an expression.
##
## @example
## @group
## writematrix ([0.1 2; 1e-7 NaN], "out.csv")
## type out.csv
##   @print{} 0.1,2
##   @print{} 1e-07,NaN
## @end group
## @end example
##
## Options, as name/value pairs (names in any case):
## @table @asis
## @item @qcode{"Delimiter"}
## @qcode{","} (default), @qcode{" "}, @qcode{"\t"}, @qcode{";"},
## @qcode{"|"}, or their names @qcode{"comma"}, @qcode{"space"},
## @qcode{"tab"}, @qcode{"semi"}, @qcode{"bar"}.
## @item @qcode{"WriteMode"}
## For a text file @qcode{"overwrite"} (default) or @qcode{"append"}.  For
## a workbook that exists: @qcode{"inplace"} (default) writes @var{A} into
## the sheet at @qcode{"Range"}, keeping the sheet's other cells and the
## other sheets; @qcode{"overwritesheet"} replaces the sheet's cells;
## @qcode{"append"} puts @var{A}'s rows below the sheet's last row holding
## data (from @qcode{"Range"}'s column, else A); @qcode{"replacefile"}
## replaces the file with a new workbook.  A @qcode{"Sheet"} the workbook
## does not hold is added at its end.  The parts of the workbook a write
## may change, and the files refused, are @code{tarnwrite}'s: every other
## part is kept byte for byte.
## @item @qcode{"Sheet"}
## A workbook's sheet name, or 1: the first sheet (the default; a new
## workbook's is @qcode{"Sheet1"}).  Matched in any case; at most 31
## characters, none of @qcode{": \ / ? * [ ]"}, not starting or ending
## with an apostrophe, not @qcode{"History"}.
## @item @qcode{"Range"}
## Where a workbook's cells start: a cell such as @qcode{"B3"}, or a range
## such as @qcode{"B3:D9"}, whose top-left cell that is (all of @var{A} is
## written from there).
## @item @qcode{"QuoteStrings"}
## For texts: @qcode{"minimal"} (default: quoted where they hold the
## delimiter, a quote or a line end, where a reader would lose them
## otherwise, or where they would read as a number, a missing value or a
## date: @qcode{"007"}, @qcode{"NaN"}, @qcode{"1d5"}, @qcode{"2i"},
## @qcode{"NA"}, @qcode{"2020-01-01"}; or @code{false}), @qcode{"all"} (or @code{true}),
## @qcode{"none"}.
## @item @qcode{"LineEnding"}
## @qcode{"\n"} (default) or @qcode{"\r\n"}.
## @item @qcode{"FileType"}
## @qcode{"text"}: write a text file whatever its name ends in.  Without it
## the name must end in .txt, .dat or .csv (a text file) or .xlsx or .xlsm
## (a workbook), and any other name (none, or .tsv) is refused
## (@qcode{"writematrix:option"}); a name ending in .tsv is written with
## tabs unless @qcode{"Delimiter"} says otherwise.
## @qcode{"spreadsheet"}, or a name ending in .xlsx or .xlsm: a workbook
## of one sheet.  Names ending in .xls, .xlsb, .ods, .xltx or .xltm are
## refused (@qcode{"writematrix:spreadsheet"}): those forms are not
## written.
## @item @qcode{"Encoding"}
## @qcode{"UTF-8"}: texts are written as Octave holds them.
## @item @qcode{"UseExcel"}
## false (or 0): the package writes every file itself; true is refused,
## as no spreadsheet program stands behind it.
## @end table
##
## A workbook holds each number as a number cell in its shortest exact
## digits (it reads back bit for bit), a text as a shared string, a logical
## as a boolean, NaN as no cell (rows and columns of NaN alone are not
## read back: an empty row is an empty line, skipped unless
## @qcode{"EmptyLineRule"} is @qcode{"read"}, and such rows and columns at
## the sheet's edges are not read), and Inf and -Inf as the texts
## @qcode{"Inf"} and @qcode{"-Inf"}, which @code{readmatrix} reads back as
## infinities; complex numbers are refused.  What no sheet holds is refused
## before anything is written: more than 1,048,576 rows or 16,384 columns
## from the top-left cell, a text over 32,767 characters.  The text-file
## options (@qcode{"Delimiter"}, @qcode{"QuoteStrings"},
## @qcode{"LineEnding"}) are refused for a workbook, naming the option.
##
## The file is written as @code{tarnwrite} writes: beside the old one, then
## put in its place, so that a failure leaves the old file as it was.
## Errors carry @qcode{"writematrix:"} identifiers (@qcode{"writematrix:open"},
## @qcode{"writematrix:write"}, @qcode{"writematrix:option"},
## @qcode{"writematrix:matrix"}, @dots{}).
## @seealso{writecell, readmatrix, tarnwrite}
## @end deftypefn

function writematrix (A, filename, varargin)
  if (nargin < 1)
    print_usage ();
  endif
  if (nargin < 2)
    filename = file_named (inputname (1, false), "matrix");
  endif
  args = write_options ("writematrix", filename, varargin);
  if (ischar (A))
    A = cellstr (A);
  elseif (iscell (A) && ! iscellstr (A))
    error ("writematrix:matrix", "writematrix: a cell array must hold texts only (writecell writes any cell array)");
  elseif (! (iscell (A) || ((isnumeric (A) || islogical (A)) && ndims (A) == 2)))
    error ("writematrix:matrix", "writematrix: A must be a numeric (real or complex), logical or char 2-D matrix, or a cell array of texts");
  endif
  if (issparse (A))
    A = full (A);
  endif
  write_table ("writematrix", filename, A, args);
endfunction

%!function text = written (A, varargin)
%!  f = [tempname() ".csv"];
%!  unwind_protect
%!    writematrix (A, f, varargin{:});
%!    text = fileread (f);
%!  unwind_protect_cleanup
%!    if (exist (f, "file"))
%!      delete (f);
%!    endif
%!  end_unwind_protect
%!endfunction

## The documented example; shortest exact digits where the other host
## would write 15; every delimiter by name; other element types.
%!test
%! assert (written ([0.1 2; 1e-7 NaN]), "0.1,2\n1e-07,NaN\n");
%! assert (written ([pi 1/3 -Inf]), "3.141592653589793,0.3333333333333333,-Inf\n");
%! cases = {"comma", ","; "space", " "; "tab", "\t"; "semi", ";"; "bar", "|"; "\\t", "\t"; ";", ";"};
%! for k = 1:rows (cases)
%!   assert (written ([1 2; 3 4], "Delimiter", cases{k, 1}), sprintf ("1%s2\n3%s4\n", cases{k, 2}, cases{k, 2}));
%! endfor
%! assert (written (int8 ([-128 127]), "LineEnding", "\r\n"), "-128,127\r\n");
%! assert (written (logical ([1 0])), "1,0\n");
%! assert (written (single (0.1)), "0.1\n");
%! assert (written (sparse ([0 1])), "0,1\n");
%! assert (written ([1+2i 3; -4.5-0.25i NaN]), "1+2i,3+0i\n-4.5-0.25i,NaN\n");
%! assert (written ({"007", "1d5"}), "\"007\",\"1d5\"\n");
%! assert (written (["ab"; "cd"]), "ab\ncd\n");
%! assert (written ({"a", "b, c"; "d\"e", ""}), "a,\"b, c\"\n\"d\"\"e\",\"\"\n");
%! assert (written ({"a", "b"}, "QuoteStrings", true), "\"a\",\"b\"\n");

## Append, the file named after the variable, and a round trip through
## readmatrix.
%!test
%! f = [tempname() ".txt"];
%! unwind_protect
%!   writematrix ([1 2], f);
%!   writematrix ([3 4], f, "WriteMode", "append");
%!   assert (fileread (f), "1,2\n3,4\n");
%!   A = randn (50, 7) .* 10 .^ randi ([-300 300], 50, 7);
%!   writematrix (A, f);
%!   assert (readmatrix (f), A);
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect
%! here = pwd ();
%! work = tempname ();
%! mkdir (work);
%! unwind_protect
%!   cd (work);
%!   velocities = [1.5 2];
%!   writematrix (velocities);
%!   assert (fileread ("velocities.txt"), "1.5,2\n");
%!   writematrix ([3 4]);
%!   assert (fileread ("matrix.txt"), "3,4\n");
%! unwind_protect_cleanup
%!   cd (here);
%!   confirm_recursive_rmdir (false, "local");
%!   rmdir (work, "s");
%! end_unwind_protect

## Names other than .txt, .dat and .csv, written as FileType "text" says:
## tabs where the name ends in .tsv, unless Delimiter says otherwise.
%!test
%! cases = {".tsv", {},                     "1\t2\n";
%!          ".TSV", {"Delimiter", ";"},     "1;2\n";
%!          "",     {},                     "1,2\n";
%!          ".log", {"Delimiter", "tab"},   "1\t2\n";
%!          ".dat", {},                     "1,2\n"};
%! for k = 1:rows (cases)
%!   f = [tempname() cases{k, 1}];
%!   unwind_protect
%!     writematrix ([1 2], f, "FileType", "text", cases{k, 2}{:});
%!     assert (fileread (f), cases{k, 3});
%!   unwind_protect_cleanup
%!     if (exist (f, "file"))
%!       delete (f);
%!     endif
%!   end_unwind_protect
%! endfor

## Errors, with this function's identifiers.
%!test
%! cases = {{[1 2], "x.csv", "Delimiter", "x"},        "writematrix:option", "Delimiter must be";
%!          {[1 2], "x.csv", "WriteMode", "add"},      "writematrix:option", "WriteMode must be";
%!          {[1 2], "x.csv", "QuoteStrings", "some"},  "writematrix:option", "QuoteStrings must be";
%!          {[1 2], "x.csv", "LineEnding", "\r"},      "writematrix:option", "LineEnding must be";
%!          {[1 2], "x.csv", "Bogus", 1},              "writematrix:option", "unknown option 'Bogus'";
%!          {[1 2], "x.xls"},                          "writematrix:spreadsheet", ".xlsx or .xlsm only";
%!          {[1 2], "x.ods", "FileType", "spreadsheet"}, "writematrix:spreadsheet", ".xlsx or .xlsm only";
%!          {[1 2], "x.xlsx", "WriteMode", "overwrite"}, "writematrix:option", "WriteMode for a workbook";
%!          {[1 2], "x.xlsx", "Sheet", "a:b"},         "writematrix:option", "Sheet \"a:b\"";
%!          {[1 2], "x.xlsx", "Sheet", 2},             "writematrix:option", "Sheet must be";
%!          {[1 2], "x.xlsx", "Range", "1A"},          "writematrix:option", "Range must be";
%!          {[1 2], "x.xlsx", "Delimiter", ";"},       "writematrix:option", "Delimiter describes a text file";
%!          {[1 2], "x.csv", "Range", "B3"},           "writematrix:option", "Range places a workbook's cells";
%!          {[1 2], "x.csv", "WriteMode", "replacefile"}, "writematrix:option", "for a text file";
%!          {[1 2], "x.tsv"},                          "writematrix:option", "\"FileType\", \"text\"";
%!          {[1 2], "noext"},                          "writematrix:option", "\"FileType\", \"text\"";
%!          {[1 2], "x.csv.bak"},                      "writematrix:option", "\"FileType\", \"text\"";
%!          {{1, "a"}, "x.csv"},                       "writematrix:matrix", "texts only";
%!          {[complex(1, Inf) 2], "x.csv"},            "writematrix:complex", "infinite imaginary part";
%!          {ones(2, 2, 2), "x.csv"},                  "writematrix:matrix", "real or complex";
%!          {[1 2], "/no/such/folder/x.csv"},          "writematrix:open", "cannot open"};
%! for k = 1:rows (cases)
%!   try
%!     writematrix (cases{k, 1}{:});
%!     error ("no error for case %d", k);
%!   catch err
%!     assert (err.identifier, cases{k, 2});
%!     assert (! isempty (strfind (err.message, cases{k, 3})), err.message);
%!   end_try_catch
%! endfor

## Workbooks: doubles of every kind back bit for bit through readmatrix,
## placed by Sheet and Range; an existing workbook written into by
## default (a second write keeping the first's cells and the other sheets)
## and replaced with WriteMode "replacefile"; logicals,
## integers and singles as their values; what no sheet holds refused.
%!test
%! f = [tempname() ".xlsx"];
%! unwind_protect
%!   A = randn (40, 6) .* 10 .^ randi ([-300 300], 40, 6);
%!   A(1, :) = [-0, 5e-324, -2.2250738585072009e-308, Inf, -Inf, NaN];
%!   writematrix (A, f, "Sheet", "Data", "Range", "B3:D9");
%!   B = readmatrix (f, "Sheet", "Data", "Range", "B3");
%!   assert (isequaln (B, A) && isequal (signbit (B), signbit (A)));
%!   assert (readmatrix (f, "Range", "A3:C4"), [NaN A(1, 1:2); NaN A(2, 1:2)]);
%!   assert (sheetnames (f), {"Data"});
%!   writematrix ([1 2], f, "Sheet", "More");
%!   writematrix ([5 6], f, "Range", "A1");      # the first sheet, in place
%!   writematrix ([7 8], f, "Sheet", 1, "WriteMode", "append");
%!   assert (sheetnames (f), {"Data"; "More"});
%!   assert (readmatrix (f, "Sheet", "More"), [1 2]);
%!   assert (readmatrix (f, "Sheet", "Data", "Range", "A1:B1"), [5 6]);
%!   assert (readmatrix (f, "Sheet", "Data", "Range", "A43:B43"), [7 8]);
%!   B = readmatrix (f, "Sheet", "Data", "Range", "B3:G42");
%!   assert (isequaln (B, A) && isequal (signbit (B), signbit (A)));
%!   writematrix (int8 ([-128 127]), f, "WriteMode", "replacefile");
%!   assert (readmatrix (f), [-128 127]);
%!   assert (sheetnames (f), {"Sheet1"});
%!   cases = {logical([1 0; 0 1]), [1 0; 0 1];
%!            single([0.1 -3.5]),  [0.1 -3.5];   # a single in its own shortest digits
%!            uint64(2^53),        2^53};
%!   for k = 1:rows (cases)
%!     writematrix (cases{k, 1}, f, "WriteMode", "replacefile");
%!     assert (readmatrix (f), cases{k, 2});
%!   endfor
%!   ## 64-bit integers in their own digits, which a double would round.
%!   for x = {[int64(2^53) + 1; intmax("int64") - 1; intmin("int64")], [uint64(2^53) + 1; intmax("uint64")]}
%!     writematrix (x{1}, f, "WriteMode", "replacefile");
%!     assert (readmatrix (f, "OutputType", class (x{1})), x{1});
%!   endfor
%!   refused = {{ones(1, 16385)},                      "16384";
%!              {[1 2], "Range", "XFD1"},              "16384";
%!              {{repmat("x", 1, 32768)}},             "32767";
%!              {[1+2i 3]},                            "complex"};
%!   writematrix ([7 8], f, "WriteMode", "replacefile");
%!   before = fileread (f);
%!   for k = 1:rows (refused)
%!     try
%!       writematrix (refused{k, 1}{1}, f, refused{k, 1}{2:end}, "WriteMode", "replacefile");
%!       error ("no error for case %d", k);
%!     catch err
%!       assert (! isempty (strfind (err.message, refused{k, 2})), err.message);
%!     end_try_catch
%!     assert (strcmp (fileread (f), before));
%!   endfor
%! unwind_protect_cleanup
%!   if (exist (f, "file"))
%!     delete (f);
%!   endif
%! end_unwind_protect

%!demo
%! f = [tempname() ".csv"];
%! writematrix ([0.1 0.2 0.3; 1/3 2/3 1], f);
%! type (f)
%! delete (f);
