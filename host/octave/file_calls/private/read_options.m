## opts = read_options (caller, file, args)
##
## The name/value options of readmatrix, readcell and readvars, checked and
## turned into tarnread's (opts.tarnread, a cell of names and values) and the
## rules applied to what it gives (the other fields).  Errors name the
## caller: "CALLER:option", "CALLER:spreadsheet".
function opts = read_options (caller, file, args)
  opts = struct ("caller", caller, "tarnread", {{}}, "range", [], "headerLines", [],
                 "missingRule", "fill", "importErrorRule", "fill", "outputType", "double",
                 "expectedNumVariables", [],
                 "treatAsMissing", {{}}, "missingGiven", false, "datetimeType", "datetime",
                 "linesGiven", false, "spreadsheet", false);
  if (! (ischar (file) && isrow (file)))
    option_error (caller, "FILENAME must be a file name, a text of one row");
  endif
  if (mod (numel (args), 2) != 0)
    option_error (caller, "options come as names and values; '%s' has no value", to_text (args{end}));
  endif
  spreadsheet = any (strcmpi (file_extension (file),
                              {".xls", ".xlsx", ".xlsm", ".xlsb", ".xltx", ".xltm", ".ods"}));
  delimiter = {};
  range = [];
  list = option_list (caller);
  for k = 1:2:numel (args)
    name = args{k};
    value = args{k + 1};
    if (! (ischar (name) && isrow (name)))
      option_error (caller, "argument %d must be an option name", k + 1);
    endif
    row = find (strcmpi (name, list(:, 1)));
    if (isempty (row))
      option_error (caller, "unknown option '%s'", name);
    elseif (strcmp (list{row, 2}, "refused"))
      option_error (caller, "%s is not taken: %s", list{row, 1}, list{row, 3});
    endif
    switch (lower (name))
      case "filetype"
        type = lower (text_value (caller, name, value));
        if (strcmp (type, "spreadsheet"))
          spreadsheet = true;
        elseif (! any (strcmp (type, {"text", "delimitedtext"})))
          option_error (caller, "FileType must be \"text\", \"delimitedtext\" or \"spreadsheet\"");
        else
          spreadsheet = false;
        endif
      case "numheaderlines"
        opts.headerLines = count_value (caller, name, value);
      case {"variablenamesline", "variableunitsline"}
        ## Header lines: the data starts below them (tarnread's rule).
        opts.tarnread(end+1:end+2) = {list{row, 1}, count_value(caller, name, value)};
        opts.linesGiven = true;
      case "range"
        range = value;  # a workbook's is read by tarnread, a text file's here
      case "sheet"
        if (! ((ischar (value) && isrow (value))
               || (isnumeric (value) && isscalar (value) && isreal (value) && value >= 1 && value == fix (value))))
          option_error (caller, "Sheet must be a sheet's name or its number (from 1)");
        endif
        opts.tarnread(end+1:end+2) = {"Sheet", value};
      case "useexcel"
        if (! (isscalar (value) && (islogical (value) || isnumeric (value))))
          option_error (caller, "UseExcel must be true or false");
        endif
      case "delimiter"
        delimiter = delimiter_value (caller, value);
      case "whitespace"
        ## The default, " \b\t", and the same without backspaces: both
        ## trim what the engine trims.
        w = do_string_escapes (text_value (caller, name, value));
        if (! (all (ismember (w, " \t\b")) && all (ismember (" \t", w))))
          option_error (caller, "Whitespace must be \" \\b\\t\" (the default) or \" \\t\": %s", list{row, 3});
        endif
      case "lineending"
        ends = cellstr_value (caller, name, value);
        if (! all (ismember (cellfun (@do_string_escapes, ends, "UniformOutput", false), {"\n", "\r", "\r\n"})))
          option_error (caller, "LineEnding must be \"\\n\", \"\\r\" or \"\\r\\n\", or a cell array of them (all three are read)");
        endif
      case "commentstyle"
        styles = cellstr_value (caller, name, value);
        if (numel (styles) > 1)
          option_error (caller, "CommentStyle must be one text that starts a comment line (block comments are not read)");
        endif
        opts.tarnread(end+1:end+2) = {"CommentStyle", [styles{:}]};
      case "decimalseparator"
        opts.tarnread(end+1:end+2) = {"DecimalSeparator", text_value(caller, name, value)};
      case "thousandsseparator"
        opts.tarnread(end+1:end+2) = {"ThousandsSeparator", text_value(caller, name, value)};
      case "treatasmissing"
        opts.treatAsMissing = cellstr_value (caller, name, value);
        opts.missingGiven = true;
      case "missingrule"
        opts.missingRule = rule_value (caller, name, value, {"fill", "error", "omitrow", "omitvar"});
      case "importerrorrule"
        opts.importErrorRule = rule_value (caller, name, value, {"fill", "error", "omitrow", "omitvar"});
      case "emptylinerule"
        opts.tarnread(end+1:end+2) = {"EmptyLineRule", rule_value(caller, name, value, {"skip", "read", "error"})};
      case "consecutivedelimitersrule"
        opts.tarnread(end+1:end+2) = {"ConsecutiveDelimitersRule",
                                      rule_value(caller, name, value, {"split", "join", "error"})};
      case "leadingdelimitersrule"
        opts.tarnread(end+1:end+2) = {"LeadingDelimitersRule", rule_value(caller, name, value, {"keep", "ignore", "error"})};
      case "trailingdelimitersrule"
        opts.tarnread(end+1:end+2) = {"TrailingDelimitersRule", rule_value(caller, name, value, {"keep", "ignore", "error"})};
      case "expectednumvariables"
        opts.expectedNumVariables = count_value (caller, name, value);
      case "outputtype"
        opts.outputType = rule_value (caller, name, value,
                                      {"double", "single", "int8", "int16", "int32", "int64",
                                       "uint8", "uint16", "uint32", "uint64", "char", "string"});
      case "trimnonnumeric"
        if (! (isscalar (value) && (islogical (value) || isnumeric (value))))
          option_error (caller, "TrimNonNumeric must be true or false");
        endif
        opts.tarnread(end+1:end+2) = {"TrimNonNumeric", logical(value)};
      case "encoding"
        ## Decoded by tarnread, which knows the names.
        opts.tarnread(end+1:end+2) = {"Encoding", text_value(caller, name, value)};
      case "datetimetype"
        opts.datetimeType = rule_value (caller, name, value, {"datetime", "text", "exceldatenum"});
      case "texttype"
        if (! strcmpi (text_value (caller, name, value), "char"))
          option_error (caller, "TextType must be \"char\": %s", list{row, 3});
        endif
    endswitch
  endfor
  ## Dates as the other host gives them without its datetime type: NaN in
  ## a matrix, texts in cells, datenums from readvars (tarnread's own);
  ## spreadsheet serial days with "exceldatenum" (tarnread's Dates "serial").
  if (strcmp (opts.datetimeType, "text")
      || (strcmp (opts.datetimeType, "datetime") && ! strcmp (caller, "readvars")))
    opts.tarnread(end+1:end+2) = {"Dates", "text"};
  elseif (strcmp (opts.datetimeType, "exceldatenum"))
    opts.tarnread(end+1:end+2) = {"Dates", "serial"};
  endif
  ## Fortran's exponents too, as the other host's text import reads them.
  opts.tarnread(end+1:end+2) = {"ExponentCharacter", "eEdD"};
  ## readcell's quoted "007" is text where the file does not quote every
  ## field, as writecell writes it (tarnread's QuotedText). readmatrix and
  ## readvars ask for numbers: there a quoted number is one (exports quote
  ## codes and numbers alike).
  if (strcmp (caller, "readcell"))
    opts.tarnread(end+1:end+2) = {"QuotedText", true};
  endif
  if (isscalar (delimiter))
    opts.tarnread(end+1:end+2) = {"Delimiter", delimiter{1}};
  elseif (! isempty (delimiter))
    opts.tarnread(end+1:end+2) = {"Delimiter", delimiter};
  endif
  opts.spreadsheet = spreadsheet;
  if (spreadsheet)
    opts.tarnread(end+1:end+2) = {"FileType", "spreadsheet"};
    if (! isempty (range))
      opts.tarnread(end+1:end+2) = {"Range", sheet_range(caller, range)};
    endif
  else
    opts.tarnread(end+1:end+2) = {"FileType", "text"};  # whatever the name
    if (any (strcmpi (args(1:2:end), "sheet")))
      option_error (caller, "Sheet chooses a workbook's sheet; %s is read as text (FileType \"spreadsheet\" reads it as a workbook)", file);
    endif
    if (! isempty (range))
      opts.range = range_value (caller, range);
    endif
  endif
