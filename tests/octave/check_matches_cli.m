function check_matches_cli (text_file, bits_file)
  ## The same bytes through Octave and through tarnsplit-cli give the same
  ## bits, element for element.
  s = read_bytes (text_file);
  r = tarnsplit (s);
  want = read_bytes (bits_file);
  want = reshape (want, 17, [])'(:, 1:16);   # lines of 16 hex digits
  got = num2hex (r(:));
  assert (size (got), size (want));
  bad = find (any (got != want, 2), 1);
  assert (isempty (bad), sprintf ("element %d: %s, want %s", bad, got(max (bad, 1), :), want(max (bad, 1), :)));
endfunction
