## write_table (caller, filename, value, args)
##
## tarnwrite (filename, value, args{:}), its errors raised as the caller's.
function write_table (caller, filename, value, args)
  try
    tarnwrite (filename, value, args{:});
  catch err
    rethrow_as (caller, err);
  end_try_catch
endfunction
