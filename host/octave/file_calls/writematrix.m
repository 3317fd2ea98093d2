## -*- texinfo -*-
## @deftypefn  {} {} writematrix (@var{A}, @var{filename})
## @deftypefnx {} {} writematrix (@var{A})
## @deftypefnx {} {} writematrix (@dots{}, @var{name}, @var{value}, @dots{})
## Write the matrix @var{A} to a delimited text file, as the other numeric
## host's function of this name does, by @code{tarnwrite}: one line a row,
## one field an element.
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
## @qcode{"overwrite"} (default) or @qcode{"append"}.
## @item @qcode{"QuoteStrings"}
## For texts: @qcode{"minimal"} (default: quoted where they hold the
## delimiter, a quote or a line end, where a reader would lose them
## otherwise, or where they would read as a number, a missing value or a
## date: @qcode{"007"}, @qcode{"NaN"}, @qcode{"1d5"}, @qcode{"2i"},
## @qcode{"NA"}, @qcode{"2020-01-01"}), @qcode{"all"} (or @code{true}),
## @qcode{"none"}.
## @item @qcode{"LineEnding"}
## @qcode{"\n"} (default) or @qcode{"\r\n"}.
## @item @qcode{"FileType"}
## @qcode{"text"}: write a text file whatever its name ends in.  Without it
## the name must end in .txt, .dat or .csv, and any other name (none, or
## .tsv) is refused (@qcode{"writematrix:option"}); a name ending in .tsv
## is written with tabs unless @qcode{"Delimiter"} says otherwise.
## @qcode{"spreadsheet"} and names ending in .xlsx, .xls or .ods are refused
## (@qcode{"writematrix:spreadsheet"}): Octave's io package writes them.
## @item @qcode{"Encoding"}
## @qcode{"UTF-8"}: texts are written as Octave holds them.
## @end table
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
%!          {[1 2], "x.xlsx"},                         "writematrix:spreadsheet", "io package";
%!          {[1 2], "x.csv", "FileType", "spreadsheet"}, "writematrix:spreadsheet", "io package";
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

%!demo
%! f = [tempname() ".csv"];
%! writematrix ([0.1 0.2 0.3; 1/3 2/3 1], f);
%! type (f)
%! delete (f);
