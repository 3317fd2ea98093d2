## bench_sheets (folder, inflate_tool, rounds = 3, rows = 200000, slice = 2000)
##
## make bench-sheets: a sheet of rows x 20 random doubles, and the same with
## one column of shared-string texts, read into a matrix of doubles by
## tarnread, R's readxl, pandas' read_excel (openpyxl), and the io package's
## xlsread on a slice of the first rows, scaled to the whole (a whole read
## takes minutes). The readers take turns, round after round (the first
## round pays cold memory and caches), and each one's best round counts; R
## and Python run as one process each for all rounds, timing their own reads.
## Prints each one's time, its ratio to tarnread, how many of its values
## differ from the doubles written, tarnread's peak memory beyond its result,
## and the sheet part's inflating alone against tarnread's whole read. Errors
## (so Octave exits non-zero) where tarnread is not 100x faster than
## xlsread or 5x faster than readxl.
function bench_sheets (folder, inflate_tool, rounds = 3, rows = 200000, slice = 2000)
  cols = 20;
  here = fileparts (mfilename ("fullpath"));
  made = @(n) exist (fullfile (folder, sprintf ("texts-%dx%d.xlsx", n, cols)), "file");
  if (! made (rows) || ! made (slice))
    printf ("making the workbooks in %s (once)\n", folder);
    run (sprintf ("/usr/bin/python3 '%s/make_workbooks.py' '%s' %d %d %d", here, folder, rows, cols, slice));
  endif
  pkg load io
  failed = {};
  for kind = {"numbers", "texts"}
    f = fullfile (folder, sprintf ("%s-%dx%d.xlsx", kind{1}, rows, cols));
    g = fullfile (folder, sprintf ("%s-%dx%d.xlsx", kind{1}, slice, cols));
    want = read_want (regexprep (f, '\.xlsx$', ".want.bin"));
    want_slice = read_want (regexprep (g, '\.xlsx$', ".want.bin"));
    [~, inflated] = inflate_time (inflate_tool, f, 1);
    s = dir (f);
    printf ("\n%s: %d x %d, %s; %.1f MB, its sheet part %.1f MB inflated\n\n", kind{1}, rows, cols,
            ifelse (strcmp (kind{1}, "texts"), "column E shared-string texts, the rest doubles", "all doubles"),
            s.bytes / 1e6, inflated / 1e6);

    scale = rows / slice;
    readxl = start_worker ("Rscript", {fullfile(here, "read_readxl.R"), f});
    pandas = start_worker ("/usr/bin/python3", {fullfile(here, "read_pandas_sheet.py"), f});
    readers = {
      "tarnread",                             @() tarnread (f),               want,       1
      "readxl read_excel (R)",                readxl,                         want,       1
      "pandas read_excel, openpyxl",          pandas,                         want,       1
      sprintf("tarnread, first %d rows", slice), @() tarnread (g),            want_slice, scale
      sprintf("xlsread (io, OCT), first %d rows", slice), @() xlsread (g, 1, "", "OCT"), want_slice, scale
    };
    best = Inf (size (readers, 1), 1);
    results = cell (size (readers, 1), 1);
    for round = 1:rounds
      for r = 1:size (readers, 1)
        [seconds, results{r}] = time_once (readers{r, 2});
        best(r) = min (best(r), seconds);
      endfor
    endfor
    for r = 1:size (readers, 1)
      if (isstruct (readers{r, 2}))
        results{r} = worker_matrix (readers{r, 2}, [f ".out.bin"]);
        stop_worker (readers{r, 2});
      endif
    endfor

    base = best(1);
    printf ("%-44s %10s %10s %20s\n", sprintf ("reader (best of %d rounds in turn)", rounds), "ms", "x tarnread",
            "values unlike written");
    for r = 1:size (readers, 1)
      [name, ~, w, times] = readers{r, :};
      if (times == 1)
        printf ("%-44s %10.0f %9.1fx %20s\n", name, best(r) * 1e3, best(r) / base, verdict (results{r}, w));
      else
        printf ("%-44s %10.0f %9.1fx %20s\n", name, best(r) * 1e3, best(r) / best(4), verdict (results{r}, w));
        printf ("%-44s %10.0f %9.1fx\n", sprintf ("  the same x %g, as if the whole sheet", times),
                best(r) * times * 1e3, best(r) * times / base);
      endif
    endfor
    printf ("(the slice's ratio is to tarnread on the slice; the scaled one to tarnread on the whole)\n");

    seconds = inflate_time (inflate_tool, f, 5);
    printf ("%-44s %10.0f %9.0f%% of tarnread's read\n", "inflating the sheet part alone", seconds * 1e3,
            100 * seconds / base);
    printf ("%-44s %10s\n", "tarnread's peak memory beyond its result", peak_beyond_result (f));

    checks = {
      "xlsread", best(5) * scale, 100
      "readxl",  best(2),         5
    };
    printf ("\n");
    for c = 1:size (checks, 1)
      [name, theirs, wanted] = checks{c, :};
      ok = theirs >= wanted * base;
      printf ("check: tarnread at least %dx faster than %s on %s: %.1fx, %s\n", wanted, name, kind{1},
              theirs / base, ifelse (ok, "ok", "FAILS"));
      if (! ok)
        failed{end+1} = sprintf ("%s on %s (%.1fx, not %dx)", name, kind{1}, theirs / base, wanted);
      endif
    endfor
  endfor
  if (! isempty (failed))
    error ("bench_sheets: ratio checks failed: %s", strjoin (failed, "; "));
  endif
