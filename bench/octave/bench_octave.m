function bench_octave (text_file)
  ## Times the readers of a comma-separated number text in one Octave
  ## process: best of several runs each, and each one's time against
  ## tarnsplit's.
  fid = fopen (text_file, "r");
  s = fread (fid, Inf, "uint8=>char")';
  fclose (fid);

  readers = {
    "tarnsplit (s)",                         @() tarnsplit (s),                              15
    "tarnsplit_baseline (s)  [strtok+atof]", @() tarnsplit_baseline (s),                     7
    "textscan (s, '%f', 'Delimiter', ',')",  @() textscan (s, "%f", "Delimiter", ","),       5
    "sscanf (s, '%f,')",                     @() sscanf (s, "%f,"),                          5
    "str2double (strsplit (s, ','))",        @() str2double (strsplit (s, ",")),             3
  };

  printf ("%.1f MB of mixed numbers, %d fields; best of several runs\n\n", numel (s) / 1e6, sum (s == ",") + 1);
  printf ("%-40s %12s %10s %14s\n", "reader", "best (ms)", "MB/s", "x tarnsplit");
  best = zeros (rows (readers), 1);
  for k = 1:rows (readers)
    best(k) = Inf;
    for run = 1:readers{k, 3}
      t = tic ();
      readers{k, 2} ();
      best(k) = min (best(k), toc (t));
    endfor
    printf ("%-40s %12.2f %10.0f %13.1fx\n", readers{k, 1}, best(k) * 1e3, numel (s) / best(k) / 1e6, best(k) / best(1));
  endfor
endfunction
