function check_file_calls_path (work)
  ## The package's PKG_ADD puts the file calls' folder on the path behind
  ## everything else, and only where a name is missing: a function of the
  ## same name that comes first (a later Octave's own, a user's) stays in
  ## front of ours.
  module = fileparts (which ("tarnread"));
  ours = fullfile (module, "file_calls");
  calls = {"readmatrix", "readcell", "readvars", "writematrix", "writecell", "sheetnames"};
  for k = 1:numel (calls)
    assert (strcmp (fileparts (which (calls{k})), ours), "%s is not ours: %s", calls{k}, which (calls{k}));
  endfor

  if (exist (work, "dir"))
    confirm_recursive_rmdir (false, "local");
    rmdir (work, "s");
  endif
  mkdir (work);
  unwind_protect
    ## A stand-in readmatrix ahead of the module: it stays in front, the
    ## others are ours.
    stand_in (work, "readmatrix");
    reload (module, ours, work);
    assert (readmatrix ("any.csv"), "stand-in");
    assert (strcmp (fileparts (which ("readcell")), ours), which ("readcell"));
    ## All there already: our folder is not put on the path at all.
    cellfun (@(name) stand_in (work, name), calls(2:end));
    reload (module, ours, work);
    assert (! any (strcmp (strsplit (path (), pathsep ()), ours)), "the folder was added though nothing is missing");
    assert (readcell ("any.csv"), "stand-in");
  unwind_protect_cleanup
    rmpath (work);
    confirm_recursive_rmdir (false, "local");
    rmdir (work, "s");
  end_unwind_protect
endfunction

function stand_in (work, name)
  fid = fopen (fullfile (work, [name ".m"]), "w");
  fprintf (fid, "function r = %s (varargin)\n  r = \"stand-in\";\nendfunction\n", name);
  fclose (fid);
endfunction

## As a session that has the stand-ins first and then loads the module.
function reload (module, ours, work)
  if (any (strcmp (strsplit (path (), pathsep ()), ours)))
    rmpath (ours);
  endif
  rmpath (module);
  addpath (work);
  rehash ();
  addpath (module);
endfunction
