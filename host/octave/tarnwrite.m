## -*- texinfo -*-
## @deftypefn  {} {} tarnwrite (@var{file}, @var{M})
## @deftypefnx {} {} tarnwrite (@var{file}, @var{M}, @var{name}, @var{value}, @dots{})
## Write the matrix @var{M} to @var{file} as delimited text, one line a row,
## each number in the fewest digits that read back to exactly it.
## @seealso{tarnread}
## @end deftypefn

## The call, its options and the file are all handled by the compiled
## __tarnwrite__.
function tarnwrite (varargin)
  __tarnwrite__ (varargin{:});
endfunction
