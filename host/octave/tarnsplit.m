## -*- texinfo -*-
## @deftypefn {} {@var{r} =} tarnsplit (@var{s})
## Read the comma-separated numbers in the text @var{s} into the row @var{r}.
##
## @var{r} is a 1-by-(number of commas + 1) row of doubles.  The values of
## the non-empty fields fill it from the front, in field order; each empty
## field adds one 0 at the end of the row, not at its own place.
##
## @example
## @group
## tarnsplit ("4, 5.5,,x")
##   @result{} 4   5.5   0   0
## tarnsplit ("1,,3")
##   @result{} 1   3   0
## tarnsplit ("1, ,3")
##   @result{} 1   0   3
## @end group
## @end example
##
## So in a table a missing value moves every later value one column to the
## left: @qcode{"2,,1009"} gives @code{[2 1009 0]}.  To put the values back in
## their columns, find the empty fields first:
##
## @example
## @group
## r = tarnsplit (s);
## empty = diff ([0, find(s == ","), numel(s) + 1]) == 1;
## v = zeros (size (empty));  v(! empty) = r(1:nnz (! empty));
## @end group
## @end example
##
## Each field is read as C's @code{strtod} reads it in the "C" locale,
## correctly rounded: white space before the number is skipped, whatever
## follows it is ignored.  0 also stands for "no number": a field such as
## @qcode{"NA"}, @qcode{"null"}, @qcode{"-"} or @qcode{"\"5\""} gives 0.  The
## decimal mark is always the point, whatever the locale.  @qcode{"inf"},
## @qcode{"infinity"} and @qcode{"nan"} are read in any case; hexadecimal
## forms such as @qcode{"0x1p3"} give 0.  A value too large for a double gives
## @code{Inf} or @code{-Inf}; one too small gives the nearest subnormal
## number, or a zero with the number's sign.  Reading stops at the first zero
## byte (@code{char (0)}); the row still has one element per comma in the
## whole text, so the fields after it give 0s at the end.
##
## @var{s} should be a 1-by-N text.  A cell array, a numeric or integer array,
## a text of more than one row, or a column of text gives a single 0, which an
## assignment such as @code{M(k,:) = tarnsplit (@dots{})} spreads over the
## whole row.  (In Octave such an argument costs nothing; the Windows DLL,
## which takes it through the mex interface, first makes a buffer of one
## byte per column: @code{tarnsplit (1:2e9)} takes 2 GB there before it gives
## 0.)  A text of more dimensions (1-by-3-by-2) is read whole, page after
## page.
##
## To read a table file into a matrix, use @code{tarnread}, which comes
## with tarnsplit in the Octave package: it finds the delimiter, the header
## and a decimal comma itself.  Recipes that read a file held in a text with
## @code{tarnsplit} are under "Reading files" in the README that the
## package installs in its doc folder:
##
## @example
## edit (fullfile (pkg ("list", "tarnsplit")@{1@}.dir, "doc", "README.md"))
## @end example
##
## Any number of arguments other than one is an error:
## "tarnsplit requires one input argument."
## @seealso{tarnread}
## @end deftypefn

## tarnsplit is a compiled function; this file holds its help text (which
## the build also compiles into the function), and the self-tests and demos
## that "test tarnsplit" and "demo tarnsplit" run.

%!assert (tarnsplit ("4, 5.5,,x"), [4 5.5 0 0])
%!assert (tarnsplit ("1,,3,"), [1 3 0 0])
%!assert (tarnsplit ("1, ,3"), [1 0 3])
%!assert (tarnsplit ("abc,2x,1;2,- 5,NA"), [0 2 1 0 0])
%!assert (tarnsplit ("1,5"), [1 5])
%!assert (tarnsplit (""), 0)
%!assert (tarnsplit (["1,2" char(0) ",3"]), [1 2 0])

## The exact doubles, compared by their bits: a halfway case (ties to even),
## the smallest subnormal, overflow, underflow to -0, and a number that a
## 32-bit x87 build rounds wrongly.
%!test
%! r = tarnsplit ("9007199254740993,4.9406564584124654e-324,1e309,-1e309,-1e-400,1143506246534187e14");
%! assert (num2hex (r), ["4340000000000000"; "0000000000000001"; "7ff0000000000000";
%!                       "fff0000000000000"; "8000000000000000"; "45f717c9ea7b72e7"]);

%!test
%! r = tarnsplit ("inf,-Infinity,nan,NaN(1)");
%! assert (r(1:2), [Inf -Inf]);
%! assert (isnan (r(3:4)));

## What the help gives as the way to put values back in their columns.
%!test
%! s = "2,,1009, ,7,";
%! r = tarnsplit (s);
%! empty = diff ([0, find(s == ","), numel(s) + 1]) == 1;
%! v = zeros (size (empty));  v(! empty) = r(1:nnz (! empty));
%! assert (empty, [false true false false false true]);
%! assert (v, [2 0 1009 0 7 0]);

%!assert (tarnsplit (1:3), 0)
%!assert (tarnsplit ({"1,2"}), 0)
%!assert (tarnsplit (["1,2"; "3,4"]), 0)
%!error <^tarnsplit: tarnsplit requires one input argument\.$> tarnsplit ()
%!error <^tarnsplit: tarnsplit requires one input argument\.$> tarnsplit ("1", "2")

%!demo
%! ## One line of numbers; spaces before a number are skipped.
%! r = tarnsplit ("3.25, -1e3, 42, inf, 0.1")

%!demo
%! ## Empty fields pack to the end; put the values back in their columns.
%! s = "2,,1009,,7";
%! r = tarnsplit (s)
%! empty = diff ([0, find(s == ","), numel(s) + 1]) == 1;
%! v = zeros (size (empty));  v(! empty) = r(1:nnz (! empty))

%!demo
%! ## 300,000 numbers: tarnsplit against str2double (strsplit (...)).
%! s = sprintf ("%.9g,", 1000 * randn (1, 3e5));
%! s(end) = [];
%! tic; a = tarnsplit (s); t_tarnsplit = toc;
%! tic; b = str2double (strsplit (s, ",")); t_str2double = toc;
%! printf ("tarnsplit:              %8.4f s\n", t_tarnsplit);
%! printf ("str2double (strsplit):  %8.4f s\n", t_str2double);
%! printf ("the same values: %d\n", isequal (a, b));
