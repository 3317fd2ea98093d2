## read_summary (DIR): one line a file of DIR as tarnread reads it with
## nothing given (its size, delimiter, header lines, names and the sum and
## count of its finite values), so that two builds' lines can be compared.
## Run by compare_reads.sh.
function read_summary (folder)
  files = dir_files (folder);
  for k = 1:numel (files)
    f = fullfile (folder, files{k});
    try
      [M, names, ~, o] = tarnread (f);
      v = M(isfinite (M));
      printf ("%s: %dx%d delim=%s header=%d names=[%s] sum=%.17g n=%d\n", files{k}, rows (M), columns (M),
              undo_string_escapes (o.Delimiter), o.HeaderLines, strjoin (names(:)', "|"), sum (v), numel (v));
    catch err
      printf ("%s: error %s\n", files{k}, err.message);
    end_try_catch
  endfor
endfunction

function files = dir_files (folder)
  d = dir (folder);
  files = sort ({d(! [d.isdir]).name});
endfunction
