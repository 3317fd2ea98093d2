function n = test_blocks (file)
  ## The number of test blocks in FILE that Octave's test counts:
  ## %!assert, %!error, %!test, %!fail and %!warning.
  n = numel (regexp (fileread (file), '^%!(assert|error|test|fail|warning)\>', "lineanchors"));
endfunction
