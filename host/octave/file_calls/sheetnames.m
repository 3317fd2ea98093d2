## -*- texinfo -*-
## @deftypefn {} {@var{names} =} sheetnames (@var{filename})
## The names of the sheets of the workbook @var{filename} (.xlsx, .xlsm,
## .xltx, .xltm, .ods), in the workbook's order, as a column cell array of texts,
## as the other numeric host's function of this name gives them: each
## name, or its number in this list, is what @code{readmatrix},
## @code{readcell}, @code{readvars} and @code{tarnread} take as
## @qcode{"Sheet"}.
##
## @example
## @group
## sheetnames ("book.xlsx")
##   @result{} ans =
##      @{
##        [1,1] = Data
##        [2,1] = Q1 2024
##      @}
## @end group
## @end example
##
## Errors: @qcode{"sheetnames:open"} (no such file),
## @qcode{"sheetnames:encrypted"} (a workbook protected by a password),
## @qcode{"sheetnames:spreadsheet"} (no workbook this package reads: a
## binary .xlsb, an .xls where the package was built without libfreexl,
## a damaged file).
## @seealso{readmatrix, readcell, tarnread}
## @end deftypefn

function names = sheetnames (filename)
  if (nargin != 1)
    print_usage ();
  endif
  if (! (ischar (filename) && isrow (filename)))
    error ("sheetnames:option", "sheetnames: FILENAME must be a file name, a text of one row");
  endif
  try
    names = __tarnread__ ("sheetnames", filename);
  catch err
    rethrow_as ("sheetnames", err);
  end_try_catch
endfunction

%!error <FILENAME must be a file name> sheetnames (1)
%!error <cannot open> sheetnames (tempname ())
%!test
%! f = [tempname() ".xlsx"];
%! fid = fopen (f, "w"); fputs (fid, "a,b\n1,2\n"); fclose (fid);
%! unwind_protect
%!   fail ("sheetnames (f)", "not a workbook");
%! unwind_protect_cleanup
%!   unlink (f);
%! end_unwind_protect

%!demo
%! ## The sheets of a workbook, then one of them read by its name:
%! ##   names = sheetnames ("book.xlsx");
%! ##   A = readmatrix ("book.xlsx", "Sheet", names{end});
