## [M, keep_rows, keep_cols] = apply_rules (opts, M, missing, bad, place)
##
## MissingRule and ImportErrorRule on M: missing marks empty and missing
## fields, bad the fields that are no number.  "fill" leaves their NaN,
## "error" raises CALLER:missing or CALLER:import naming the first by its
## line and field in the file (place, read_table's), as the delimiter rules
## name lines; "omitrow" and "omitvar" leave out the rows or columns that
## hold one.
function [M, keep_rows, keep_cols] = apply_rules (opts, M, missing, bad, place)
  drop_rows = false (rows (M), 1);
  drop_cols = false (1, columns (M));
  rules = {opts.missingRule, missing, "missing", "is empty or missing", "MissingRule";
           opts.importErrorRule, bad, "import", "is no number", "ImportErrorRule"};
  for k = 1:rows (rules)
    [rule, marks] = rules{k, 1:2};
    if (isempty (marks) || ! any (marks(:)))
      continue;
    endif
    switch (rule)
      case "error"
        [c, r] = find (marks.', 1);  # the first in the file's order: by rows
        [line, field, file] = place (r, c);
        error ([opts.caller ":" rules{k, 3}], "%s: %s: line %d, field %d %s (%s is \"error\")",
               opts.caller, file, line, field, rules{k, 4}, rules{k, 5});
      case "omitrow"
        drop_rows |= any (marks, 2);
      case "omitvar"
        drop_cols |= any (marks, 1);
    endswitch
  endfor
  keep_rows = find (! drop_rows);
  keep_cols = find (! drop_cols);
  if (any (drop_rows) || any (drop_cols))
    M = M(keep_rows, keep_cols);
  endif
endfunction
