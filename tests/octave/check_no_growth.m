function check_no_growth ()
  ## A thousand calls on a 1 MB text must not grow the process: the module
  ## keeps nothing and leaks nothing between calls.
  s = repmat ("12.5, -3e4, 7,,", 1, 66667)(1:1000000);
  for k = 1:20
    r = tarnsplit (s);
  endfor
  before = resident_kb ();
  for k = 1:1000
    r = tarnsplit (s);
  endfor
  growth = resident_kb () - before;
  assert (growth < 16 * 1024, sprintf ("resident memory grew by %d kB", growth));
endfunction

function kb = resident_kb ()
  status = fileread ("/proc/self/status");
  kb = str2double (regexp (status, 'VmRSS:\s*(\d+)', "tokens", "once"){1});
endfunction
