function check_package (tarball, work, octave, compiler)
  ## The release package as a user meets it: installed with pkg into a
  ## temporary prefix and temporary package lists, loaded in a fresh Octave,
  ## called, asked for help, uninstalled - leaving the machine's own package
  ## lists as they were. compiler ("gcc" or "clang") is the one that must
  ## have compiled the module: pkg install uses whatever CXX names.
  own_lists = {pkg("local_list"), pkg("global_list")};
  before = cellfun (@file_state, own_lists, "UniformOutput", false);

  confirm_recursive_rmdir (false);
  if (isfolder (work))
    rmdir (work, "s");
  endif
  mkdir (work);
  local_list = fullfile (work, "local_packages");
  global_list = fullfile (work, "global_packages");
  pkg ("prefix", fullfile (work, "share"), fullfile (work, "lib"));
  pkg ("local_list", local_list);
  pkg ("global_list", global_list);
  pkg ("install", "-local", tarball);
  check_compiler (work, compiler);
  assert (! isempty (glob (fullfile (work, "share", "tarnsplit-*", "doc", "README.md"))),
          "the README is not installed with the package");

  ## The README's path that the help gives, taken from the help and
  ## evaluated: it must name the installed file.
  readme_from_help = ["p = regexp (h, \"fullfile \\\\(pkg .*?README\\\\.md.\\\\)\", \"match\", \"once\"); " ...
                      "assert (! isempty (p), \"the help gives no path to the README\"); " ...
                      "assert (exist (eval (p), \"file\") == 2, [\"no file at \" p]);"];
  ## A fresh Octave that knows only the temporary lists.
  lists = sprintf ("pkg local_list %s; pkg global_list %s;", local_list, global_list);
  fresh_octave (octave, [lists ...
                             "pkg load tarnsplit; " ...
                             "assert (tarnsplit (\"4, 5.5,,x\"), [4 5.5 0 0]); " ...
                             "h = evalc (\"help tarnsplit\"); " ...
                             "assert (! isempty (strfind (h, \"R = tarnsplit (S)\")), h); " ...
                             readme_from_help ...
                             "f = [tempname() \".csv\"]; fid = fopen (f, \"w\"); fputs (fid, \"a,b\\n1,2\\n\"); fclose (fid); " ...
                             "[M, names] = tarnread (f, \"HeaderLines\", 1); delete (f); " ...
                             "assert (M, [1 2]); assert (names, {\"a\", \"b\"}); " ...
                             "assert (! isempty (strfind (evalc (\"help tarnread\"), \"M = tarnread (FILE)\"))); " ...
                             "f = [tempname() \".csv\"]; tarnwrite (f, [0.1 2; 1e-7 NaN]); " ...
                             "assert (fileread (f), sprintf (\"0.1,2\\n1e-07,NaN\\n\")); delete (f); " ...
                             "assert (! isempty (strfind (evalc (\"help tarnwrite\"), \"tarnwrite (FILE, M)\"))); " ...
                             "f = [tempname() \".csv\"]; writecell ({\"x\", 1.5}, f); " ...
                             "assert (readcell (f), {\"x\", 1.5}); assert (readmatrix (f), [NaN 1.5]); delete (f);"]);

  check_pkg_test_and_news (work, regexp (tarball, 'tarnsplit-([0-9.]+)\.tar\.gz$', "tokens", "once"){1});

  pkg ("uninstall", "-local", "tarnsplit");   # as root, plain uninstall writes the global list only
  fresh_octave (octave, [lists "assert (isempty (pkg (\"list\")), \"still installed\");"]);
  assert (isempty (glob (fullfile (work, "share", "*"))), "files left behind after uninstalling");
  after = cellfun (@file_state, own_lists, "UniformOutput", false);
  assert (isequal (before, after), "the machine's own package lists changed");
endfunction

function check_pkg_test_and_news (work, version)
  ## pkg test runs the self-tests of the installed tarnsplit.m, tarnread.m, tarnwrite.m and the file calls; it says how
  ## many passed and failed, exits normally either way, and leaves
  ## fntests.log in the current folder.
  pkg ("load", "tarnsplit");
  blocks = test_blocks (which ("tarnsplit.m")) + test_blocks (which ("tarnread.m")) ...
           + test_blocks (which ("tarnwrite.m"));
  ## pkg test runs the file calls' too, in their own folder.
  calls = glob (fullfile (fileparts (which ("tarnread.m")), "file_calls", "*.m"));
  assert (numel (calls) == 6, "the file calls are not installed: %s", strjoin (calls', " "));
  blocks += sum (cellfun (@test_blocks, calls));
  here = pwd ();
  mkdir (fullfile (work, "pkg-test"));
  cd (fullfile (work, "pkg-test"));
  unwind_protect
    summary = evalc ("pkg test tarnsplit");
  unwind_protect_cleanup
    cd (here);
  end_unwind_protect
  passed = str2double (regexp (summary, 'PASS\s+(\d+)', "tokens", "once"));
  failed = str2double (regexp (summary, 'FAIL\s+(\d+)', "tokens", "once"));
  assert (blocks > 0 && passed == blocks && failed == 0, "pkg test: %d blocks\n%s", blocks, summary);

  news = evalc ("news tarnsplit");
  assert (! isempty (strfind (news, ["tarnsplit " version])), news);
  pkg ("unload", "tarnsplit");
  ## The file calls' folder leaves with the package (pkg would take it for
  ## the package loaded).
  assert (isempty (which ("readmatrix")), which ("readmatrix"));
endfunction

function check_compiler (work, compiler)
  ## Each compiler leaves its name in the object's .comment section; clang's
  ## module also holds GCC's, from the C runtime's start files.
  [status, comment] = system (sprintf ("readelf -p .comment $(find '%s' -name tarnsplit.oct)", work));
  assert (status == 0, "readelf failed: %s", comment);
  by_clang = ! isempty (strfind (comment, "clang version"));
  assert (by_clang == strcmp (compiler, "clang"), "not compiled by %s: %s", compiler, comment);
endfunction

function state = file_state (file)
  if (exist (file, "file"))
    state = fileread (file);
  else
    state = "(none)";
  endif
endfunction

function fresh_octave (octave, script)
  ## octave: the command line that starts Octave, options included.
  [status, output] = system (sprintf ("%s --eval '%s' 2>&1", octave, script));
  assert (status == 0, "Octave failed:\n%s\n%s", script, output);
endfunction
