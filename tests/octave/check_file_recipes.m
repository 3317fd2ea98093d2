function check_file_recipes (readme)
  ## The README's recipes for reading a file into a matrix, run on the same
  ## table written as LF and CRLF files, with and without a byte order mark
  ## and a last line end: each must give the table exactly.
  want = [1 -2.5 1e3; 0.1 7 -0; 4e-310 123456789012345678 Inf];
  lines = {"1,-2.5,1e3", "0.1, 7,-0", "4e-310,123456789012345678,inf"};
  bom = char ([239 187 191]);
  work = tempname ();
  mkdir (work);
  unwind_protect
    run_all (readme, work, lines, want, bom);
  unwind_protect_cleanup
    confirm_recursive_rmdir (false);
    rmdir (work, "s");
  end_unwind_protect
endfunction

function run_all (readme, work, lines, want, bom)
  for recipe = {"whole-file", "per-line"}
    code = readme_recipe (readme, recipe{1});
    for eol = {"\n", "\r\n"}
      for start = {"", bom}
        for last = {"", eol{1}}
          f = fullfile (work, "table.csv");
          fid = fopen (f, "w");
          fwrite (fid, [start{1} strjoin(lines, eol{1}) last{1}]);
          fclose (fid);
          M = run_recipe (code, f);
          what = sprintf ("%s recipe, %s line ends%s%s", recipe{1}, ...
                          merge (numel (eol{1}) == 2, "CRLF", "LF"), ...
                          merge (isempty (start{1}), "", ", a byte order mark"), ...
                          merge (isempty (last{1}), ", no last line end", ""));
          assert (isequal (size (M), size (want)), [what ": size " mat2str(size (M))]);
          assert (isequal (num2hex (M(:)), num2hex (want(:))), [what ": " mat2str(M)]);
        endfor
      endfor
    endfor
  endfor
endfunction

function M = run_recipe (code, f)
  ## The recipe reads the file named by f into M.
  eval (code);
endfunction
