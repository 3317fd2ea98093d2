function bench_write (folder, table_tool, scale = 1, which = [])
  ## make bench-write: writes matrices with tarnwrite (one thread and all),
  ## Octave's own writers, and outside Octave with R's data.table fwrite,
  ## pandas and numpy; prints each one's time, its file's size and how many
  ## of its values do not read back to the same double (read by tarnread,
  ## which reads every text exactly). scale divides the matrices' rows (a
  ## quick trial); which picks some of the matrices (all by default).
  here = fileparts (mfilename ("fullpath"));
  rand ("seed", 11);
  randn ("seed", 11);
  matrices = {
    "100k x 60 hard doubles",  @() hard_doubles (ceil (1e5 / scale), 60)
    "100k x 60 mixed table",   @() generated (folder, table_tool, "header", ceil (1e5 / scale), 60, 1)
    "1M x 3 short numbers",    @() generated (folder, table_tool, "plain", ceil (1e6 / scale), 3, 0)
    "1M x 10 integers",        @() randi ([-1e6 1e6], ceil (1e6 / scale), 10)
  };
  printf ("tarnwrite against the writers users would otherwise pick; %d threads here\n", nproc ());
  if (isempty (which))
    which = 1:rows (matrices);
  endif
  for k = which
    M = matrices{k, 2} ();
    printf ("\n%s (%d x %d)\n\n", matrices{k, 1}, rows (M), columns (M));
    printf ("%-40s %10s %11s %10s %12s\n", "writer", "time (ms)", "x tarnwrite", "file (MB)", "values lost");
    f = fullfile (folder, "written.csv");
    tenth = M(1:ceil (rows (M) / 10), :);
    writers = {
      "tarnwrite, 1 thread",          @() one_thread (f, M),                   3, M
      "tarnwrite, all threads",       @() tarnwrite (f, M),                    3, M
      "writematrix",                  @() writematrix (M, f),                  3, M
      "dlmwrite",                     @() dlmwrite (f, M),                     1, M
      "csvwrite",                     @() csvwrite (f, M),                     1, M
      "fprintf, %.17g",               @() printed (f, M),                      1, M
      "save -ascii (a tenth: time x10)", @() saved (f, tenth),                 1, tenth
    };
    ## tarnwrite on all threads first: every row is compared with it.
    times = zeros (rows (writers), 1);
    times(2) = best_time (writers{2, 2}, writers{2, 3});
    for w = 1:rows (writers)
      times(w) = best_time (writers{w, 2}, writers{w, 3});
      if (w == rows (writers))
        times(w) *= 10;
      endif
      report (writers{w, 1}, times(w), times(2), f, writers{w, 4});
    endfor

    ## Outside Octave: the matrix handed over as doubles.
    bin = fullfile (folder, "matrix.bin");
    fid = fopen (bin, "w");
    fwrite (fid, M, "double", 0, "ieee-le");
    fclose (fid);
    prefix = fullfile (folder, "outside");
    lines = [run(sprintf("Rscript '%s/write_fwrite.R' '%s' %d %d '%s'", here, bin, rows (M), columns (M), prefix)), ...
             run(sprintf("/usr/bin/python3 '%s/write_pandas.py' '%s' %d %d '%s'", here, bin, rows (M), columns (M), prefix))];
    for line = strsplit (strtrim (lines), "\n")
      [name, seconds] = strtok (line{1});
      out = sprintf ("%s.%s.csv", prefix, name);
      report (name, 1000 * str2double (seconds), times(2), out, M);
      delete (out);
    endfor
    delete (bin);
    delete (f);
  endfor
  mixed_cells (folder, ceil (1e5 / scale));
endfunction

