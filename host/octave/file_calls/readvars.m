## -*- texinfo -*-
## @deftypefn  {} {[@var{v1}, @var{v2}, @dots{}] =} readvars (@var{filename})
## @deftypefnx {} {[@var{v1}, @var{v2}, @dots{}] =} readvars (@var{filename}, @var{name}, @var{value}, @dots{})
## Read the columns of a delimited text file into separate variables, as the
## other numeric host's function of this name does, on @code{tarnread}'s
## engine.
##
## The header (and a title block above it) is found and skipped as
## @code{readmatrix} skips it; @qcode{"VariableNamesLine"} and
## @qcode{"VariableUnitsLine"} say where the names and units are, and the
## columns start below them.  Each output is one column, in order: a
## column of numbers, empty fields and missing texts as a column vector of
## doubles (NaN where empty or missing); a column that holds text as a
## column cell array of each field's text as written (numbers too).  Asking
## for more outputs than the file has columns is an error
## (@qcode{"readvars:outputs"}).
##
## @example
## @group
## ## data.csv:  Time,Temp,Site
## ##            0,21.5,north
## ##            10,,south
## [t, temp, site] = readvars ("data.csv")
##   @result{} t = [0; 10]
##   @result{} temp = [21.5; NaN]
##   @result{} site = @{"north"; "south"@}
## @end group
## @end example
##
## Options: those of @code{readmatrix} that apply, as @code{readcell} takes
## them, with errors under @qcode{"readvars:"}; @qcode{"MissingRule"}
## @qcode{"omitrow"} leaves out a row from every output, and
## @qcode{"ExpectedNumVariables"} sets the columns there are to give
## (more are left out, fewer padded with columns of NaN).
##
## A column of ISO 8601 dates or date-times (@qcode{"2024-03-01"},
## @qcode{"2024-03-01 14:30:00"}, @qcode{"2024-03-01T14:30Z"}; empty and
## missing fields aside) is a column vector of datenums, as
## @code{tarnread} reads it, where the other host gives its datetime type;
## @code{datestr} shows them.  A column with one field that is no date
## stays texts.  In a workbook, a column of boolean cells alone is a
## logical column vector; booleans among numbers or empty cells are 1 and 0
## in a column of doubles, and among texts their texts @qcode{"1"} and
## @qcode{"0"}.  @qcode{"DatetimeType"}: @qcode{"datetime"} (default,
## datenums), @qcode{"text"} (the dates' texts, a cell array) or
## @qcode{"exceldatenum"} (spreadsheet serial days, 1900 system: the
## datenum less 693960, one more before 1 March 1900 for the calendar's
## 29 February 1900).
## @seealso{readmatrix, readcell, tarnread}
## @end deftypefn

function varargout = readvars (filename, varargin)
  if (nargin < 1)
    print_usage ();
  endif
  opts = read_options ("readvars", filename, varargin);
  t = read_table (opts, filename, [], "text");
  [M, keep_rows, keep_cols] = apply_rules (opts, t.M, t.missing, [], t.place);
  if (! isempty (opts.expectedNumVariables))  # as many outputs: more left out, fewer padded with NaN
    keep_cols = keep_cols(1:min (end, opts.expectedNumVariables));
    M = M(:, 1:numel (keep_cols));
    M(:, end+1:opts.expectedNumVariables) = NaN;
    keep_cols(end+1:opts.expectedNumVariables) = Inf;
  endif
  n = max (nargout, 1);
  if (n > numel (keep_cols))
    if (columns (t.M) == 0)  # no record, no header: nothing to count
      error ("readvars:outputs", "readvars: %s is empty: it has no columns to give", filename);
    endif
    error ("readvars:outputs", "readvars: %d %s asked for, but the file has %d %s", n, plural (n, "output"),
           numel (keep_cols), plural (numel (keep_cols), "column"));
  endif
  booleans = [];  # a sheet's boolean cells
  if (isfield (t.used, "Booleans"))
    booleans = t.used.Booleans;
  endif
  varargout = cell (1, n);
  for k = 1:n
    c = keep_cols(k);
    if (c <= numel (t.text) && ! isempty (t.text{c}))
      varargout{k} = t.text{c}(keep_rows);
    elseif (c <= columns (booleans) && ! isempty (keep_rows) && all (booleans(keep_rows, c)))
      varargout{k} = M(:, k) != 0;  # booleans alone: logical
    else
      varargout{k} = M(:, k);
    endif
  endfor
endfunction

function word = plural (n, word)
  if (n != 1)
    word = [word "s"];
  endif
endfunction

