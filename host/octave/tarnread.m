## -*- texinfo -*-
## @deftypefn  {} {@var{M} =} tarnread (@var{file})
## @deftypefnx {} {@var{M} =} tarnread (@var{file}, @var{name}, @var{value}, @dots{})
## @deftypefnx {} {[@var{M}, @var{names}] =} tarnread (@dots{})
## Read a table of numbers from a delimited text file into the matrix @var{M}.
##
## Each record of @var{file} (a line, but for line ends inside quotes) is one
## row of @var{M}; its fields, split at the delimiter, are its columns.
## @var{M} has as many columns as the record with most fields; shorter
## records are padded with the @qcode{"EmptyValue"}.  A file without
## records gives a 0-by-0 matrix.
##
## Each field is read as C's @code{strtod} reads it in the "C" locale,
## correctly rounded: the exact double, whatever the locale.  An empty field
## gives the @qcode{"EmptyValue"}, NaN unless told otherwise; a field that is
## not exactly one number (@qcode{"NA"}, @qcode{"5x"}, @qcode{"1D+05"},
## @qcode{"1+2i"}, @qcode{"0x1p3"}, a word) gives NaN.  @qcode{"inf"},
## @qcode{"infinity"} and @qcode{"nan"} are read in any case.
##
## @example
## @group
## ## data.csv:  x,y,label
## ##            1.5,2,"a, b"
## ##            3,,4
## [M, names] = tarnread ("data.csv", "HeaderLines", 1)
##   @result{} M =
##        1.5000   2.0000      NaN
##        3.0000      NaN   4.0000
##   @result{} names = @{"x", "y", "label"@}
## @end group
## @end example
##
## The rules, on the file's bytes:
## @itemize
## @item A UTF-8 byte order mark at the very start is skipped, then the first
## @qcode{"HeaderLines"} lines, whatever they hold.
## @item A record ends at an LF outside quotes; a CR right before it (CR LF
## files) or at the very end of the file is dropped.  A line with nothing in
## it is no row.
## @item Fields are split at the delimiter outside quotes; spaces and tabs at
## both ends of a field are ignored.
## @item A field that starts with @qcode{"} is quoted: inside, the delimiter
## and line ends are ordinary and @qcode{""} stands for one @qcode{"}; its
## value is read from what is inside.  After the closing quote only blanks
## may follow, or the field gives NaN.  A @qcode{"} anywhere else is an
## ordinary character.
## @end itemize
##
## Options, as name/value pairs, names in any case:
## @table @asis
## @item @qcode{"HeaderLines"}
## Lines to skip first (an integer, default 0).  With one or more, the second
## output @var{names} holds the fields of the last of them, split and
## unquoted as a record's are, as a 1-by-k cell array of texts; else it is
## @code{@{@}}.
## @item @qcode{"Delimiter"}
## One character (default @qcode{","}); not a digit, @qcode{"."},
## @qcode{"+"}, @qcode{"-"}, @qcode{"} (a double quote), a space, CR or LF.
## @item @qcode{"EmptyValue"}
## The value of an empty field and of padding (a real scalar, default NaN).
## @end table
##
## Large files are read on several threads at once: as many as
## @env{TARNSPLIT_THREADS} says, else @env{OMP_NUM_THREADS}, else the
## processors Octave may run on.  The result is the same for any number of
## threads.  Ctrl-C interrupts a long read.  Errors carry identifiers:
## @qcode{"tarnread:open"} (the file cannot be opened; the message gives the
## system's reason), @qcode{"tarnread:folder"}, @qcode{"tarnread:option"},
## @qcode{"tarnread:quote"} (a quote never closed; the message gives the line
## where its field starts), @qcode{"tarnread:changed"} (another program
## changed the file while it was read: it is shorter than it was, or has
## other records, or grew after a last line that no line end closed) and
## @qcode{"tarnread:read"}.
## @seealso{tarnsplit, dlmread, csvread, textscan}
## @end deftypefn

## The call, its options and the file are all handled by the compiled
## __tarnread__: checks here would cost more than reading a small file.
function varargout = tarnread (varargin)
  varargout = cell (1, max (nargout, 1));
  [varargout{:}] = __tarnread__ (varargin{:});
endfunction

%!function f = write_file (bytes)
%!  f = [tempname() ".csv"];
%!  fid = fopen (f, "w");
%!  fwrite (fid, bytes);
%!  fclose (fid);
%!endfunction

%!test
%! f = write_file ("x,y,label\n1.5,2,\"a, b\"\r\n3,,4\n\n5\n");
%! unwind_protect
%!   [M, names] = tarnread (f, "HeaderLines", 1);
%!   assert (M, [1.5 2 NaN; 3 NaN 4; 5 NaN NaN]);
%!   assert (names, {"x", "y", "label"});
%!   assert (tarnread (f, "headerlines", 1, "EMPTYVALUE", -1), [1.5 2 NaN; 3 -1 4; 5 -1 -1]);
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

%!test
%! f = write_file ("");
%! unwind_protect
%!   [M, names] = tarnread (f);
%!   assert (size (M), [0 0]);
%!   assert (names, {});
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

%!error <Invalid call> tarnread ()
%!error <Invalid call> tarnread ("f.csv", "HeaderLines")
%!error <unknown option 'Header'> tarnread ("f.csv", "Header", 1)
%!error <HeaderLines must be an integer> tarnread ("f.csv", "HeaderLines", -1)
%!error <Delimiter must be one character> tarnread ("f.csv", "Delimiter", ".")
%!error <EmptyValue must be a real scalar> tarnread ("f.csv", "EmptyValue", [1 2])
%!error <cannot open .*no-such-file.csv> tarnread ("no-such-file.csv")

%!demo
%! ## A table with a header line, an empty field and a quoted text:
%! f = [tempname() ".csv"];
%! fid = fopen (f, "w");
%! fprintf (fid, "t,x,note\n0,1.5,\"first, of two\"\n1,,\n2,2.25,last\n");
%! fclose (fid);
%! [M, names] = tarnread (f, "HeaderLines", 1)
%! delete (f);
