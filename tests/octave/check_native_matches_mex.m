function check_native_matches_mex (hostile_folder, million_file)
  ## tarnsplit, Octave's own function, and tarnsplit_mex, the same rule
  ## through mexFunction and the mex interface, give the same rows bit for
  ## bit: of every argument that is no text, of texts of every shape, of the
  ## hostile texts and of a million generated numbers.
  addpath (fullfile (fileparts (which ("tarnsplit")), "mex"));
  assert (! isempty (strfind (which ("tarnsplit"), ".oct")), which ("tarnsplit"));
  assert (! isempty (strfind (which ("tarnsplit_mex"), ".mex")), which ("tarnsplit_mex"));

  args = non_text_arguments ();
  texts = {"4, 5.5,,x", "1,,3,", ",", ",,,", " ", "abc,2x,1;2,- 5,NA", ["1,2" char(0) ",3"], ...
           char(zeros(1, 5)), cat(3, "1,", "2,"), 'single-quoted,7', repmat("1.5,", 1, 1e5), ...
           [repmat(",", 1, 3e5) "8"], ["9" repmat(" ", 1, 1e5)], repmat("7", 1, 5000)};
  ## Slices of a longer text, which Octave may hold as a view into it: the
  ## bytes after a slice (digits here) belong to the longer text only. Both
  ## walks, one thread and the pieces of several.
  longer = {[repmat("1.5,", 1, 2e5) "9999"], [repmat(",,7,", 1, 2e5) "9999"], "1,2,345"};
  for k = 1:numel (longer)
    texts(end + 1:end + 2) = {longer{k}(1:end - 3), longer{k}(2:end - 2)};
  endfor
  args = [args, texts];
  files = [glob(fullfile (hostile_folder, "*.txt")); {million_file}];
  for k = 1:numel (files)
    args{end + 1} = read_bytes (files{k});
  endfor

  for k = 1:numel (args)
    native = tarnsplit (args{k});
    mex = tarnsplit_mex (args{k});
    what = sprintf ("argument %d (%s, %s)", k, class (args{k}), mat2str (size (args{k})));
    assert (isa (native, "double") && isequal (size (native), size (mex)), "%s: a %s of %s, through the mex interface %s",
            what, class (native), mat2str (size (native)), mat2str (size (mex)));
    different = find (typecast (native(:), "uint64") != typecast (mex(:), "uint64"), 1);
    assert (isempty (different), "%s: element %d is %s, through the mex interface %s", what,
            different, num2hex (native(max (different, 1))), num2hex (mex(max (different, 1))));
  endfor

  ## The same answers to a wrong number of arguments or outputs.
  for call = {"tarnsplit ()", "tarnsplit (\"1\", \"2\")", "[a, b] = tarnsplit (\"1\")"}
    native = message_of (call{1});
    mex = message_of (strrep (call{1}, "tarnsplit", "tarnsplit_mex"));
    assert (strcmp (native, strrep (mex, "tarnsplit_mex", "tarnsplit")), "%s: %s, through the mex interface %s",
            call{1}, native, mex);
  endfor
endfunction

function m = message_of (call)
  m = "";
  try
    eval ([call ";"]);
  catch err
    m = [err.identifier "|" err.message];
  end_try_catch
  assert (! isempty (m), "no error: %s", call);
endfunction