endfunction

function out = ifelse (condition, yes, no)
  if (condition)
    out = yes;
  else
    out = no;
  endif
endfunction

## One read: Octave's own in this process, timed here; a worker's in its
## process, timed there. A reader that fails gives its error text.
function [seconds, M] = time_once (reader)
  M = [];
  if (isstruct (reader))
    seconds = str2double (ask (reader, "read"));
    return;
  endif
  t = tic ();
  try
    M = reader ();
  catch err
    M = err.message;
    seconds = NaN;
    return;
  end_try_catch
  seconds = toc (t);
endfunction

## R or Python, kept running: it reads a command a line and answers a line.
function w = start_worker (program, args)
  [w.in, w.out, w.pid] = popen2 (program, args);
endfunction

function line = ask (w, command)
  fputs (w.in, [command "\n"]);
  fflush (w.in);
  ## The pipe does not block: wait for the answer.
  do
    line = fgetl (w.out);
    if (ischar (line))
      return;
    endif
    fclear (w.out);
    pause (0.02);
    ended = waitpid (w.pid, WNOHANG) == w.pid;
  until (ended)
  error ("bench_sheets: a worker ended without answering '%s'", command);
endfunction

function M = worker_matrix (w, out)
  shape = str2double (strsplit (ask (w, ["save " out])));
  fid = fopen (out, "r");
  M = reshape (fread (fid, Inf, "double=>double"), shape);
  fclose (fid);
  delete (out);
endfunction

## Told to end rather than left to see the end of its input: the other
## worker holds a copy of that pipe.
function stop_worker (w)
  fputs (w.in, "quit\n");
  fflush (w.in);
  fclose (w.in);
  fclose (w.out);
  waitpid (w.pid);
endfunction

## Values unlike the doubles written: where one was written, the reader's
## differs in any bit; where a text was, it is not NaN.
function text = verdict (M, want)
  if (ischar (M))
    text = ["fails: " strtrim(M)(1:min (end, 40))];
  elseif (! isequal (size (M), size (want)))
    text = sprintf ("size %s", mat2str (size (M)));
  else
    numbers = ! isnan (want);
    differ = nnz (typecast (M(numbers), "uint64") != typecast (want(numbers), "uint64")) + nnz (! isnan (M(! numbers)));
    text = sprintf ("%d of %d", differ, numel (want));
  endif
endfunction

function [seconds, bytes] = inflate_time (tool, f, rounds)
  words = strsplit (strtrim (run (sprintf ("'%s' '%s' %d", tool, f, rounds))));
  seconds = str2double (words{2});
  bytes = str2double (words{3});
endfunction

function M = read_want (f)
  fid = fopen (f, "r");
  M = fread (fid, Inf, "double=>double");
  fclose (fid);
  M = reshape (M(3:end), M(1), M(2));
endfunction

function output = run (command)
  [status, output] = system (command);
  if (status != 0)
    error ("%s: %s", command, output);
  endif
endfunction
