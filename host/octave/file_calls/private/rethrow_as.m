## rethrow_as (caller, err)
##
## An error of tarnread or tarnwrite raised again as the caller's own: its
## identifier and message start with the caller's name instead.
function rethrow_as (caller, err)
  id = err.identifier;
  message = err.message;
  for from = {"tarnread", "tarnwrite"}
    if (strncmp (id, [from{1} ":"], numel (from{1}) + 1))
      id = [caller id(numel (from{1}) + 1:end)];
      message = regexprep (message, ['^' from{1} ':'], [caller ":"]);
    endif
  endfor
  error (struct ("message", message, "identifier", id));
endfunction
