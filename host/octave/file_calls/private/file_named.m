## filename = file_named (name, fallback)
##
## The file a writer writes when given none: the variable's name (what
## inputname gave) with ".txt", or fallback's for an expression.
function filename = file_named (name, fallback)
  if (isempty (name) || ! isvarname (name))
    name = fallback;
  endif
  filename = [name ".txt"];
endfunction
