function bench_octave (text_file, chart_file)
  ## Times the readers of a comma-separated number text in one Octave
  ## process. text_file holds about 64 MB of mixed numbers; shorter texts are
  ## its beginnings, cut after a field.
  ##
  ## First a table at 6 MB and at 64 MB: best of several runs each, and each
  ## one's time against tarnsplit's, tarnsplit on one thread and on all, and
  ## the same rule through the mex interface. Then MB/s of each reader against the
  ## text's size, 60 kB to 64 MB, drawn as a chart into chart_file (PNG).
  fid = fopen (text_file, "r");
  whole = fread (fid, Inf, "uint8=>char")';
  fclose (fid);

  readers = {
    "tarnsplit (s), 1 thread",              @(s) one_thread (s),                                1
    "tarnsplit (s), all threads",           @(s) tarnsplit (s),                                 1
    "tarnsplit_mex (s) [mex interface]",    @(s) tarnsplit_mex (s),                             1
    "tarnsplit_baseline (s) [strtok+atof]", @(s) tarnsplit_baseline (s),                        1
    "textscan (s, '%f', 'Delimiter', ',')", @(s) textscan (s, "%f", "Delimiter", ","),          1
    "sscanf (s, '%f,')",                    @(s) sscanf (s, "%f,"),                             1
    "str2double (strsplit (s, ','))",       @(s) str2double (strsplit (s, ",")),                0.02
  };
  unsetenv ("TARNSPLIT_THREADS");
  printf ("tarnsplit's threads here: %s\n", threads_here ());

  for bytes = [6e6, 64e6]
    s = beginning (whole, bytes);
    printf ("\n%.1f MB of mixed numbers, %d fields; best of several runs\n\n", numel (s) / 1e6, sum (s == ",") + 1);
    printf ("%-40s %12s %10s %14s\n", "reader", "best (ms)", "MB/s", "x tarnsplit");
    best = zeros (rows (readers), 1);
    for k = 1:rows (readers)
      best(k) = best_time (readers{k, 2}, s);
    endfor
    for k = 1:rows (readers)
      printf ("%-40s %12.1f %10.0f %13.2fx\n", readers{k, 1}, best(k) * 1e3, numel (s) / best(k) / 1e6,
              best(k) / best(2));
    endfor
    printf ("two threads against one: %.2fx\n", best(1) / best(2));
  endfor

  sizes = [60e3 200e3 600e3 2e6 6e6 20e6 64e6];
  speed = nan (rows (readers), numel (sizes));
  printf ("\nMB/s against the text's size (best of several runs)\n%-40s", "reader");
  printf ("%9s", arrayfun (@(b) size_name (b), sizes, "UniformOutput", false){:});
  printf ("\n");
  for k = 1:rows (readers)
    printf ("%-40s", readers{k, 1});
    for j = 1:numel (sizes)
      s = beginning (whole, sizes(j));
      speed(k, j) = numel (s) / best_time (readers{k, 2}, s) / 1e6;
      printf ("%9.0f", speed(k, j));
    endfor
    printf ("\n");
  endfor
  draw_chart (chart_file, sizes, speed, readers(:, 1));
endfunction

function r = one_thread (s)
  setenv ("TARNSPLIT_THREADS", "1");
  r = tarnsplit (s);
  unsetenv ("TARNSPLIT_THREADS");
endfunction

function t = threads_here ()
  [~, n] = system ("nproc");
  t = strtrim (n);
endfunction

## The first `bytes` bytes or so of the text, ending before a comma.
function s = beginning (whole, bytes)
  n = min (numel (whole), bytes);
  while (n < numel (whole) && whole(n + 1) != ",")
    n--;
  endwhile
  s = whole(1:n);
endfunction

## Best of runs that take about a second in all (at least three, at most
## 15), with one run for readers too slow for more.
function best = best_time (reader, s)
  best = Inf;
  total = 0;
  runs = 0;
  while (runs < 3 || (total < 1 && runs < 15))
    t = tic ();
    reader (s);
    elapsed = toc (t);
    best = min (best, elapsed);
    total += elapsed;
    runs++;
    if (elapsed > 5)
      break;
    endif
  endwhile
endfunction

function name = size_name (bytes)
  if (bytes < 1e6)
    name = sprintf ("%d kB", round (bytes / 1e3));
  else
    name = sprintf ("%d MB", round (bytes / 1e6));
  endif
endfunction

function draw_chart (file, sizes, speed, names)
  ## Without a display Octave draws through gnuplot, whose cairo terminal
  ## writes the PNG itself (Octave's notes on gnuplot and Ghostscript, which
  ## it does not need here, are silenced for this function).
  warning ("off", "Octave:gnuplot-graphics", "local");
  warning ("off", "print:nogs", "local");
  graphics_toolkit ("gnuplot");
  h = figure ("visible", "off", "position", [0 0 1100 520]);
  markers = {"o-", "s-", "+-", "d-", "^-", "v-", "x-"};
  for k = 1:rows (speed)
    loglog (sizes / 1e6, speed(k, :), markers{k}, "linewidth", 2, "markersize", 7);
    hold on;
  endfor
  hold off;
  grid on;
  xlabel ("text size (MB)");
  ylabel ("MB/s (higher is faster)");
  title (sprintf ("Reading comma-separated numbers in Octave %s (%s cores)", version (), threads_here ()));
  legend (names, "location", "eastoutside", "interpreter", "none");
  set (gca, "xtick", sizes / 1e6, "xticklabel", arrayfun (@(b) size_name (b), sizes, "UniformOutput", false));
  print (h, file, "-dpngcairo");
  close (h);
  printf ("\nchart written to %s\n", file);
endfunction
