function code = readme_recipe (readme, name)
  ## The Octave code of the README's recipe NAME: the ```octave block that
  ## follows the line "<!-- recipe: NAME -->". Tests and benchmarks run the
  ## recipes from there, so the README shows exactly what they prove.
  text = fileread (readme);
  code = regexp (text, ['<!-- recipe: ' name ' -->\s*```octave\n(.*?)```'], "tokens", "once");
  if (isempty (code))
    error ("readme_recipe: no recipe '%s' in %s", name, readme);
  endif
  code = code{1};
endfunction
