function check_tarnread (table_tool, work)
  ## tarnread in Octave, against the slow reference (tarnsplit-table bits)
  ## on generated tables large enough to be cut into chunks, on one thread
  ## and on four; every error with its identifier; a file that another
  ## process shortens and extends while it is read; child processes that
  ## end during a read.
  confirm_recursive_rmdir (false);
  if (isfolder (work))
    rmdir (work, "s");
  endif
  mkdir (work);
  check_against_reference (table_tool, work);
  check_errors (work);
  check_changing_file (work);
  check_child_processes (work);
endfunction

## A child process that ends while a large file is read sends SIGCHLD, which
## Octave notes as it notes Ctrl-C: the read goes on and gives the matrix.
function check_child_processes (work)
  f = fullfile (work, "children.csv");
  write_file (f, repmat ("12345.678,2.5,-3e-7,4\n", 1, 1000000));  # 22 MB
  for k = 1:3
    pid = system ("sleep 0.02", false, "async");
    M = tarnread (f);
    assert (size (M), [1000000 4]);
    waitpid (pid);
  endfor
endfunction

function check_against_reference (table_tool, work)
  shapes = {"plain", 130000, 10, 0; "quoted", 90000, 12, 1; "hostile", 4000, 8, 1};
  for k = 1:rows (shapes)
    [shape, nrows, ncols, header] = shapes{k, :};
    f = fullfile (work, [shape ".csv"]);
    run (sprintf ("'%s' gen %s %d %d %d > '%s'", table_tool, shape, nrows, ncols, k, f));
    run (sprintf ("'%s' bits '%s' %d , '%s.bin'", table_tool, f, header, f));
    fid = fopen ([f ".bin"], "r");
    bits = fread (fid, Inf, "double=>double");
    fclose (fid);
    want = reshape (bits(3:end), bits(1), bits(2));
    ## The ASCII tables in UTF-16 too (named) and in UTF-32 (by its mark):
    ## decoded in pieces, then cut into chunks as the file is, read alike.
    files = {f, {}};
    if (! strcmp (shape, "hostile"))
      text = fileread (f);
      encoded = {"UTF-16LE", [], "UTF-16LE"; "", [0 0 254 255], "UTF-32BE"};
      for e = 1:rows (encoded)
        [name, mark, form] = encoded{e, :};
        g = [f "." form];
        fid = fopen (g, "w");
        fwrite (fid, [mark double(unicode2native(text, form))]);
        fclose (fid);
        files(end+1, :) = {g, {}};
        if (! isempty (name))
          files{end, 2} = {"Encoding", name};
        endif
      endfor
    endif
    for n = 1:rows (files)
      [g, options] = files{n, :};
      for threads = {"1", "4"}
        setenv ("TARNSPLIT_THREADS", threads{1});
        M = tarnread (g, "HeaderLines", header, options{:});
        unsetenv ("TARNSPLIT_THREADS");
        what = sprintf ("%s, %s threads", g, threads{1});
        assert (isequal (size (M), size (want)), "%s: size %s, want %s", what, mat2str (size (M)), mat2str (size (want)));
        bad = find (typecast (M(:), "uint64") != typecast (want(:), "uint64"), 1);
        assert (isempty (bad), "%s: element %d is %s, want %s", what, bad,
                num2hex (M(max (bad, 1))), num2hex (want(max (bad, 1))));
      endfor
    endfor
  endfor
endfunction

