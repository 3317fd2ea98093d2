## t = read_table (opts, file, header, text)
##
## The file read once by tarnread as opts says (read_options), within its
## Range: t.M (of opts.outputType where that is int64 or uint64 and no
## rule needs NaN marks, else double), t.names, t.text (tarnread's third output, [] where not
## asked), t.used (its options as used), and t.missing, where fields were
## empty or missing texts (only where a MissingRule or ImportErrorRule other
## than "fill" needs it, else []).  header: the lines to skip when none of
## NumHeaderLines, Range, VariableNamesLine and VariableUnitsLine says ([]:
## found).
## text: "" (no texts) or tarnread's TextColumns ("cells": t.text is every
## field as a cell, its number or its text).
## t.place (r, c): the line of the file and the field in it of t.M(r, c),
## for messages (read again up to that row).
function t = read_table (opts, file, header, text)
  args = opts.tarnread;
  if (! isempty (opts.range) && opts.range(1) > 0)
    header = opts.range(1) - 1;  # Range counts the file's own lines
  elseif (! isempty (opts.headerLines))
    header = opts.headerLines;
  elseif (opts.linesGiven)
    header = [];  # down to the names and units lines given
  endif
  if (! isempty (header))
    args(end+1:end+2) = {"HeaderLines", header};
  endif
  if (! isempty (opts.range) && isfinite (opts.range(3)))
    args(end+1:end+2) = {"Rows", opts.range(3) - max(opts.range(1), 1) + 1};  # read no further
  endif
  if (opts.missingGiven)
    args(end+1:end+2) = {"MissingValues", opts.treatAsMissing};
  endif
  ## Empty and missing fields marked by a NaN of their own, where a rule
  ## needs to tell them from other NaN.
  marked = ! (strcmp (opts.missingRule, "fill") && strcmp (opts.importErrorRule, "fill"));
  if (marked)
    args(end+1:end+2) = {"EmptyValue", missing_mark()};
  endif
  if (! isempty (text))
    args(end+1:end+2) = {"TextColumns", text};
  endif
  ## 64-bit integers read straight from their digits, which a double may
  ## round; where NaN must mark fields for the rules, M stays double.
  if (any (strcmp (opts.outputType, {"int64", "uint64"})) && ! marked)
    args(end+1:end+2) = {"OutputType", opts.outputType};
  endif

  t = struct ("M", [], "names", {{}}, "text", [], "missing", [], "used", []);
  first_column = 1;
  if (! isempty (opts.range))
    first_column = opts.range(2);
  endif
  t.place = @(r, c) place (opts.caller, file, args, r, c + first_column - 1);
  try
    if (isempty (text))
      [t.M, t.names, ~, t.used] = tarnread (file, args{:});
    else
      [t.M, t.names, t.text, t.used] = tarnread (file, args{:});
    endif
  catch err
    rethrow_as (opts.caller, err);
  end_try_catch

  if (! isempty (opts.range))
    r = 1:min (rows (t.M), opts.range(3) - max (opts.range(1), 1) + 1);
    c = opts.range(2):min (columns (t.M), opts.range(4));
    t.M = t.M(r, c);
    t.names = t.names(c(c <= numel (t.names)));
    if (strcmp (text, "cells"))
      t.text = t.text(r, c);
    elseif (iscell (t.text))
      t.text = cellfun (@(texts) texts(r(1:min (end, numel (texts)))), t.text(c), "UniformOutput", false);
    endif
  endif
  if (marked)
    t.missing = reshape (typecast (t.M(:), "uint64") == typecast (missing_mark (), "uint64"), size (t.M));
    t.M(t.missing) = NaN;
  endif
endfunction

## [line, field, file] of row r's field c, as tarnread read them with args: the
## rows above are counted again.
function [line, field, file] = place (caller, file, args, r, c)
  try
    [~, ~, ~, ~, lines] = tarnread (file, args{:}, "Rows", r);
  catch err
    rethrow_as (caller, err);
  end_try_catch
  line = lines(end);
  field = c;
endfunction

## A quiet NaN with a payload no reader makes: the value of empty fields
## while their places are found.
function m = missing_mark ()
  m = typecast (uint64 (0x7FF80000746E6D00), "double");
endfunction
