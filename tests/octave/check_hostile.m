function check_hostile (folder)
  ## Texts meant to hurt: huge, degenerate, or made of bytes no number holds.
  assert (tarnsplit (read_bytes (fullfile (folder, "zeros.txt"))), 0);
  assert (tarnsplit (read_bytes (fullfile (folder, "spaces.txt"))), 0);
  assert (tarnsplit (read_bytes (fullfile (folder, "high.txt"))), 0);
  assert (tarnsplit (read_bytes (fullfile (folder, "digits.txt"))), Inf);
  r = tarnsplit (read_bytes (fullfile (folder, "commas.txt")));
  assert (size (r), [1 10000001]);
  assert (! any (r));
  clear r;

  r = tarnsplit (read_bytes (fullfile (folder, "mixed.txt")));
  assert (isrow (r));

  file = fullfile (folder, "numbers.txt");
  if (exist (file, "file"))
    s = read_bytes (file);
    r = tarnsplit (s);
    assert (size (r), [1, sum(s == ",") + 1]);
    ## Spot checks against Octave's own reader, at both ends of the text.
    head = strsplit (s(1:20000), ",");
    assert (r(1:numel (head) - 1), str2double (head(1:end-1)));
    tail = strsplit (s(end-20000:end), ",");
    assert (r(end-numel (tail)+2:end-1), str2double (tail(2:end-1)));
    assert (r(end), 0);   # the text ends with a comma
  endif
endfunction