%!function f = write_file (bytes)
%!  f = [tempname() ".csv"];
%!  fid = fopen (f, "w");
%!  fwrite (fid, bytes);
%!  fclose (fid);
%!endfunction

## Headers as files hold them: units under the names, a title block above
## a blank line, names with blanks in aligned columns, numbers and dates as
## names, comment lines under the names, commas inside tab-separated fields.
%!test
%! cases = {"Time,Temp,Pressure\ns,degC,kPa\n0,21.5,101.3\n10,22.1,101.2\n", [0 21.5 101.3; 10 22.1 101.2];
%!          "Time   Temp C   Pressure kPa\n0      21.5     101.3\n10     22.1     101.2\n", [0 21.5 101.3; 10 22.1 101.2];
%!          "Export date: 2024-01-05\nStation,42\n\nTime,Temp\n0,21.5\n10,22.1\n", [0 21.5; 10 22.1];
%!          "wavelength,400,410,420\n1,0.5,0.6,0.7\n2,0.4,0.5,0.9\n", [1 0.5 0.6 0.7; 2 0.4 0.5 0.9];
%!          "site,2020-01-01,2020-01-02\n7,1,2\n8,3,4\n", [7 1 2; 8 3 4];
%!          "id,value\n# source: station 4\n# units: mm\n1,2.5\n2,3.5\n", [1 2.5; 2 3.5];
%!          "a\tb\n1\t51,47,45\n2\t87,88,86\n", [1 NaN; 2 NaN]};
%! for k = 1:rows (cases)
%!   f = write_file (cases{k, 1});
%!   unwind_protect
%!     v = cell (1, columns (cases{k, 2}));
%!     [v{:}] = readvars (f);
%!     assert (isnumeric (v{1}), cases{k, 1});
%!     assert (v{1}, cases{k, 2}(:, 1));
%!     if (k < 7)
%!       assert ([v{:}], cases{k, 2});
%!     else
%!       assert (v{2}, {"51,47,45"; "87,88,86"});
%!     endif
%!   unwind_protect_cleanup
%!     delete (f);
%!   end_unwind_protect
%! endfor

%!test
%! f = write_file ("Weather, March\nTime,Temp,Site\n0,21.5,north\n10,,south\n");
%! unwind_protect
%!   [t, temp, site] = readvars (f);
%!   assert (t, [0; 10]);
%!   assert (temp, [21.5; NaN]);
%!   assert (site, {"north"; "south"});
%!   [temp, site] = readvars (f, "Range", "B:C");
%!   assert (temp, [21.5; NaN]);
%!   assert (site, {"north"; "south"});
%!   [t, temp] = readvars (f, "MissingRule", "omitrow");
%!   assert ([t temp], [0 21.5]);
%!   fail ("[a, b, c, d] = readvars (f)", "4 outputs asked for, but the file has 3 columns");
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

## Too many outputs: an empty file (or one of blank and comment lines) is
## named empty; columns left out by a rule are counted.
%!test
%! cases = {"",            {},                         "is empty: it has no columns to give";
%!          "\n  \n# c\n", {"CommentStyle", "#"},      "is empty: it has no columns to give";
%!          "a,b\n1,\n",   {"MissingRule", "omitvar"}, "2 outputs asked for, but the file has 1 column"};
%! for k = 1:rows (cases)
%!   f = write_file (cases{k, 1});
%!   unwind_protect
%!     try
%!       [a, b] = readvars (f, cases{k, 2}{:});
%!       error ("no error for case %d", k);
%!     catch err
%!       assert (err.identifier, "readvars:outputs");
%!       assert (! isempty (strfind (err.message, cases{k, 3})), err.message);
%!     end_try_catch
%!   unwind_protect_cleanup
%!     delete (f);
%!   end_unwind_protect
%! endfor

## Dates: datenums in a date column, texts where one field is no date.
%!test
%! f = write_file ("Day,Stamp,Note\n2024-03-01,2024-03-01 14:30,2024-03-01\n,2024-02-29T23:00-01:00,none\n");
%! unwind_protect
%!   [day, stamp, note] = readvars (f);
%!   assert (day, [datenum(2024, 3, 1); NaN]);
%!   assert (stamp, [datenum(2024, 3, 1, 14, 30, 0); datenum(2024, 3, 1, 0, 0, 0)]);
%!   assert (note, {"2024-03-01"; "none"});
%! unwind_protect_cleanup
%!   delete (f);
%! end_unwind_protect

%!demo
%! f = [tempname() ".csv"];
%! fid = fopen (f, "w");
%! fputs (fid, "Name,Age,Height\nAda,36,1.65\nAlan,41,1.78\n");
%! fclose (fid);
%! [name, age, height] = readvars (f)
%! delete (f);
