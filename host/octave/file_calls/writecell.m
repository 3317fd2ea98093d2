## -*- texinfo -*-
## @deftypefn  {} {} writecell (@var{C}, @var{filename})
## @deftypefnx {} {} writecell (@var{C})
## @deftypefnx {} {} writecell (@dots{}, @var{name}, @var{value}, @dots{})
## Write the cell array @var{C} to a delimited text file, or to a workbook
## (.xlsx, .xlsm), as the other numeric host's function of this name does,
## by @code{tarnwrite}: one line (or row of cells) a row, one field (or
## cell) a cell.
##
## A cell may hold a number (written in its fewest exact digits, as
## @code{writematrix} writes it; a complex one as @qcode{"a+bi"}), a
## logical (1 or 0), a text (a char row),
## or nothing (@code{[]}, @code{""}: an empty field, written @qcode{""}
## in the last column, where an empty field could make no column).  A text is quoted
## where it holds the delimiter, a quote (written twice) or a line end, or
## where a reader would lose it otherwise (blanks at an end, a leading
## @qcode{"#"} in the first column), or where it would read as a number, a
## missing value or a date (@qcode{"007"}, @qcode{"NaN"}, @qcode{"1d5"},
## @qcode{"2i"}, @qcode{"NA"}, @qcode{"2020-01-01"}), unless
## @qcode{"QuoteStrings"} says otherwise.  Other contents (arrays, structs, nested cells) are refused
## (@qcode{"writecell:cell"}).  Without @var{filename} the file is the
## variable's name with @qcode{".txt"}, or @qcode{"cell.txt"}.
##
## @example
## @group
## writecell (@{"Name", "Age"; "Ada", 36; "Smith, J.", []@}, "people.csv")
## type people.csv
##   @print{} Name,Age
##   @print{} Ada,36
##   @print{} "Smith, J.",""
## @end group
## @end example
##
## Options: those of @code{writematrix} (@qcode{"Delimiter"},
## @qcode{"WriteMode"}, @qcode{"QuoteStrings"}, @qcode{"LineEnding"},
## @qcode{"FileType"}, @qcode{"Encoding"}, @qcode{"UseExcel"}), with errors under
## @qcode{"writecell:"}: a name that does not end in .txt, .dat or .csv
## needs @qcode{"FileType"}, @qcode{"text"}, and one ending in .tsv is
## written with tabs.  @code{readcell} reads the file back: its numbers
## exactly, its texts as they were, empty cells as NaN; texts that look
## like numbers too, where any field stands unquoted in the file (a cell of
## such texts alone reads back as numbers).
##
## In a workbook (@qcode{"Sheet"}, @qcode{"Range"} and @qcode{"WriteMode"}
## as @code{writematrix} takes them) a text is a text cell (a shared
## string, @qcode{"007"} staying a text), a number a number cell in its
## shortest exact digits (an integer or single as its value), a logical a
## boolean cell, NaN and an empty cell no cell, Inf and -Inf the texts
## @qcode{"Inf"} and @qcode{"-Inf"} (which @code{readcell} reads as
## infinities); a complex number is refused.  @code{readcell} reads it
## back as it was, empty cells as NaN, but for rows and columns of empty
## cells alone, which hold no cell: an empty row reads back as an empty
## line (skipped unless @qcode{"EmptyLineRule"} is @qcode{"read"}), and
## such rows and columns at the sheet's edges are not read back.
## @seealso{writematrix, readcell, tarnwrite}
## @end deftypefn

function writecell (C, filename, varargin)
  if (nargin < 1)
    print_usage ();
  endif
  if (nargin < 2)
    filename = file_named (inputname (1, false), "cell");
  endif
  args = write_options ("writecell", filename, varargin);
  if (! (iscell (C) && ndims (C) == 2))
    error ("writecell:cell", "writecell: C must be a 2-D cell array");
  endif
  write_table ("writecell", filename, C, args);
endfunction

%!function text = written (C, varargin)
%!  f = [tempname() ".csv"];
%!  unwind_protect
%!    writecell (C, f, varargin{:});
%!    text = fileread (f);
%!  unwind_protect_cleanup
%!    if (exist (f, "file"))
%!      delete (f);
%!    endif
%!  end_unwind_protect
%!endfunction

## The documented example; quoting as QuoteStrings says; numbers of every
## kind beside texts.
%!test
%! assert (written ({"Name", "Age"; "Ada", 36; "Smith, J.", []}), "Name,Age\nAda,36\n\"Smith, J.\",\"\"\n");
%! C = {"a\"b", " pad", "line\nend", "#x"; 0.1, NaN, true, int8(-5)};
%! assert (written (C), "\"a\"\"b\",\" pad\",\"line\nend\",#x\n0.1,NaN,1,-5\n");
%! assert (written (C(:, [4 1 2 3])), "\"#x\",\"a\"\"b\",\" pad\",\"line\nend\"\n-5,0.1,NaN,1\n");
%! assert (written ({"a", 1}, "QuoteStrings", "all"), "\"a\",1\n");
%! assert (written ({"a,b", 1}, "QuoteStrings", "none", "Delimiter", ";"), "a,b;1\n");
%! assert (written ({"x y", 2}, "Delimiter", "space"), "\"x y\" 2\n");
%! assert (isempty (written ({})));

## Texts that read as values quoted; complex numbers as a+bi, refused
## where no text reads back.
%!test
%! assert (written ({"007", "NaN", "1d5", "2i", "NA", "2020-01-01", "x1"; 1, 2, 3, 4, 5, 6, 7}),
%!         "\"007\",\"NaN\",\"1d5\",\"2i\",\"NA\",\"2020-01-01\",x1\n1,2,3,4,5,6,7\n");
%! assert (written ({1+2i, single(-0.5-0.25i), complex(0, 2), complex(NaN, 1), "x"}), "1+2i,-0.5-0.25i,0+2i,NaN,x\n");

