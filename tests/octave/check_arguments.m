function check_arguments ()
  ## Arguments other than a 1-by-N text give the row of whatever text Octave
  ## copies from them - none at all for anything that is not text - and never
  ## hurt the session.
  others = non_text_arguments ();
  for k = 1:numel (others)
    r = tarnsplit (others{k});
    assert (isequal (r, 0), "argument %d of class %s gives %s", k, class (others{k}), mat2str (r));
  endfor

  ## Among them texts of several rows: Octave copies a text only when all of
  ## it fits the buffer of N + 1 bytes (more characters than columns do not).
  ## A text of more dimensions but one row is read whole, page after page.
  assert (tarnsplit (cat (3, "1,", "2,")), [1 2 0]);

  ## Non-ASCII text is bytes of 128 and above: no numbers, no white space.
  assert (tarnsplit ("é,1"), [0 1]);
  assert (tarnsplit ("ünïcödé"), 0);
  assert (tarnsplit (["7" char(160) "8,9"]), [7 9]);
endfunction