## A cell array of numbers, texts and empty cells: writecell against the
## fprintf loop over rows that a script would otherwise run.
function mixed_cells (folder, nrows)
  codes = {"AA", "DL", "UA", "N123AB", "Smith, J.", "x \"y\""};
  C = cell (nrows, 10);
  C(:, 1:2:9) = num2cell (round (randn (nrows, 5) * 1e5) / 100);
  C(:, 2:2:10) = codes(randi (numel (codes), nrows, 5));
  C(rand (nrows, 10) < 0.02) = {[]};
  f = fullfile (folder, "cells.csv");
  printf ("\n100k x 10 mixed cell (%d x 10: numbers, texts, 2%% empty)\n\n", nrows);
  printf ("%-40s %10s %11s %10s\n", "writer", "time (ms)", "x writecell", "file (MB)");
  base = best_time (@() writecell (C, f), 3);
  s = dir (f);
  printf ("%-40s %10.0f %10.1fx %10.1f\n", "writecell", base, 1, s.bytes / 1e6);
  looped = best_time (@() fprintf_loop (f, C), 1);
  s = dir (f);
  printf ("%-40s %10.0f %10.1fx %10.1f\n", "fprintf loop over rows", looped, looped / base, s.bytes / 1e6);
  delete (f);
endfunction

## What a script does without writecell: each row's cells as texts,
## printed.
function fprintf_loop (f, C)
  fid = fopen (f, "w");
  for r = 1:rows (C)
    fprintf (fid, "%s\n", strjoin (cellfun (@cell_text, C(r, :), "UniformOutput", false), ","));
  endfor
  fclose (fid);
endfunction

function t = cell_text (c)
  if (ischar (c))
    t = c;
  elseif (isempty (c))
    t = "";
  else
    t = sprintf ("%.17g", c);
  endif
endfunction

## Random bit patterns, subnormals, powers of ten, whole numbers and short
## decimals, a fifth each, mixed in every column.
function M = hard_doubles (nrows, ncols)
  n = nrows * ncols;
  kind = randi (5, n, 1);
  M = zeros (n, 1);
  bits = typecast (randi ([0 2^32-1], 2 * n, 1, "uint32"), "double");
  bits(! isfinite (bits)) = 1.5;
  M(kind == 1) = bits(kind == 1);
  M(kind == 2) = typecast (randi ([1 2^52-1], sum (kind == 2), 1, "uint64"), "double");
  M(kind == 3) = 10 .^ randi ([-300 300], sum (kind == 3), 1);
  M(kind == 4) = round (randn (sum (kind == 4), 1) * 1e6);
  M(kind == 5) = round (randn (sum (kind == 5), 1) * 1e5) / 100;
  M = reshape (M, nrows, ncols);
endfunction

## The tables make bench-tables reads, as tarnread reads them.
function M = generated (folder, table_tool, shape, nrows, ncols, header)
  f = fullfile (folder, sprintf ("%s-%dx%d.csv", shape, nrows, ncols));
  if (! exist (f, "file"))
    run (sprintf ("'%s' gen %s %d %d 7 > '%s'", table_tool, shape, nrows, ncols, f));
  endif
  M = tarnread (f, "HeaderLines", header);
endfunction

function one_thread (f, M)
  old = getenv ("TARNSPLIT_THREADS");
  setenv ("TARNSPLIT_THREADS", "1");
  unwind_protect
    tarnwrite (f, M);
  unwind_protect_cleanup
    setenv ("TARNSPLIT_THREADS", old);
  end_unwind_protect
endfunction

function printed (f, M)
  fid = fopen (f, "w");
  fprintf (fid, [repmat("%.17g,", 1, columns (M) - 1) "%.17g\n"], M.');
  fclose (fid);
endfunction

function saved (f, M)
  save ("-ascii", f, "M");
endfunction

function ms = best_time (write, runs)
  ms = Inf;
  for r = 1:runs
    tic;
    write ();
    ms = min (ms, 1000 * toc);
  endfor
endfunction

## Time, size, and the values of M that the file does not give back.
function report (name, ms, base, f, M)
  s = dir (f);
  R = tarnread (f);
  if (! isequal (size (R), size (M)))
    lost = sprintf ("(read %dx%d)", rows (R), columns (R));
  else
    same = (R == M & signbit (R) == signbit (M)) | (isnan (R) & isnan (M));
    lost = sprintf ("%d", sum (! same(:)));
  endif
  printf ("%-40s %10.0f %10.1fx %10.1f %12s\n", name, ms, ms / base, s.bytes / 1e6, lost);
endfunction

function out = run (command)
  [status, out] = system (command);
  if (status != 0)
    error ("bench_write: %s failed:\n%s", command, out);
  endif
endfunction