function check_errors (work)
  f = fullfile (work, "small.csv");
  write_file (f, "1,2\n3,4\n");
  expect_error (@() tarnread (), "Octave:invalid-fun-call", "Invalid call to tarnread");
  expect_error (@() tarnread (f, "HeaderLines"), "Octave:invalid-fun-call", "Invalid call to tarnread");
  expect_error (@() tarnread (f, "Headers", 1), "tarnread:option", "unknown option 'Headers'");
  expect_error (@() tarnread (f, 3, 1), "tarnread:option", "argument 2 must be an option name");
  expect_error (@() tarnread (f, "HeaderLines", 1.5), "tarnread:option", "HeaderLines must be an integer >= 0");
  expect_error (@() tarnread (f, "HeaderLines", "1"), "tarnread:option", "HeaderLines must be an integer >= 0");
  expect_error (@() tarnread (f, "HeaderLines", -1), "tarnread:option", "HeaderLines must be an integer >= 0");
  for bad = {"", ";;", [";"; ";"], "7", ".", "+", "-", "\"", "\r", "\n", '\n', 44}
    expect_error (@() tarnread (f, "Delimiter", bad{1}), "tarnread:option", "Delimiter must be one character");
  endfor
  expect_error (@() tarnread (f, "EmptyValue", [1 2]), "tarnread:option", "EmptyValue must be a real scalar");
  expect_error (@() tarnread (f, "EmptyValue", 1i), "tarnread:option", "EmptyValue must be a real scalar");
  expect_error (@() tarnread (f, "EmptyValue", "0"), "tarnread:option", "EmptyValue must be a real scalar");
  expect_error (@() tarnread (42), "tarnread:option", "FILE must be a file name");
  missing = fullfile (work, "missing.csv");
  expect_error (@() tarnread (missing), "tarnread:open", ["cannot open " missing ": No such file or directory"]);
  expect_error (@() tarnread (work), "tarnread:folder", [work " is a folder, not a file"]);
  fifo = fullfile (work, "fifo");
  run (sprintf ("mkfifo '%s'", fifo));
  expect_error (@() tarnread (fifo), "tarnread:open", "not a regular file");
  quoted = fullfile (work, "quote.csv");
  write_file (quoted, "h\n1,2\n3,\"4\n5,6\n");
  expect_error (@() tarnread (quoted, "HeaderLines", 1), "tarnread:quote",
                [quoted ": the quoted field that starts on line 3 is never closed"]);
  ## A million columns by a million rows (8 TB) from a 5 MB file: Octave's
  ## out-of-memory error, and Octave goes on. (AddressSanitizer's operator
  ## new ends the process where it cannot allocate, instead of throwing.)
  vast = fullfile (work, "vast.csv");
  if (isempty (strfind (getenv ("LD_PRELOAD"), "libasan")))
    write_file (vast, [repmat("1,", 1, 1e6) "1\n" repmat("1\n", 1, 1e6)]);
    expect_error (@() tarnread (vast, "Delimiter", ","), "Octave:bad-alloc", "out of memory");
    assert (tarnread (f), [1 2; 3 4]);
  endif
  ## A million empty columns that no record fills are none: one column,
  ## and each short row is padded only as far as the columns read.
  write_file (vast, [repmat(",", 1, 1e6) "\n" repmat("1\n", 1, 1e6)]);
  assert (size (tarnread (vast)), [1e6 + 1, 1]);
  expect_error (@() tarnread (f, "Delimiter", ",", "DecimalSeparator", ","), "tarnread:option",
                "Delimiter must be one character");
  expect_error (@() tarnread (f, "DecimalSeparator", ";"), "tarnread:option", "DecimalSeparator must be");
  expect_error (@() tarnread (f, "CommentStyle", "# "), "tarnread:option", "CommentStyle must hold no blank");
  expect_error (@() tarnread (f, "CommentStyle", 1), "tarnread:option", "CommentStyle must be a text");
  expect_error (@() tarnread (f, "MissingValues", "NA"), "tarnread:option", "MissingValues must be a cell");
  expect_error (@() tarnread (f, "MissingValues", {1}), "tarnread:option", "MissingValues must be a cell");
  expect_error (@() tarnread (f, "Columns", 0), "tarnread:option", "Columns must be column numbers");
  expect_error (@() tarnread (f, "Columns", 1.5), "tarnread:option", "Columns must be column numbers");
  expect_error (@() tarnread (f, "Columns", {1}), "tarnread:option", "Columns must be column numbers (from 1) or names");
  expect_error (@() tarnread (f, "Columns", 3), "tarnread:columns", "column 3 is not in");
  expect_error (@() tarnread (f, "Columns", [1 1]), "tarnread:columns", "column 1 is not in");
  expect_error (@() tarnread (f, "Columns", "x"), "tarnread:columns", "no column named 'x'");
  ## Options in any case and order; EmptyValue of another class; a ';'
  ## table whose numbers have decimal commas.
  assert (tarnread (f, "emptyvalue", int8 (-1), "DELIMITER", ";"), [1.2; 3.4]);
endfunction

## Another process truncates the file to less and less and extends it again
## while it is read, again and again: every read gives a matrix or an error
## of tarnread's, and Octave goes on.
function check_changing_file (work)
  f = fullfile (work, "changing.csv");
  line = [repmat("12345.678,", 1, 9) "1\n"];
  write_file (f, repmat (line, 1, 300000));
  stop = fullfile (work, "stop");
  run (sprintf (["(while [ ! -e '%s' ]; do truncate -s 20000000 '%s'; truncate -s 1000 '%s'; " ...
                 "truncate -s 0 '%s'; truncate -s 60000000 '%s'; done) > /dev/null 2>&1 &"], stop, f, f, f, f));
  ## Decoded files too: the change is checked once the file is decoded.
  encodings = {"UTF-8", "UTF-16LE", "Shift_JIS"};
  unwind_protect
    for k = 1:40
      try
        M = tarnread (f, "Encoding", encodings{mod(k, 3) + 1});
        assert (isnumeric (M) && (isempty (M) || columns (M) >= 1));
      catch err
        assert (strncmp (err.identifier, "tarnread:", 9), err.message);
      end_try_catch
    endfor
  unwind_protect_cleanup
    write_file (stop, "");
  end_unwind_protect
endfunction


function write_file (f, bytes)
  fid = fopen (f, "w");
  fwrite (fid, bytes);
  fclose (fid);
endfunction

function run (command)
  [status, output] = system (command);
  assert (status == 0, "%s: %s", command, output);
endfunction
