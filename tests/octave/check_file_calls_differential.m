function check_file_calls_differential (corpus)
  ## readmatrix and readcell against tarnread on every file of a corpus
  ## (the table fuzzer's: tables of every shape, hostile bytes too): with no
  ## options readmatrix gives tarnread's matrix with dates as text and
  ## Fortran exponents read, or the same error under its own name;
  ## readcell's numbers are those of tarnread reading every line with no
  ## missing texts and quoted values as text (QuotedText), and its texts
  ## stand where tarnread has NaN.
  files = glob (fullfile (corpus, "*"));
  assert (numel (files) > 100, "no corpus at %s", corpus);
  for k = 1:numel (files)
    f = files{k};
    try
      M = tarnread (f, "Dates", "text", "ExponentCharacter", "eEdD");
    catch err
      id = regexprep (err.identifier, '^tarnread:', 'readmatrix:');
      expect_error (@() readmatrix (f), id, "", f);
      continue;
    end_try_catch
    assert (isequaln (readmatrix (f), M), "readmatrix differs from tarnread on %s", f);

    try
      all_lines = tarnread (f, "HeaderLines", 0, "MissingValues", {}, "Dates", "text", "ExponentCharacter", "eEdD",
                            "QuotedText", true);
    catch err
      expect_error (@() readcell (f), regexprep (err.identifier, '^tarnread:', 'readcell:'), "", f);
      continue;
    end_try_catch
    C = readcell (f);
    assert (isequal (size (C), size (all_lines)), "readcell of %s is %s, tarnread %s", f,
            mat2str (size (C)), mat2str (size (all_lines)));
    numeric = cellfun ("isnumeric", C);
    values = NaN (size (C));
    values(numeric) = [C{numeric}];
    assert (isequaln (values, all_lines), "readcell's numbers differ from tarnread's on %s", f);
    assert (all (isnan (all_lines(! numeric))), "readcell has a text where tarnread has a number on %s", f);
  endfor
endfunction

