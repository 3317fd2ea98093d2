## -*- texinfo -*-
## @deftypefn  {} {} writecell (@var{C}, @var{filename})
## @deftypefnx {} {} writecell (@var{C})
## @deftypefnx {} {} writecell (@dots{}, @var{name}, @var{value}, @dots{})
## Write the cell array @var{C} to a delimited text file, as the other
## numeric host's function of this name does, by @code{tarnwrite}: one line
## a row, one field a cell.
##
## A cell may hold a real number (written in its fewest exact digits, as
## @code{writematrix} writes it), a logical (1 or 0), a text (a char row),
## or nothing (@code{[]}, @code{""}: an empty field, written @qcode{""}
## in the last column, where an empty field could make no column).  A text is quoted
## where it holds the delimiter, a quote (written twice) or a line end, or
## where a reader would lose it otherwise (blanks at an end, a leading
## @qcode{"#"} in the first column), unless @qcode{"QuoteStrings"} says
## otherwise.  Other contents (arrays, structs, nested cells) are refused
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
## @qcode{"FileType"}, @qcode{"Encoding"}), with errors under
## @qcode{"writecell:"}: a name that does not end in .txt, .dat or .csv
## needs @qcode{"FileType"}, @qcode{"text"}, and one ending in .tsv is
## written with tabs.  @code{readcell} reads the file back: its numbers
## exactly, its texts as they were, empty cells as NaN.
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

## Round trip through readcell: numbers exact, texts as they were.
%!test
%! f = [tempname() ".csv"];
%! unwind_protect
%!   C = {"id", "value", "note"; 1, pi, "a, \"quoted\" note"; 2, -1e-300, "two\nlines"; 3, 1/3, ""};
%!   writecell (C, f);
%!   R = readcell (f);
%!   C{end, end} = NaN;   # an empty cell reads as missing
%!   assert (R, C);
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

%!error <writecell: C must be a 2-D cell array> writecell ([1 2], "x.csv")
%!error <cell \(1, 2\) holds> writecell ({1, [1 2]}, "x.csv")
%!error <io package> writecell ({1}, "x.ods")

%!demo
%! f = [tempname() ".csv"];
%! writecell ({"Name", "Score"; "Ada", 9.5; "Alan", []}, f);
%! type (f)
%! delete (f);
