function bench_files (readme)
  ## Times reading a file of 100,000 lines of 10 numbers into a matrix: the
  ## README's recipes (run from the README itself) against Octave's own
  ## readers. Best of three runs each.
  f = [tempname() ".csv"];
  x = round (1e6 * rand (100000, 10)) / 1000;
  fid = fopen (f, "w");
  fprintf (fid, [repmat("%.6g,", 1, 9) "%.6g\n"], x.');
  fclose (fid);
  unwind_protect
    whole_file = readme_recipe (readme, "whole-file");
    per_line = readme_recipe (readme, "per-line");
    readers = {
      "whole-file recipe",                             @() run_recipe (whole_file, f)
      "per-line recipe",                               @() run_recipe (per_line, f)
      "dlmread (f, \",\")",                            @() dlmread (f, ",")
      "csvread (f)",                                   @() csvread (f)
      "textscan (fid, %f x 10, \"Delimiter\", \",\")", @() scan (f)
      "tarnread (f)",                                  @() tarnread (f)
      "fileread, strrep and tarnsplit, no reshape",    @() recipe_text (f)
    };
    s = dir (f);
    printf ("\n%.1f MB file, %d lines of %d numbers; best of 3 runs\n\n", s.bytes / 1e6, rows (x), columns (x));
    printf ("%-46s %10s\n", "reader", "best (ms)");
    for k = 1:rows (readers)
      best = Inf;
      for run = 1:3
        t = tic ();
        readers{k, 2} ();
        best = min (best, toc (t));
      endfor
      printf ("%-46s %10.0f\n", readers{k, 1}, best * 1e3);
    endfor
    global tarnsplit_alone;
    printf ("%-46s %10.0f\n", "  of which the tarnsplit call", tarnsplit_alone * 1e3);
  unwind_protect_cleanup
    delete (f);
  end_unwind_protect
endfunction

function M = run_recipe (code, f)
  eval (code);
endfunction

## The whole-file recipe's text made ready, then tarnsplit alone timed on
## it: the time goes into tic/toc around the call, not into the reader's.
function M = recipe_text (f)
  s = strrep (fileread (f), "\r", "");
  s = strrep (s(1:end-1), "\n", ",");
  global tarnsplit_alone;
  t = tic ();
  M = tarnsplit (s);
  tarnsplit_alone = min ([tarnsplit_alone, toc(t)]);
endfunction

function M = scan (f)
  fid = fopen (f);
  C = textscan (fid, repmat ("%f", 1, 10), "Delimiter", ",");
  fclose (fid);
  M = [C{:}];
endfunction
