function check_arguments ()
  ## Arguments other than a 1-by-N text give the row of whatever text Octave
  ## copies from them - none at all for anything that is not text - and never
  ## hurt the session.
  others = {42, [1 2 3], single(3), int8(-1), uint8(200), int16(1), uint16(1), ...
            int32(1), uint32(1), int64(-5), uint64(5), true, [true false], ...
            1+2i, {"1,2"}, struct("a", "1,2"), sparse([1 0 2]), @sin, ...
            [], single([]), int8([]), uint8([]), int16([]), uint16([]), ...
            int32([]), uint32([]), int64([]), uint64([]), logical([]), ...
            complex([]), {}, struct([]), sparse([]), zeros(0, 3)};
  for k = 1:numel (others)
    r = tarnsplit (others{k});
    assert (isequal (r, 0), "argument %d of class %s gives %s", k, class (others{k}), mat2str (r));
  endfor

  ## Octave copies a text only when all of it fits the buffer of N + 1 bytes,
  ## so a text of several rows (more characters than columns) gives 0 too.
  assert (tarnsplit (["1,2"; "3,4"]), 0);
  assert (tarnsplit (["7"; ","; "8"]), 0);
  assert (tarnsplit (char (zeros (0, 3))), 0);

  ## Non-ASCII text is bytes of 128 and above: no numbers, no white space.
  assert (tarnsplit ("é,1"), [0 1]);
  assert (tarnsplit ("ünïcödé"), 0);
  assert (tarnsplit (["7" char(160) "8,9"]), [7 9]);
endfunction
