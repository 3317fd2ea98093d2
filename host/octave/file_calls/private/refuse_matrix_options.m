## refuse_matrix_options (opts)
##
## readcell and readvars give texts and doubles as they are: readmatrix's
## options for its numbers are refused, naming the caller.
function refuse_matrix_options (opts)
  if (! strcmp (opts.importErrorRule, "fill") || ! strcmp (opts.outputType, "double") || opts.trimNonNumeric)
    error ([opts.caller ":option"], "%s: ImportErrorRule, OutputType and TrimNonNumeric are readmatrix's options",
           opts.caller);
  endif
endfunction
