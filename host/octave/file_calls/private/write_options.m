## args = write_options (caller, file, options)
##
## The name/value options of writematrix and writecell as tarnwrite's
## (a cell of names and values), for a text file or a workbook (a name
## ending in a workbook's extension, or FileType "spreadsheet"; tarnwrite
## writes .xlsx and .xlsm and refuses the other forms).  Errors:
## "CALLER:option", "CALLER:spreadsheet".
function args = write_options (caller, file, options)
  if (! (ischar (file) && isrow (file)))
    error ([caller ":option"], "%s: FILENAME must be a file name, a text of one row", caller);
  endif
  if (mod (numel (options), 2) != 0)
    error ([caller ":option"], "%s: options come as names and values", caller);
  endif
  [~, ~, extension] = fileparts (file);
  spreadsheet = any (strcmpi (extension, {".xls", ".xlsx", ".xlsm", ".xlsb", ".xltx", ".xltm", ".ods"}));
  typed = false;      # FileType given: the name says nothing of the type
  delimited = false;  # Delimiter given
  args = {};
  quote = "minimal";
  mode = "";          # WriteMode, checked once the type is known
  text_options = {};  # given, and of a text file's layout alone
  sheet_args = {};    # Sheet and Range, a workbook's alone
  list = option_list (caller);
  for k = 1:2:numel (options)
    [name, value] = options{k:k+1};
    if (! (ischar (name) && isrow (name)))
      error ([caller ":option"], "%s: argument %d must be an option name", caller, k + 2);
    endif
    if (! any (strcmpi (name, list(:, 1))))
      error ([caller ":option"], "%s: unknown option '%s'", caller, name);
    endif
    switch (lower (name))
      case "delimiter"
        names = {"comma", ","; "space", " "; "tab", "\t"; "semi", ";"; "bar", "|"};
        if (strcmp (value, '\t'))
          value = "\t";
        endif
        at = find (strcmpi (value, names(:, 1)) | strcmp (value, names(:, 2)));
        if (! (ischar (value) && isscalar (at)))
          error ([caller ":option"], "%s: Delimiter must be \",\", \" \", \"\\t\", \";\", \"|\" or their names (\"comma\", \"space\", \"tab\", \"semi\", \"bar\")", caller);
        endif
        args(end+1:end+2) = {"Delimiter", names{at, 2}};
        delimited = true;
        text_options{end+1} = "Delimiter";
      case "writemode"
        if (! (ischar (value) && isrow (value)))
          error ([caller ":option"], "%s: WriteMode must be a text", caller);
        endif
        mode = lower (value);
      case "sheet"
        ## By name, or 1: the first sheet, as none given (an existing
        ## workbook's first, a new one's "Sheet1").
        if (isnumeric (value) && isscalar (value) && value == 1)
          continue;
        elseif (! (ischar (value) && isrow (value)))
          error ([caller ":option"], "%s: Sheet must be a sheet's name, or 1 (the first sheet)", caller);
        endif
        sheet_args(end+1:end+2) = {"Sheet", value};
      case "range"
        if (! (ischar (value) && isrow (value)))
          error ([caller ":option"], "%s: Range must be a workbook's top-left cell (\"B3\") or a range (\"B3:D9\")", caller);
        endif
        sheet_args(end+1:end+2) = {"Range", value};
      case "quotestrings"
        if ((islogical (value) || isnumeric (value)) && isscalar (value))
          quote = ifelse_text (value, "all", "minimal");
        elseif (ischar (value) && any (strcmpi (value, {"minimal", "all", "none"})))
          quote = lower (value);
        else
          error ([caller ":option"], "%s: QuoteStrings must be true, false, \"minimal\", \"all\" or \"none\"", caller);
        endif
        text_options{end+1} = "QuoteStrings";
      case "lineending"
        ends = {"\n", "\r\n"};
        at = find (strcmp (value, ends) | strcmp (value, {"\\n", "\\r\\n"}));
        if (! (ischar (value) && isscalar (at)))
          error ([caller ":option"], "%s: LineEnding must be \"\\n\" or \"\\r\\n\"", caller);
        endif
        args(end+1:end+2) = {"LineEnd", ends{at}};
        text_options{end+1} = "LineEnding";
      case "filetype"
        if (ischar (value) && strcmpi (value, "spreadsheet"))
          spreadsheet = true;
        elseif (! (ischar (value) && any (strcmpi (value, {"text", "delimitedtext"}))))
          error ([caller ":option"], "%s: FileType must be \"text\" or \"spreadsheet\"", caller);
        else
          spreadsheet = false;
        endif
        typed = true;
      case "useexcel"
        ## false is what is done: the package writes every file itself.
        if (! ((islogical (value) || isnumeric (value)) && isscalar (value) && value == 0))
          error ([caller ":option"], "%s: UseExcel must be false: there is no spreadsheet program behind this package, which writes workbooks itself", caller);
        endif
      case "encoding"
        if (! (ischar (value) && any (strcmpi (value, {"UTF-8", "UTF8", "system"}))))
          error ([caller ":option"], "%s: Encoding must be \"UTF-8\": texts are written as Octave holds them", caller);
        endif
    endswitch
  endfor
  if (spreadsheet)
    ## A workbook: tarnwrite places the cells, writes into an existing one
    ## as WriteMode says, and refuses the forms it does not write.
    if (! isempty (text_options))
      error ([caller ":option"], "%s: %s describes a text file; a workbook takes none", caller, text_options{1});
    endif
    modes = {"inplace", "overwritesheet", "append", "replacefile"};
    if (! (isempty (mode) || any (strcmp (mode, modes))))
      error ([caller ":option"], "%s: WriteMode for a workbook must be \"replacefile\", \"inplace\", \"overwritesheet\" or \"append\"", caller);
    endif
    args = [args, sheet_args, {"FileType", "spreadsheet"}];
    if (! isempty (mode))
      args(end+1:end+2) = {"WriteMode", mode};
    endif
    return;
  endif
  if (! any (strcmp (mode, {"", "overwrite", "append"})))
    error ([caller ":option"], "%s: WriteMode must be \"overwrite\" or \"append\" for a text file", caller);
  endif
  if (strcmp (mode, "append"))
    args(end+1:end+2) = {"Append", true};
  endif
  if (! isempty (sheet_args))
    error ([caller ":option"], "%s: %s places a workbook's cells; '%s' is written as text", caller, sheet_args{1}, file);
  endif
  ## A text file is one the name says is (.txt, .dat, .csv) or one that
  ## FileType says is: any other name might promise another layout (a.tsv
  ## tabs), which a comma would break.
  if (! typed && ! any (strcmpi (extension, {".txt", ".dat", ".csv"})))
    error ([caller ":option"],
           "%s: '%s' is no .txt, .dat or .csv file: give \"FileType\", \"text\" to write it as text",
           caller, file);
  endif
  if (strcmpi (extension, ".tsv") && ! delimited)
    args(end+1:end+2) = {"Delimiter", "\t"};  # tab-separated, as the name says
  endif
  args(end+1:end+2) = {"QuoteText", quote};
endfunction

function t = ifelse_text (flag, yes, no)
  if (flag)
    t = yes;
  else
    t = no;
  endif
endfunction
