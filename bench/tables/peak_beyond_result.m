## text = peak_beyond_result (f, option, value, ...): the peak resident
## memory one tarnread (f, option, value, ...) adds beyond its result, as
## "12.3 MB": VmHWM of a fresh Octave before and after the call, less the
## result's bytes. Options are texts or numbers. make bench-tables and make
## bench-sheets report it.
function text = peak_beyond_result (f, varargin)
  args = "";
  for k = 1:numel (varargin)
    if (ischar (varargin{k}))
      args = [args sprintf(", \"%s\"", varargin{k})];
    else
      args = [args sprintf(", %.17g", varargin{k})];
    endif
  endfor
  code = sprintf (["hwm = @() str2double (regexp (fileread (\"/proc/self/status\"), \"VmHWM:\\\\s*(\\\\d+)\", \"tokens\", \"once\"){1}); " ...
                   "addpath (\"%s\"); before = hwm (); M = tarnread (\"%s\"%s); " ...
                   "printf (\"%%.1f MB\", (hwm () - before) / 1024 - numel (M) * 8 / 2^20);"], fileparts (which ("tarnread")), f, args);
  [status, text] = system (sprintf ("octave-cli --no-gui --quiet --norc --no-history --eval '%s'", code));
  if (status != 0)
    error ("peak_beyond_result: %s", text);
  endif
endfunction
