## expect_error (call, identifier, message, what)
##
## Calls call () and asserts that it fails with the identifier and a
## message holding the text message ("" for any); what names the call in
## the failure when it does not fail.
function expect_error (call, identifier, message = "", what = identifier)
  try
    call ();
  catch err
    assert (err.identifier, identifier);
    assert (isempty (message) || ! isempty (strfind (err.message, message)), "message \"%s\" lacks \"%s\"", err.message, message);
    return;
  end_try_catch
  error ("no error from %s", what);
endfunction
