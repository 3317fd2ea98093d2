function bench_tables (folder, table_tool, readme, scale = 1, which = [])
  ## make bench-tables: reads generated tables with tarnread (one thread and
  ## all), Octave's own readers, the README's whole-file tarnsplit recipe, and
  ## outside Octave with R's data.table fread, pandas and numpy; prints each
  ## one's best time and how many of its values differ from glibc strtod's
  ## (the slow reference, tarnsplit-table bits), and tarnread's peak memory
  ## beyond its result. scale divides the tables' rows (a quick trial);
  ## which picks some of the tables (all by default).
  tables = {
    "100k x 60 mixed, header",               "header", 100000, 60,   1
    "1M x 3 short",                          "plain",  1000000, 3,   0
    "10k x 1000 wide",                       "plain",  10000, 1000,  0
    "100k x 60, 1% empty, quoted, header",   "quoted", 100000, 60,   1
  };
  here = fileparts (mfilename ("fullpath"));
  if (isempty (which))
    which = 1:rows (tables);
  endif
  for k = which
    [what, shape, nrows, ncols, header] = tables{k, :};
    nrows = ceil (nrows / scale);
    f = fullfile (folder, sprintf ("%s-%dx%d.csv", shape, nrows, ncols));
    if (! exist (f, "file"))
      run (sprintf ("'%s' gen %s %d %d 7 > '%s'", table_tool, shape, nrows, ncols, f));
    endif
    run (sprintf ("'%s' bits '%s' %d , '%s.want.bin'", table_tool, f, header, f));
    want = read_matrix ([f ".want.bin"], true);
    s = dir (f);
    printf ("\n%s: %.1f MB, %d x %d\n\n", what, s.bytes / 1e6, rows (want), columns (want));
    printf ("%-44s %10s %10s %22s\n", "reader", "best (ms)", "x tarnread", "values unlike strtod's");

    readers = {
      "tarnread, 1 thread",                    @() one_thread (f, header)
      "tarnread, all threads",                 @() given (f, header, ",", ".")
      "tarnread, all threads, options found",  @() tarnread (f)
      "readmatrix",                            @() readmatrix (f)
      "dlmread",                               @() dlmread (f, ",", header, 0)
      "csvread",                               @() csvread (f, header, 0)
      "textscan, one %f a column",             @() scan (f, header, ncols)
      "importdata",                            @() imported (f, header)
      "tarnsplit whole-file recipe",           @() recipe (f, header, readme)
    };
    if (strcmp (shape, "quoted"))
      ## importdata takes 15 s on 10,000 such rows and grows faster than the
      ## file: hours here.
      readers(strcmp (readers(:, 1), "importdata"), :) = [];
      printf ("(importdata left out: 15 s on 10,000 rows of this table, hours on 100,000)\n");
    endif
    best = zeros (rows (readers), 1);
    results = cell (rows (readers), 1);
    for r = 1:rows (readers)
      [best(r), results{r}] = best_time (readers{r, 2});
    endfor
    base = best(2);  # all threads, every option given: no detection
    for r = 1:rows (readers)
      report (readers{r, 1}, best(r), base, results{r}, want);
    endfor
    printf ("%-44s %10s\n", "tarnread's peak memory beyond its result", peak_beyond_result (f, "HeaderLines", header));

    prefix = [f ".out"];
    lines = strsplit (strtrim (run (sprintf ("/usr/bin/python3 '%s/read_pandas.py' '%s' %d '%s'", here, f, header, prefix))), "\n");
    lines = [lines, strsplit(strtrim (run (sprintf ("Rscript '%s/read_fread.R' '%s' %d '%s'", here, f, header, prefix))), "\n")];
    outside (lines, prefix, base, want);
  endfor
  found_tables (folder, table_tool, scale, here);
  long_record (folder, scale);
  date_table (folder, scale, here);
endfunction

