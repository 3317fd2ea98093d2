## bad = no_number_fields (M, text, missing)
##
## Where a field holds text that is no number: NaN in M, in a column that
## holds text, neither empty, a missing text (as missing marks them) nor
## written "NaN".
function bad = no_number_fields (M, text, missing)
  bad = false (size (M));
  for c = 1:min (columns (M), numel (text))
    texts = text{c};
    if (isempty (texts))
      continue;
    endif
    bad(:, c) = isnan (M(:, c)) & ! missing(:, c) & ! cellfun ("isempty", texts) & ! is_nan_text (texts);
  endfor
endfunction

function tf = is_nan_text (texts)
  tf = strcmpi (texts, "nan") | strcmpi (texts, "+nan") | strcmpi (texts, "-nan");
endfunction
