function check_self_tests (source)
  ## The self-tests and demos in source (tarnsplit.m, tarnread.m), run by
  ## Octave's own test and demo against the functions on the path: every
  ## test block passes, and no demo fails (demo reports a failure without
  ## failing itself).
  [~, name] = fileparts (source);
  blocks = test_blocks (source);
  demos = numel (regexp (fileread (source), '^%!demo\>', "lineanchors"));
  assert (blocks > 0 && demos > 0, "no self-tests or demos found in %s", source);

  [n, nmax] = test (name);
  assert (n == blocks && nmax == blocks, "test (\"%s\"): %d of %d passed, %d expected", name, n, nmax, blocks);
  for k = 1:demos
    out = evalc (sprintf ("demo ('%s', %d)", name, k));
    assert (isempty (strfind (out, sprintf ("example %d: failed", k))), out);
  endfor
endfunction
