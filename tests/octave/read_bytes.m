function s = read_bytes (file)
  ## The bytes of a file as a 1-by-N text, exactly as they are.
  fid = fopen (file, "r");
  assert (fid >= 0, ["cannot open " file]);
  s = fread (fid, Inf, "uint8=>char")';
  fclose (fid);
endfunction