endfunction

function option_error (caller, varargin)
  error ([caller ":option"], [caller ": " varargin{1}], varargin{2:end});
endfunction

function t = to_text (value)
  if (ischar (value))
    t = value;
  else
    t = class (value);
  endif
endfunction

function e = file_extension (file)
  [~, ~, e] = fileparts (file);
endfunction

function t = text_value (caller, name, value)
  if (! (ischar (value) && (isrow (value) || isempty (value))))
    option_error (caller, "%s must be a text", name);
  endif
  t = value;
endfunction

function c = cellstr_value (caller, name, value)
  if (ischar (value) && (isrow (value) || isempty (value)))
    c = {value};
  elseif (iscellstr (value))
    c = value(:).';
  else
    option_error (caller, "%s must be a text or a cell array of texts", name);
  endif
endfunction

function n = count_value (caller, name, value)
  if (! (isnumeric (value) && isscalar (value) && isreal (value) && value >= 0 && value == fix (value)))
    option_error (caller, "%s must be an integer >= 0", name);
  endif
  n = double (value);
endfunction

function r = rule_value (caller, name, value, allowed)
  r = lower (text_value (caller, name, value));
  if (! any (strcmp (r, allowed)))
    option_error (caller, "%s must be %s", name, strjoin (strcat ("\"", allowed, "\""), ", "));
  endif