## A "yyyy-mm-dd HH:MM:SS" column and three of numbers: tarnread against
## the same file with integers of the same width in place of the dates,
## Octave's own ways to dates (datenum of the texts on 100,000 rows;
## sscanf of their fields, then datenum), R's fread (POSIXct with no
## options) and pandas' read_csv with parse_dates.
function date_table (folder, scale, here)
  n = ceil (1000000 / scale);
  f = fullfile (folder, sprintf ("date-times-%d.csv", n));
  g = fullfile (folder, sprintf ("dates-as-integers-%d.csv", n));
  ## From 1990, 2999 s apart: every field varies, and the last (2085) is
  ## within pandas' datetime64 range (to 2262).
  seconds = (0:n-1)' * 2999 * (1000000 / n) + 86400 * 365 * 20;
  v = datevec (seconds / 86400 + datenum (1970, 1, 1));
  v(:, 6) = round (v(:, 6));
  numbers = [(1:n)' * 0.25, mod((1:n)', 997) - 498, (1:n)' / 7];
  if (! exist (f, "file"))
    write_rows (f, "%04d-%02d-%02d %02d:%02d:%02d,%.6g,%d,%.17g\n", [v numbers]);
    write_rows (g, "%019d,%.6g,%d,%.17g\n", [1e18 + (1:n)' numbers]);
  endif
  want = datenum (v);
  s = dir (f);
  printf ("\n%d x 4, a yyyy-mm-dd HH:MM:SS column, header: %.1f MB\n\n", n, s.bytes / 1e6);
  printf ("%-44s %10s %10s %22s\n", "reader", "best (ms)", "x tarnread", "dates unlike datenum's");
  readers = {
    "tarnread (datenums)",                         @() tarnread (f)
    "tarnread, integers in place of the dates",    @() tarnread (g)
    "tarnread, \"Dates\", \"posix\"",              @() tarnread (f, "Dates", "posix")
    "tarnread with text, sscanf, datenum",         @() by_sscanf (f)
  };
  best = zeros (rows (readers), 1);
  for r = 1:rows (readers)
    [best(r), M] = best_time (readers{r, 2});
    if (r == 3)
      verdict = sprintf ("%d of %d", nnz (M(:, 1) != round ((want - datenum (1970, 1, 1)) * 86400)), n);
    elseif (r == 2)
      verdict = "-";
    else
      verdict = sprintf ("%d of %d", nnz (typecast (M(:, 1), "uint64") != typecast (want, "uint64")), n);
    endif
    printf ("%-44s %10.0f %9.1fx %22s\n", readers{r, 1}, best(r) * 1e3, best(r) / best(1), verdict);
  endfor
  ## datenum of texts takes a quarter of a minute on 100,000: once, on
  ## a tenth of the rows, and counted for them all.
  k = min (n, 100000);
  [~, ~, text] = tarnread (f, "Dates", "text", "Rows", k);
  t = tic ();
  D = datenum (text{1}, "yyyy-mm-dd HH:MM:SS");
  seconds_all = toc (t) * n / k;
  printf ("%-44s %10.0f %9.1fx %22s\n", sprintf ("datenum (text, format), %d rows, x %g", k, n / k),
          seconds_all * 1e3, seconds_all / best(1), sprintf ("%d of %d", nnz (D != want(1:k)), k));
  lines = strsplit (strtrim ([run(sprintf("Rscript '%s/read_dates.R' '%s'", here, f)) ...
                              run(sprintf("/usr/bin/python3 '%s/read_dates.py' '%s'", here, f))]), "\n");
  first = (want(1) - datenum (1970, 1, 1)) * 86400;
  verdicts = {"first one wrong", "first one right"};
  for k = 1:numel (lines)
    w = strsplit (lines{k});
    printf ("%-44s %10.0f %9.1fx %22s\n", [w{1} " (" w{3} ")"], str2double (w{2}) * 1e3,
            str2double (w{2}) / best(1), verdicts{1 + (str2double (w{4}) == first)});
  endfor
endfunction

function write_rows (f, format, values)
  fid = fopen (f, "w");
  fputs (fid, "stamp,a,b,c\n");
  fprintf (fid, format, values.');
  fclose (fid);
endfunction

function M = by_sscanf (f)
  [M, ~, text] = tarnread (f, "Dates", "text");
  c = char (text{1});
  c(:, end+1) = " ";  # each date apart from the next
  v = reshape (sscanf (c.', "%d-%d-%d %d:%d:%d"), 6, []).';
  M(:, 1) = datenum (v);
endfunction


## Tables as people have them: aligned by spaces, ';' with decimal commas,
## and flight records with text columns; read with the options found and
## given, with and without the texts, and by the other readers with what
## they must be told.
function found_tables (folder, table_tool, scale, here)
  tables = {
    "100k x 60 aligned by spaces, header",            "spaces",    100000,  60, " ", "."
    "100k x 60 with ';' and decimal commas, header",  "semicolon", 100000,  60, ";", ","
    "1M x 29 flight records, 5 text columns, header", "flights",   1000000, 29, ",", "."
    "300k x 29 flights, few distinct codes, header",  "codes",     300000,  29, ",", "."
  };
  for k = 1:rows (tables)
    [what, shape, nrows, ncols, sep, dec] = tables{k, :};
    nrows = ceil (nrows / scale);
    f = fullfile (folder, sprintf ("%s-%dx%d.csv", shape, nrows, ncols));
    if (! exist (f, "file"))
      run (sprintf ("'%s' gen %s %d %d 7 > '%s'", table_tool, shape, nrows, ncols, f));
    endif
    run (sprintf ("'%s' bits '%s' 1 '%s' '%s' '%s.want.bin'", table_tool, f, sep, dec, f));
    want = read_matrix ([f ".want.bin"], true);
    s = dir (f);
    printf ("\n%s: %.1f MB, %d x %d\n\n", what, s.bytes / 1e6, rows (want), columns (want));
    printf ("%-44s %10s %10s %22s\n", "reader", "best (ms)", "x tarnread", "values unlike strtod's");
    texts = any (strcmp (shape, {"flights", "codes"}));
    readers = {
      "tarnread, options found",               @() tarnread (f)
      "tarnread, options given",               @() given (f, 1, sep, dec)
      "tarnread, options found, 1 thread",     @() one_thread (f, [])
    };
    readers(end+1, :) = {"readmatrix", @() readmatrix (f)};
    if (texts)
      readers(end+1, :) = {"tarnread, options found, with text", @() with_text (f)};
      readers(end+1, :) = {"readcell", @() readcell (f, "NumHeaderLines", 1)};
      readers(end+1, :) = {"textscan, %f and %s", @() scan_texts (f, ncols - 5, 5)};
    else
      readers(end+1, :) = {"textscan, one %f a column", @() scan (f, 1, ncols, sep)};
    endif
    readers(end+1, :) = {"dlmread", @() dlmread (f, ifelse_sep (sep), 1, 0)};
    best = zeros (rows (readers), 1);
    results = cell (rows (readers), 1);
    for r = 1:rows (readers)
      [best(r), results{r}] = best_time (readers{r, 2});
    endfor
    base = best(1);
    for r = 1:rows (readers)
      report (readers{r, 1}, best(r), base, numbers_of (results{r}), want);
    endfor
    prefix = [f ".out"];
    lines = strsplit (strtrim (run (sprintf ("/usr/bin/python3 '%s/read_pandas.py' '%s' 1 '%s' '%s' '%s'", here, f, prefix, sep, dec))), "\n");
    lines = [lines, strsplit(strtrim (run (sprintf ("Rscript '%s/read_fread.R' '%s' 1 '%s' '%s' '%s'", here, f, prefix, sep, dec))), "\n")];
    outside (lines, prefix, base, want);
  endfor
endfunction

function M = given (f, header, sep, dec)
  M = tarnread (f, "HeaderLines", header, "Delimiter", sep, "DecimalSeparator", dec, "CommentStyle", "");
endfunction

## A cell array's numbers as a matrix, NaN for its texts (after timing).
function M = numbers_of (C)
  M = C;
  if (iscell (C))
    M = NaN (size (C));
    numeric = cellfun (@isnumeric, C);
    M(numeric) = [C{numeric}];
  endif
endfunction

function M = with_text (f)
  [M, ~, text] = tarnread (f);
endfunction

function sep = ifelse_sep (sep)
  if (strcmp (sep, " "))
    sep = "";  # dlmread finds runs of blanks itself
  endif
endfunction

function M = scan_texts (f, numbers, texts)
  fid = fopen (f);
  C = textscan (fid, [repmat("%f", 1, numbers) repmat("%s", 1, texts)], "Delimiter", ",", "HeaderLines", 1,
               "TreatAsEmpty", "NA");
  fclose (fid);
  M = [C{1:numbers}, NaN(rows (C{1}), texts)];
endfunction

## The other programs' lines: each one's time, matrix and verdict.
function outside (lines, prefix, base, want)
  for line = lines
    words = strsplit (line{1});
    if (numel (words) < 4)
      printf ("%-44s %10s\n", ["outside Octave: " words{1}], strjoin (words(2:end)));
      continue;
    endif
    out = sprintf ("%s.%s.bin", prefix, words{1});
    M = [];
    if (exist (out, "file"))
      M = reshape (read_matrix (out, false), str2double (words{3}), str2double (words{4}));
    endif
    report (["outside Octave: " words{1}], str2double (words{2}), base, M, want);
  endfor
endfunction

## One record of 30 MB against the same bytes as 3,000 records: a record of
## any length should cost its bytes once. (One record is one chunk, so it is
## read on one thread.)
function long_record (folder, scale)
  fields = ceil (3e6 / scale);
  one = fullfile (folder, sprintf ("one-record-%d.csv", fields));
  many = fullfile (folder, sprintf ("short-records-%d.csv", fields));
  if (! exist (one, "file"))
    fid = fopen (one, "w");
    fwrite (fid, [repmat("12345.678,", 1, fields - 1) "1\n"]);
    fclose (fid);
    fid = fopen (many, "w");
    fwrite (fid, repmat ([repmat("12345.678,", 1, 999) "1\n"], 1, ceil (fields / 1000)));
    fclose (fid);
  endif
  s = dir (one);
  printf ("\nOne record against short ones: %.1f MB\n\n%-44s %10s\n", s.bytes / 1e6, "tarnread, all threads", "best (ms)");
  printf ("%-44s %10.0f\n", "one record", 1e3 * best_time (@() tarnread (one)));
  printf ("%-44s %10.0f\n", "the same bytes as records of 1,000 fields", 1e3 * best_time (@() tarnread (many)));
endfunction

## header []: the options found.
function M = one_thread (f, header)
  setenv ("TARNSPLIT_THREADS", "1");
  if (isempty (header))
    M = tarnread (f);
  else
    M = given (f, header, ",", ".");
  endif
  unsetenv ("TARNSPLIT_THREADS");
endfunction

function M = scan (f, header, ncols, sep = ",")
  fid = fopen (f);
  if (strcmp (sep, " "))
    C = textscan (fid, repmat ("%f", 1, ncols), "HeaderLines", header);
  else
    C = textscan (fid, repmat ("%f", 1, ncols), "Delimiter", sep, "HeaderLines", header);
  endif
  fclose (fid);
  M = [C{:}];
endfunction

function M = imported (f, header)
  d = importdata (f, ",", header);
  if (isstruct (d))
    M = d.data;
  else
    M = d;
  endif
endfunction

## The README's whole-file recipe, after the header line.
function M = recipe (f, header, readme)
  persistent code;
  if (isempty (code))
    code = readme_recipe (readme, "whole-file");
  endif
  if (header > 0)
    s = fileread (f);
    for k = 1:header
      s(1:find (s == "\n", 1)) = [];
    endfor
    g = [tempname() ".csv"];
    fid = fopen (g, "w");
    fwrite (fid, s);
    fclose (fid);
    clear s;
    f = g;
  endif
  eval (code);
  if (header > 0)
    delete (f);
  endif
endfunction

## A reader that fails on the table gives its error instead of a matrix.
function [best, M] = best_time (reader)
  best = Inf;
  for run = 1:3
    t = tic ();
    try
      M = reader ();
    catch err
      M = err.message;
      best = NaN;
      return;
    end_try_catch
    best = min (best, toc (t));
  endfor
endfunction

## Values unlike the reference's: where the reference holds a number, the
## reader's value differs in any bit. A matrix of another size says so.
function report (name, best, base, M, want)
  if (ischar (M))
    printf ("%-44s %10s %10s  fails: %s\n", name, "-", "-", strtrim (M)(1:min (end, 60)));
    return;
  elseif (! isequal (size (M), size (want)))
    verdict = sprintf ("size %s", mat2str (size (M)));
  else
    numbers = ! isnan (want);
    verdict = sprintf ("%d of %d", nnz (typecast (M(numbers), "uint64") != typecast (want(numbers), "uint64")),
                       nnz (numbers));
  endif
  printf ("%-44s %10.0f %9.1fx %22s\n", name, best * 1e3, best / base, verdict);
endfunction

function M = read_matrix (f, with_shape)
  fid = fopen (f, "r");
  M = fread (fid, Inf, "double=>double");
  fclose (fid);
  if (with_shape)
    M = reshape (M(3:end), M(1), M(2));
  endif
endfunction

function output = run (command)
  [status, output] = system (command);
  if (status != 0)
    error ("%s: %s", command, output);
  endif
endfunction
