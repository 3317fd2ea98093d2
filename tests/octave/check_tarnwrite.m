function check_tarnwrite (work)
  ## tarnwrite in Octave: matrices of every type and option read back by
  ## tarnread exactly; the same bytes on one thread and on two; every error
  ## with its identifier, the old file untouched and no temporary file left.
  confirm_recursive_rmdir (false);
  if (isfolder (work))
    rmdir (work, "s");
  endif
  mkdir (work);
  check_round_trips (work);
  check_threads (work);
  check_errors (work);
  assert (numel (dir (work)) == 2, "files left behind: %s", strjoin ({dir(work).name}, " "));
endfunction

function check_round_trips (work)
  f = fullfile (work, "round.csv");
  rand ("seed", 1);
  ## Random bit patterns (NaN payloads aside), whole numbers, short decimals.
  bits = typecast (randi ([0 2^32-1], 1, 2 * 30000, "uint32"), "double");
  bits(isnan (bits)) = NaN;
  M = reshape ([bits, round(rand (1, 30000) * 1e6), round(rand (1, 30000) * 1e4) / 100], [], 12);
  cases = {{}, {}, ...
           {"Delimiter", '\t', "LineEnd", "\r\n"}, {"Delimiter", '\t'}, ...
           {"Delimiter", " "}, {"Delimiter", " "}, ...
           {"DecimalSeparator", ","}, {"DecimalSeparator", ",", "Delimiter", ";"}, ...
           {"MissingText", ""}, {"EmptyValue", NaN}};
  for k = 1:2:numel (cases)
    tarnwrite (f, M, cases{k}{:});
    assert (isequaln (tarnread (f, cases{k + 1}{:}), M), "round trip with %s", disp (cases{k}));
  endfor

  names = {"id", "a,b", "say \"hi\"", " padded", "#x", "", "z", "y", "x", "w", "v", "u"};
  tarnwrite (f, M(1:10, :), "Header", names);
  [R, got] = tarnread (f, "HeaderLines", 1);
  assert (isequaln (R, M(1:10, :)));
  assert (got, names);

  types = {@single, @int8, @uint8, @int16, @uint16, @int32, @uint32, @int64, @uint64, @logical};
  for k = 1:numel (types)
    T = types{k} ([0 1; 100 127]);
    tarnwrite (f, T);
    assert (isequal (types{k} (tarnread (f)), T), "%s", func2str (types{k}));
  endfor
  S = single (reshape (typecast (randi ([0 2^32-1], 1, 6000, "uint32"), "single"), [], 6));
  S(isnan (S)) = NaN;
  tarnwrite (f, S);
  assert (isequaln (single (tarnread (f)), S), "singles");
  tarnwrite (f, [intmin("int64") intmax("int64") 0]);
  assert (fileread (f), "-9223372036854775808,9223372036854775807,0\n");
  tarnwrite (f, 1:3);  # a range
  assert (fileread (f), "1,2,3\n");
  delete (f);
endfunction

function check_threads (work)
  one = fullfile (work, "one.csv");
  two = fullfile (work, "two.csv");
  M = randn (200000, 6) .* 10 .^ randi ([-20 20], 200000, 6);
  M(1:7:end) = NaN;
  old = getenv ("TARNSPLIT_THREADS");
  unwind_protect
    setenv ("TARNSPLIT_THREADS", "1");
    tarnwrite (one, M);
    setenv ("TARNSPLIT_THREADS", "2");
    tarnwrite (two, M);
  unwind_protect_cleanup
    setenv ("TARNSPLIT_THREADS", old);
  end_unwind_protect
  a = fileread (one);
  assert (strcmp (a, fileread (two)), "one thread and two gave other bytes");
  assert (isequaln (tarnread (two), M));
  delete (one);
  delete (two);
endfunction

function check_errors (work)
  f = fullfile (work, "kept.csv");
  fid = fopen (f, "w");
  fputs (fid, "old\n");
  fclose (fid);
  calls = {
    {f, {1, {2}}},                          "tarnwrite:matrix";
    {f, cell(2, 2, 2)},                     "tarnwrite:matrix";
    {f, "text"},                            "tarnwrite:matrix";
    {f, complex(1, Inf)},                   "tarnwrite:complex";
    {f, sparse(1)},                        "tarnwrite:matrix";
    {f, ones(2, 2, 2)},                    "tarnwrite:matrix";
    {f, struct("a", 1)},                   "tarnwrite:matrix";
    {f, 1, "Delimiter", "ab"},              "tarnwrite:option";
    {f, 1, "Delimiter", "."},               "tarnwrite:option";
    {f, 1, "Delimiter", ",", "DecimalSeparator", ","}, "tarnwrite:option";
    {f, 1, "DecimalSeparator", ";"},        "tarnwrite:option";
    {f, 1, "MissingText", "a,b"},           "tarnwrite:option";
    {f, 1, "MissingText", 5},               "tarnwrite:option";
    {f, 1, "Precision", 0},                 "tarnwrite:option";
    {f, 1, "Precision", 2.5},               "tarnwrite:option";
    {f, 1, "LineEnd", "\r"},                "tarnwrite:option";
    {f, 1, "Append", "yes"},                "tarnwrite:option";
    {f, 1, "Header", "x"},                  "tarnwrite:option";
    {f, [1 2], "Header", {"x"}},            "tarnwrite:option";
    {f, 1, 5, 1},                           "tarnwrite:option";
    {f, 1, "Nonsense", 1},                  "tarnwrite:option";
    {5, 1},                                 "tarnwrite:option";
    {work, 1},                              "tarnwrite:folder";
    {work, 1, "Append", true},              "tarnwrite:folder";
    {fullfile(work, "no", "x.csv"), 1},     "tarnwrite:open";
    {fullfile(work, "no", "x.csv"), 1, "Append", true}, "tarnwrite:open";
    {"/sys/tarnwrite-test.csv", 1},         "tarnwrite:open";
    {"", 1},                                "tarnwrite:open";
  };
  for k = 1:rows (calls)
    try
      tarnwrite (calls{k, 1}{:});
      error ("call %d did not fail", k);
    catch err
      assert (strcmp (err.identifier, calls{k, 2}), "call %d: %s (%s)", k, err.message, err.identifier);
      assert (strncmp (err.message, "tarnwrite: ", 11), err.message);
    end_try_catch
  endfor
  assert (fileread (f), "old\n");
  try
    tarnwrite (fullfile (work, "no", "x.csv"), 1);
  catch err
    assert (! isempty (strfind (err.message, "No such file or directory")), err.message);
    assert (! isempty (strfind (err.message, fullfile (work, "no", "x.csv"))), err.message);
  end_try_catch

  ## A new file gets the umask's permissions; a replaced one keeps its own.
  chmod_ok = system (sprintf ("chmod 640 '%s'", f)) == 0;
  tarnwrite (f, 1);
  [~, attributes] = fileattrib (f);
  if (chmod_ok)
    assert (attributes.GroupRead && ! attributes.GroupWrite && ! attributes.OtherRead, "mode not kept");
  endif
  delete (f);
endfunction
