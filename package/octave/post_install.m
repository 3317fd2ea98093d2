function post_install (desc)
  ## Octave shows the help of a compiled function only from a .m file beside
  ## it, but pkg installs compiled files into a folder of their own: put the
  ## help file there, beside tarnsplit.mex.
  modules = glob (fullfile (desc.archprefix, "*", "tarnsplit.mex"));
  if (isempty (modules))
    error ("tarnsplit: post_install: the installed tarnsplit.mex was not found");
  endif
  for k = 1:numel (modules)
    [status, message] = copyfile (fullfile ("src", "tarnsplit.m"), fileparts (modules{k}));
    if (! status)
      error ("tarnsplit: post_install: %s", message);
    endif
  endfor
endfunction
