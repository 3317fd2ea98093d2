function bench_calls (folder, bench_program, rounds = 3)
  ## A tarnsplit call in Octave against the parse's own time on the same
  ## text: what the host adds. For texts of each kind of tarnsplit-bench at
  ## 6, 16 and 64 MB (written into folder by bench_program, once), on one
  ## thread and all:
  ##   call        best time of r = tarnsplit (s)     (tarnsplit.oct)
  ##   parse       best time of the rule alone on the same text, into a row
  ##               touched before (bench_program --parse-time)
  ##   fresh pages the most pages first touched during one call (minor
  ##               faults, from /proc/self/stat), against the result's own
  ##   mex call    the same call through the mex interface (tarnsplit_mex),
  ##               which copies the text twice and the row once
  ## Call and parse are timed in turn, in several rounds a few seconds
  ## apart, and each keeps its best: on a shared virtual machine a slow
  ## spell of some seconds would otherwise fall on one of the two alone.
  unsetenv ("TARNSPLIT_THREADS");
  kinds = {"mixed", "integers", "17digits", "emptyfields"};
  sizes = [6e6 16e6 64e6];
  printf ("\nA call against the parse's own time (best of %d rounds; 4 KB pages)\n\n", rounds);
  printf ("%-12s %6s %8s %10s %10s %7s %12s %13s %10s\n", "text", "size", "threads", "call (ms)",
          "parse (ms)", "ratio", "fresh pages", "result pages", "mex (ms)");
  for k = 1:numel (kinds)
    for bytes = sizes
      file = sprintf ("%s/%s-%dMB.txt", folder, kinds{k}, bytes / 1e6);
      if (! exist (file, "file"))
        run_program (sprintf ("'%s' --write-text '%s' %d %s", bench_program, file, bytes, kinds{k}));
      endif
      s = fileread (file);
      result_pages = ceil (8 * (sum (s == ",") + 1) / 4096);
      call = own = Inf (1, 2);
      pages = mex = zeros (1, 2);
      for round = 1:rounds
        times = sscanf (run_program (sprintf ("'%s' --parse-time '%s'", bench_program, file)), "%f");
        own = min (own, times(1:2)');
        threads = {"1", num2str(times(3))};
        for t = 1:2
          setenv ("TARNSPLIT_THREADS", threads{t});
          [best, most] = time_call (@tarnsplit, s);
          call(t) = min (call(t), best);
          pages(t) = max (pages(t), most);
          if (round == 1)
            mex(t) = time_call (@tarnsplit_mex, s);
          endif
        endfor
        unsetenv ("TARNSPLIT_THREADS");
      endfor
      for t = 1:2
        printf ("%-12s %3d MB %8s %10.1f %10.1f %6.2fx %12d %13d %10.1f\n", kinds{k}, bytes / 1e6, threads{t},
                call(t) * 1e3, own(t), call(t) * 1e3 / own(t), pages(t), result_pages, mex(t) * 1e3);
      endfor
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

## Best time of runs that take about a second in all (at least three, at
## most 15), and the most fresh pages one run touched.
function [best, pages] = time_call (f, s)
  best = Inf;
  pages = 0;
  total = 0;
  runs = 0;
  while (runs < 3 || (total < 1 && runs < 15))
    before = minor_faults ();
    t = tic ();
    r = f (s);
    elapsed = toc (t);
    pages = max (pages, minor_faults () - before);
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
