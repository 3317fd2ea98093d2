function check_calls ()
  ## Calls as users write them.
  assert (tarnsplit ("4, 5.5,,x"), [4 5.5 0 0]);
  assert (tarnsplit ("1,,3"), [1 3 0]);
  assert (tarnsplit ("2.5e2,-.25"), [250 -0.25]);
  assert (tarnsplit (""), 0);
  assert (tarnsplit (char (zeros (1, 0))), 0);

  ## No requested output: the row still becomes the answer.
  tarnsplit ("3,4");
  assert (ans, [3 4]);

  ## Any other number of arguments fails with the message, assigning nothing.
  r = "untouched";
  for args = {{}, {"1", "2"}, {"1", "2", "3"}}
    failed = false;
    try
      r = tarnsplit (args{1}{:});
    catch err
      failed = true;
      assert (err.message, "tarnsplit: tarnsplit requires one input argument.");
    end_try_catch
    assert (failed, sprintf ("no error for %d arguments", numel (args{1})));
  endfor
  assert (r, "untouched");

  ## The help text beside the module.
  text = evalc ("help tarnsplit");
  assert (! isempty (strfind (text, "tarnsplit (S)")), text);
endfunction
