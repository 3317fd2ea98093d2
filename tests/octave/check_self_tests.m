function check_self_tests (source)
  ## The self-tests and demos in tarnsplit.m (source), run by Octave's own
  ## test and demo against the module on the path: every test block passes,
  ## and no demo fails (demo reports a failure without failing itself).
  blocks = test_blocks (source);
  demos = numel (regexp (fileread (source), '^%!demo\>', "lineanchors"));
  assert (blocks > 0 && demos > 0, "no self-tests or demos found in %s", source);

  [n, nmax] = test ("tarnsplit");
  assert (n == blocks && nmax == blocks, "test (\"tarnsplit\"): %d of %d passed, %d expected", n, nmax, blocks);
  for k = 1:demos
    out = evalc (sprintf ("demo ('tarnsplit', %d)", k));
    assert (isempty (strfind (out, sprintf ("example %d: failed", k))), out);
  endfor
endfunction