## Round trip through readcell: numbers exact (complex ones too, but for
## those whose imaginary part is 0, which Octave makes real), texts as they
## were, those that look like numbers, missing values or dates too,
## wherever the file holds a field unquoted (a number or a text: zip codes
## beside city names).
%!test
%! f = [tempname() ".csv"];
%! unwind_protect
%!   cases = {{"id", "value", "note"; 1, pi, "a, \"quoted\" note"; 2, -1e-300, "two\nlines"; 3, 1/3, ""};
%!            {"007", "NaN", "1e5", "2020-01-01"; 1, 2, 3, 4};
%!            {"1d5", "2i", "-Inf", "NA"; 1+2i, -4.5-0.25i, complex(0, 2), 1-0.5i};
%!            {" 12 ", "1,5", "0x1A", "2020-01-01 12:00"; 1e300, -0, 5e-324, 7};
%!            {"zip", "city"; "02134", "Boston"; "10001", "New York"}};
%!   for k = 1:numel (cases)
%!     C = cases{k};
%!     writecell (C, f);
%!     R = readcell (f);
%!     C(cellfun (@(c) ischar (c) && isempty (c), C)) = {NaN};   # an empty cell reads as missing
%!     assert (R, C);
%!     assert (cellfun ("iscomplex", R), cellfun ("iscomplex", C));
%!   endfor
%!   ## Texts alone that all look like numbers: no field is unquoted, so
%!   ## the quotes change nothing.
%!   writecell ({"1", "2"}, f);
%!   assert (readcell (f), {1, 2});
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

%!error <writecell: C must be a 2-D cell array> writecell ([1 2], "x.csv")
%!error <cell \(1, 2\) holds> writecell ({1, [1 2]}, "x.csv")
%!error <complex with an infinite imaginary part> writecell ({complex(1, Inf)}, "x.csv")
%!error <.xlsx or .xlsm only> writecell ({1}, "x.ods")

## Workbooks: texts (quotes, markup, blanks, numbers' look-alikes) as
## texts, numbers exact, logicals as boolean cells, NaN and empty cells
## as no cell, infinities; the sheet named and placed; refusals.
%!test
%! f = [tempname() ".xlsx"];
%! work = tempname ();
%! unwind_protect
%!   C = {"007", "a \"quoted\" <b>&", " pad ", "NaN";
%!        0.1, -0, 5e-324, Inf;
%!        true, false, -Inf, 1/3;
%!        [], NaN, "", int16(-7)};
%!   writecell (C, f, "Sheet", "Mixed");
%!   R = readcell (f, "Sheet", "Mixed");
%!   E = C;
%!   E(4, 1:3) = {NaN};        # no cells: missing
%!   E(3, 1:2) = {1, 0};       # booleans read as their values
%!   E{4, 4} = -7;
%!   assert (R, E);
%!   assert (signbit (R{2, 2}));
%!   ## The logicals are boolean cells, the texts shared strings.
%!   mkdir (work);
%!   unzip (f, work);
%!   xml = fileread (fullfile (work, "xl", "worksheets", "sheet1.xml"));
%!   assert (! isempty (strfind (xml, "<c r=\"A3\" t=\"b\"><v>1</v></c><c r=\"B3\" t=\"b\"><v>0</v></c>")), xml);
%!   assert (! isempty (strfind (xml, "<c r=\"A1\" t=\"s\">")), xml);
%!   writecell ({"x", 2}, f, "Range", "C2", "WriteMode", "replacefile");
%!   assert (readcell (f, "Range", "A2:D2"), {NaN, NaN, "x", 2});
%!   assert (sheetnames (f), {"Sheet1"});
%!   refused = {{{1+2i}, f, "WriteMode", "replacefile"},          "writecell:complex", "complex";
%!              {{repmat("y", 1, 32768)}, f, "WriteMode", "replacefile"}, "writecell:spreadsheet", "(1, 1)";
%!              {{1}, f, "Sheet", "History", "WriteMode", "replacefile"}, "writecell:option", "reserved";
%!              {{1}, f, "WriteMode", "overwrite"},                "writecell:option", "WriteMode for a workbook"};
%!   for k = 1:rows (refused)
%!     try
%!       writecell (refused{k, 1}{:});
%!       error ("no error for case %d", k);
%!     catch err
%!       assert (err.identifier, refused{k, 2});
%!       assert (! isempty (strfind (err.message, refused{k, 3})), err.message);
%!     end_try_catch
%!   endfor
%!   assert (readcell (f), {"x", 2});
%!   ## Written into: a second sheet added, then the first written in place
%!   ## again, its other cells kept.
%!   writecell ({"other"}, f, "Sheet", "Two");
%!   writecell ({"y"}, f, "Range", "A1");
%!   assert (sheetnames (f), {"Sheet1"; "Two"});
%!   assert (readcell (f), {"y", NaN, NaN, NaN; NaN, NaN, "x", 2});
%!   assert (readcell (f, "Sheet", "Two"), {"other"});
%! unwind_protect_cleanup
%!   if (exist (f, "file"))
%!     delete (f);
%!   endif
%!   if (exist (work, "dir"))
%!     confirm_recursive_rmdir (false, "local");
%!     rmdir (work, "s");
%!   endif
%! end_unwind_protect

%!demo
%! f = [tempname() ".csv"];
%! writecell ({"Name", "Score"; "Ada", 9.5; "Alan", []}, f);
%! type (f)
%! delete (f);