endfunction

## The delimiters, a cell of one-character texts: from a character, an
## escape such as '\t' or a name, or a cell array of them.
function d = delimiter_value (caller, value)
  if (iscellstr (value) && ! isempty (value))
    d = cellfun (@(one) one_delimiter (caller, one), value(:).', "UniformOutput", false);
  elseif (ischar (value) && isrow (value))
    d = {one_delimiter(caller, value)};
  else
    option_error (caller, "Delimiter must be a character, a name such as \"tab\", or a cell array of them");
  endif
endfunction

function d = one_delimiter (caller, value)
  names = {"comma", ","; "space", " "; "tab", "\t"; "semi", ";"; "bar", "|"};
  k = find (strcmpi (value, names(:, 1)));
  if (! isempty (k))
    d = names{k, 2};
  else
    d = do_string_escapes (value);
    if (numel (d) != 1)
      option_error (caller, "Delimiter '%s' is not one character: delimiters of several characters are not read", value);
    endif
  endif
endfunction

## [r1 c1 r2 c2], Inf for an open end and r1 0 for the data's first line
## as found: from "B2:D10", "B2", "B:D", "2:10",
## [r c] or [r1 c1 r2 c2].
function r = range_value (caller, value)
  bad = @() option_error (caller, "Range must be \"B2:D10\", \"B2\", \"B:D\", \"2:10\", [r c] or [r1 c1 r2 c2], lines and columns from 1");
  if (isnumeric (value))
    if (! (isreal (value) && any (numel (value) == [2 4]) && all (value(:) >= 1 & value(:) == fix (value(:)))))
      bad ();
    endif
    r = double (value(:).');
    if (numel (r) == 2)
      r = [r Inf Inf];
    endif
  elseif (ischar (value) && isrow (value))
    v = upper (strtrim (value));
    columns_only = false;
    cell_ = "([A-Z]+)([0-9]+)";
    if (! isempty (t = regexp (v, ['^' cell_ ':' cell_ '$'], "tokens", "once")))
      r = [str2double(t{2}) column_number(t{1}) str2double(t{4}) column_number(t{3})];
    elseif (! isempty (t = regexp (v, ['^' cell_ '$'], "tokens", "once")))
      r = [str2double(t{2}) column_number(t{1}) Inf Inf];
    elseif (! isempty (t = regexp (v, '^([A-Z]+):([A-Z]+)$', "tokens", "once")))
      r = [0 column_number(t{1}) Inf column_number(t{2})];  # the data's lines, as found
      columns_only = true;
    elseif (! isempty (t = regexp (v, '^([0-9]+):([0-9]+)$', "tokens", "once")))
      r = [str2double(t{1}) 1 str2double(t{2}) Inf];
    else
      bad ();
    endif
    ## Lines count from 1, as [r c] does: row 0 is no line of the file (only
    ## "B:D" starts at 0, the data as found).
    if (r(1) < 1 && ! columns_only)
      bad ();
    endif
  else
    bad ();
  endif
  if (r(3) < r(1) || r(4) < r(2))
    bad ();
  endif
endfunction

## A workbook's Range as tarnread takes it: a text as given (tarnread reads
## "B2:D10", "Data!B:D" and defined names), [r c] or [r1 c1 r2 c2] as
## "B2" or "B2:D10".
function r = sheet_range (caller, value)
  if (ischar (value) && isrow (value))
    r = value;
    return;
  endif
  if (! (isnumeric (value) && isreal (value) && any (numel (value) == [2 4])
         && all (value(:) >= 1 & value(:) == fix (value(:)))))
    option_error (caller, "Range must be \"B2:D10\", \"B2\", \"B:D\", \"2:10\", \"Sheet!B2:D10\", a defined name, [r c] or [r1 c1 r2 c2]");
  endif
  v = double (value(:).');
  r = sprintf ("%s%d", column_letters (v(2)), v(1));
  if (numel (v) == 4)
    r = sprintf ("%s:%s%d", r, column_letters (v(4)), v(3));
  endif
endfunction

function s = column_letters (n)
  s = "";
  while (n > 0)
    s = [char(65 + mod(n - 1, 26)) s];
    n = fix ((n - 1) / 26);
  endwhile
endfunction

## "A" is 1, "Z" 26, "AA" 27.
function n = column_number (letters)
  n = polyval (double (letters) - 64, 26);
endfunction
