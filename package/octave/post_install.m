function post_install (desc)
  ## pkg installs compiled files into a folder of their own, and "test
  ## tarnsplit" and "demo tarnsplit" look for the .m file that holds them
  ## beside tarnsplit.oct (the module carries its help itself): put it there.
  modules = glob (fullfile (desc.archprefix, "*", "tarnsplit.oct"));
  if (isempty (modules))
    error ("tarnsplit: post_install: the installed tarnsplit.oct was not found");
  endif
  for k = 1:numel (modules)
    [status, message] = copyfile (fullfile ("src", "tarnsplit.m"), fileparts (modules{k}));
    if (! status)
      error ("tarnsplit: post_install: %s", message);
    endif
  endfor
endfunction
