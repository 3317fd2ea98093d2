function check_arguments ()
  ## Arguments other than a 1-by-N text give the row of whatever text Octave
  ## copies from them, and never hurt the session.
  assert (tarnsplit (42), 0);
  assert (tarnsplit ([1 2 3]), 0);
  assert (tarnsplit ([]), 0);
  assert (tarnsplit ({"1,2"}), 0);
  assert (tarnsplit (struct ("a", "1,2")), 0);
  ## Octave copies a text only when all of it fits the buffer of N + 1 bytes,
  ## so a text of several rows (more characters than columns) gives 0 too.
  assert (tarnsplit (["1,2"; "3,4"]), 0);
  assert (tarnsplit (["7"; ","; "8"]), 0);
  assert (tarnsplit (char (zeros (0, 3))), 0);
endfunction
