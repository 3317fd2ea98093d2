function bench_calls (folder, bench_program)
  ## A tarnsplit call in Octave against the parse's own time on the same
  ## text: what the host adds. For texts of each kind of tarnsplit-bench at
  ## 6, 16 and 64 MB (written into folder by bench_program, once), on one
  ## thread and all:
  ##   call        best time of r = tarnsplit (s)     (tarnsplit.oct)
  ##   parse       best time of the rule alone on the same text, into a row
  ##               touched before (bench_program --parse-time)
  ##   fresh pages the pages first touched during one call (minor faults,
  ##               from /proc/self/stat), against the result's own pages
  ##   mex call    the same call through the mex interface (tarnsplit_mex),
  ##               which copies the text twice and the row once
  unsetenv ("TARNSPLIT_THREADS");
  kinds = {"mixed", "integers", "17digits", "emptyfields"};
  sizes = [6e6 16e6 64e6];
  printf ("\nA call against the parse's own time (best of several runs; 4 KB pages)\n\n");
  printf ("%-12s %6s %8s %10s %10s %7s %12s %13s %10s\n", "text", "size", "threads", "call (ms)",
          "parse (ms)", "ratio", "fresh pages", "result pages", "mex (ms)");
  for k = 1:numel (kinds)
    for bytes = sizes
      file = sprintf ("%s/%s-%dMB.txt", folder, kinds{k}, bytes / 1e6);
      if (! exist (file, "file"))
        run_program (sprintf ("'%s' --write-text '%s' %d %s", bench_program, file, bytes, kinds{k}));
      endif
      s = fileread (file);
      own = sscanf (run_program (sprintf ("'%s' --parse-time '%s'", bench_program, file)), "%f");
      result_pages = ceil (8 * (sum (s == ",") + 1) / 4096);
      call = zeros (1, 2);
      for t = 1:2
        threads = {"1", num2str(own(3))}{t};
        setenv ("TARNSPLIT_THREADS", threads);
        [call(t), pages] = time_call (@tarnsplit, s);
        mex = time_call (@tarnsplit_mex, s);
        printf ("%-12s %3d MB %8s %10.1f %10.1f %6.2fx %12d %13d %10.1f\n", kinds{k}, bytes / 1e6, threads,
                call(t) * 1e3, own(t), call(t) * 1e3 / own(t), pages, result_pages, mex * 1e3);
      endfor
      unsetenv ("TARNSPLIT_THREADS");
      printf ("%-12s %3d MB  all threads against one: call %.2fx, parse %.2fx\n", kinds{k}, bytes / 1e6,
              call(1) / call(2), own(1) / own(2));
    endfor
  endfor
endfunction

function out = run_program (command)
  [status, out] = system (command);
  if (status != 0)
    error ("bench_calls: %s failed: %s", command, out);
  endif
endfunction

## Best time of runs that take about two seconds in all (at least three, at
## most 15), and the fewest fresh pages one run touched.
function [best, pages] = time_call (f, s)
  best = Inf;
  pages = Inf;
  total = 0;
  runs = 0;
  while (runs < 3 || (total < 2 && runs < 15))
    before = minor_faults ();
    t = tic ();
    r = f (s);
    elapsed = toc (t);
    pages = min (pages, minor_faults () - before);
    clear r;
    best = min (best, elapsed);
    total += elapsed;
    runs++;
  endwhile
endfunction

## The process's minor page faults so far: field 10 of /proc/self/stat,
## counted after the command name, which may hold spaces.
function n = minor_faults ()
  stat = fileread ("/proc/self/stat");
  fields = strsplit (strtrim (stat(find (stat == ")", 1, "last") + 2:end)), " ");
  n = str2double (fields{8});
endfunction
