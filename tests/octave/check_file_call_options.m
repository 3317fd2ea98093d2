function check_file_call_options ()
  ## Every option that readmatrix, readcell, readvars, writematrix and
  ## writecell take, as their parser's own list (option_list) says, held to
  ## what the list says of it, case by case below:
  ##   "applied": a case gives what the help says, other than the call
  ##              without the option gives (a value, or a rule's error);
  ##   "checked": a value taken gives what the call without it gives, and a
  ##              value refused raises an error that names the option;
  ##   "refused": every case raises an error that names the option.
  ## An option taken and dropped fails here, and so does one in the list
  ## with no case.
  here = pwd ();
  unwind_protect
    cd (fullfile (fileparts (which ("readmatrix")), "private"));
    for caller = {"readmatrix", "readcell", "readvars", "writematrix", "writecell"}
      lists.(caller{1}) = option_list (caller{1});
    endfor
  unwind_protect_cleanup
    cd (here);
  end_unwind_protect

  E = @(text) struct ("error", text);  # an error whose message holds text
  none = struct ();                    # no case of this caller in the row
  D = "x,y\n1,2\n3,\n";                # readmatrix: [1 2; 3 NaN]
  Dr = "x,y\r\n1,2\r\n3,\r\n";
  ## {file, its extension, options, readmatrix's, readcell's, readvars's
  ## outputs (a cell of them)}
  reads = {
    D, ".xlsx", {"FileType", "text"},  [1 2; 3 NaN], {"x", "y"; 1, 2; 3, NaN}, {[1; 3], [2; NaN]};
    D, ".csv", {"FileType", "spreadsheet"}, E("FileType"), E("FileType"), E("FileType");
    D, ".csv", {"Sheet", 1},           E("Sheet"), E("Sheet"), E("Sheet");
    D, ".csv", {"UseExcel", true},     [1 2; 3 NaN], {"x", "y"; 1, 2; 3, NaN}, {[1; 3], [2; NaN]};
    D, ".csv", {"UseExcel", "yes"},    E("UseExcel"), E("UseExcel"), E("UseExcel");
    D, ".csv", {"NumHeaderLines", 2},  [3 NaN], {3, NaN}, {3, NaN};
    D, ".csv", {"Range", "A3"},        [3 NaN], {3, NaN}, {3, NaN};
    "1,2\nx,y\n3,4\n", ".csv", {"VariableNamesLine", 2}, [3 4], {3, 4}, {3, 4};
    "1,2\nm,s\n3,4\n", ".csv", {"VariableUnitsLine", 2}, [3 4], {3, 4}, {3, 4};
    "x,y\nm,s\n3,4\n", ".csv", {"VariableNamesLine", 2, "NumHeaderLines", 1}, E("VariableNamesLine"), ...
        E("VariableNamesLine"), E("VariableNamesLine");
    "1;2\n3;4\n", ".csv", {"Delimiter", ","}, [NaN; NaN], {"1;2"; "3;4"}, {{"1;2"; "3;4"}};
    D, ".csv", {"Whitespace", " \\b\\t"}, [1 2; 3 NaN], {"x", "y"; 1, 2; 3, NaN}, {[1; 3], [2; NaN]};
    D, ".csv", {"Whitespace", ""},     E("Whitespace"), E("Whitespace"), E("Whitespace");
    Dr, ".csv", {"LineEnding", "\\r\\n"}, [1 2; 3 NaN], {"x", "y"; 1, 2; 3, NaN}, {[1; 3], [2; NaN]};
    Dr, ".csv", {"LineEnding", ";"},   E("LineEnding"), E("LineEnding"), E("LineEnding");
    "x,y\n1,2\n//3,\n", ".csv", {"CommentStyle", "//"}, [1 2], {"x", "y"; 1, 2}, {1, 2};
    "x;y\n1,234;2\n", ".csv", {"DecimalSeparator", ","}, [1.234 2], {"x", "y"; 1.234, 2}, {1.234, 2};
    "x;y\n1,234;2\n", ".csv", {"ThousandsSeparator", ","}, [1234 2], {"x", "y"; 1234, 2}, {1234, 2};
    "x,y\n1,2\n3,-\n", ".csv", {"TreatAsMissing", "-", "MissingRule", "omitrow"}, [1 2], {"x", "y"; 1, 2}, {1, 2};
    D, ".csv", {"MissingRule", "omitrow"}, [1 2], {"x", "y"; 1, 2}, {1, 2};
    "x,y\n1,2\n3,z\n", ".csv", {"ImportErrorRule", "omitrow"}, [1 2], E("ImportErrorRule"), E("ImportErrorRule");
    "x,y\n1,2\n\n3,4\n", ".csv", {"EmptyLineRule", "read"}, [1 2; NaN NaN; 3 4], ...
        {"x", "y"; 1, 2; NaN, NaN; 3, 4}, {[1; NaN; 3], [2; NaN; 4]};
    "x,y\n1,,2\n3,,4\n", ".csv", {"ConsecutiveDelimitersRule", "join"}, [1 2; 3 4], ...
        {"x", "y"; 1, 2; 3, 4}, {[1; 3], [2; 4]};
    "x,y\n,1,2\n,3,4\n", ".csv", {"LeadingDelimitersRule", "ignore"}, [1 2; 3 4], ...
        {"x", "y"; 1, 2; 3, 4}, {[1; 3], [2; 4]};
    "x,y\n1,2,\n", ".csv", {"TrailingDelimitersRule", "error"}, E("line 2 has a delimiter after its last field"), ...
        E("line 2 has a delimiter after its last field"), E("line 2 has a delimiter after its last field");
    D, ".csv", {"ExpectedNumVariables", 3}, [1 2 NaN; 3 NaN NaN], {"x", "y", NaN; 1, 2, NaN; 3, NaN, NaN}, ...
        {[1; 3], [2; NaN], [NaN; NaN]};
    D, ".csv", {"OutputType", "single"}, single([1 2; 3 NaN]), E("OutputType"), E("OutputType");
    "x,y\n$1,2\n", ".csv", {"TrimNonNumeric", true}, [1 2], E("TrimNonNumeric"), E("TrimNonNumeric");
    "item,price\napple,$1.50\npear,$2.25\n", ".csv", {"TrimNonNumeric", true}, [NaN 1.5; NaN 2.25], ...
        E("TrimNonNumeric"), E("TrimNonNumeric");
    "x,y\ncaf\xe9,1\n", ".csv", {"Encoding", "ISO-8859-1"}, [NaN 1], {"x", "y"; "café", 1}, {{"café"}, 1};
    "x,y\ncaf\xe9,1\n", ".csv", {"Encoding", "ISO-8859-1", "OutputType", "char"}, {"café", "1"}, none, none;
    "d,v\n2024-03-01,1\n2024-03-02 12:00,2\n", ".csv", {"DatetimeType", "exceldatenum"}, [45352 1; 45353.5 2], ...
        {"d", "v"; 45352, 1; 45353.5, 2}, {[45352; 45353.5], [1; 2]};
    "d,v\n1900-01-01,1\n1900-02-28 06:00,2\n1900-03-01,3\n", ".csv", {"DatetimeType", "exceldatenum"}, ...
        [1 1; 59.25 2; 61 3], {"d", "v"; 1, 1; 59.25, 2; 61, 3}, {[1; 59.25; 61], [1; 2; 3]};
    "d,v\n2024-03-01,1\n", ".csv", {"DatetimeType", "text"}, [NaN 1], {"d", "v"; "2024-03-01", 1}, {{"2024-03-01"}, 1};
    D, ".csv", {"TextType", "char"},   [1 2; 3 NaN], {"x", "y"; 1, 2; 3, NaN}, {[1; 3], [2; NaN]};
    D, ".csv", {"TextType", "string"}, E("TextType"), E("TextType"), E("TextType");
    D, ".csv", {"DateLocale", "en_US"}, E("DateLocale"), E("DateLocale"), E("DateLocale");
    D, ".csv", {"VariableNamingRule", "preserve"}, E("VariableNamingRule"), E("VariableNamingRule"), ...
        E("VariableNamingRule")};
  ## Written into a file that holds "old\n": {its extension, options,
  ## writematrix's file of {"a b", "c"; "d", "e"}, writecell's of {"a b", 1}}
  ## (a workbook's: {its sheets' names, its cells A1:C3 read back})
  R = "replacefile";
  writes = {
    ".csv", {"Delimiter", ";"},        "a b;c\nd;e\n", "a b;1\n";
    ".csv", {"WriteMode", "append"},   "old\na b,c\nd,e\n", "old\na b,1\n";
    ".csv", {"QuoteStrings", "all"},   "\"a b\",\"c\"\n\"d\",\"e\"\n", "\"a b\",1\n";
    ".csv", {"LineEnding", "\r\n"},    "a b,c\r\nd,e\r\n", "a b,1\r\n";
    ".tsv", {"FileType", "text"},      "a b\tc\nd\te\n", "a b\t1\n";
    ".csv", {"UseExcel", false},       "a b,c\nd,e\n", "a b,1\n";
    ".xlsx", {"UseExcel", 0, "WriteMode", R}, {{"Sheet1"}, {"a b", "c"; "d", "e"}}, {{"Sheet1"}, {"a b", 1}};
    ".csv", {"UseExcel", true},        E("no spreadsheet program"), E("no spreadsheet program");
    ".csv", {"Encoding", "UTF-8"},     "a b,c\nd,e\n", "a b,1\n";
    ".csv", {"Encoding", "ISO-8859-1"}, E("Encoding"), E("Encoding");
    ".xlsx", {"WriteMode", R},         {{"Sheet1"}, {"a b", "c"; "d", "e"}}, {{"Sheet1"}, {"a b", 1}};
    ".xlsx", {"WriteMode", "inplace"}, E("WriteMode \"replacefile\""), E("WriteMode \"replacefile\"");
    ".xlsx", {"Sheet", "Data", "WriteMode", R}, {{"Data"}, {"a b", "c"; "d", "e"}}, {{"Data"}, {"a b", 1}};
    ".csv", {"Sheet", "Data"},         E("Sheet places a workbook's cells"), E("Sheet places a workbook's cells");
    ".xlsx", {"Range", "B2", "WriteMode", R}, {{"Sheet1"}, {NaN, "a b", "c"; NaN, "d", "e"}}, {{"Sheet1"}, {NaN, "a b", 1}};
    ".xlsx", {"Delimiter", ";", "WriteMode", R}, E("Delimiter describes a text file"), E("Delimiter describes a text file");
    ".xlsx", {"LineEnding", "\r\n", "WriteMode", R}, E("LineEnding describes"), E("LineEnding describes");
    ".xlsx", {"QuoteStrings", "all", "WriteMode", R}, E("QuoteStrings describes"), E("QuoteStrings describes")};

  callers = {"readmatrix", "readcell", "readvars", "writematrix", "writecell"};
  for n = 1:numel (callers)
    caller = callers{n};
    list = lists.(caller);
    reading = n <= 3;
    if (reading)
      table = reads(:, [1 2 3 3 + n]);
    else
      table = writes(:, [1 1 2 n - 1]);
      table(:, 1) = {[]};
    endif
    for k = 1:rows (list)
      [name, how] = list{k, 1:2};
      rows_ = find (cellfun (@(args) strcmp (args{1}, name), table(:, 3))
                    & ! cellfun (@(e) isstruct (e) && ! isfield (e, "error"), table(:, 4)));
      assert (! isempty (rows_), "%s: no case for %s", caller, name);
      changed = false;
      default_kept = false;
      named = false;
      for r = rows_.'
        [text, extension, args, expected] = table{r, :};
        got = outcome (caller, text, extension, args, expected);
        plain = outcome (caller, text, extension, {}, expected);
        if (isstruct (expected))
          assert (isstruct (got), "%s %s: no error, %s expected", caller, disp_args (args), expected.error);
          assert (! isempty (strfind (got.error, expected.error)), "%s %s: %s", caller, disp_args (args), got.error);
          named |= ! isempty (strfind (got.error, name));
        else
          assert (! isstruct (got), "%s %s: %s", caller, disp_args (args), disp_outcome (got));
          assert (same (got, expected), "%s %s: %s", caller, disp_args (args), disp_outcome (got));
          default_kept |= same (got, plain);
        endif
        changed |= ! same (got, plain);
        assert (! strcmp (how, "refused") || isstruct (expected), "%s %s: refused, but a case reads", caller, name);
      endfor
      switch (how)
        case "applied"
          assert (changed, "%s: no case of %s gives other than the call without it", caller, name);
        case "checked"
          assert (default_kept && named, "%s: %s needs a value taken as the default and one refused by name",
                  caller, name);
        case "refused"
          assert (named, "%s: %s refused without its name", caller, name);
        otherwise
          error ("%s: %s is '%s' in the list", caller, name, how);
      endswitch
    endfor
    ## And every case is of an option in the list.
    for r = 1:rows (table)  # none's rows too
      assert (any (strcmp (table{r, 3}{1}, list(:, 1))), "%s: %s is not in its list", caller, table{r, 3}{1});
    endfor
  endfor
endfunction

## What the call gives: a reader's output (readvars': a cell of as many as
## expected has), a writer's file, or struct ("error", message).
function got = outcome (caller, text, extension, args, expected)
  f = [tempname() extension];
  unwind_protect
    fid = fopen (f, "w");
    if (isempty (text))
      fputs (fid, "old\n");
    else
      fwrite (fid, text);
    endif
    fclose (fid);
    try
      switch (caller)
        case {"readmatrix", "readcell"}
          got = feval (caller, f, args{:});
        case "readvars"
          got = cell (1, ifelse_count (expected));
          [got{:}] = readvars (f, args{:});
        case "writematrix"
          writematrix ({"a b", "c"; "d", "e"}, f, args{:});
          got = written (f);
        case "writecell"
          writecell ({"a b", 1}, f, args{:});
          got = written (f);
      endswitch
    catch err
      got = struct ("error", err.message);
    end_try_catch
  unwind_protect_cleanup
    if (exist (f, "file"))
      delete (f);
    endif
  end_unwind_protect
endfunction

## A written file's text, or a workbook's sheet names and first cells.
function got = written (f)
  if (strcmpi (f(end-4:end), ".xlsx"))
    got = {sheetnames(f), readcell(f, "Range", "A1:C3")};
  else
    got = fileread (f);
  endif
endfunction

## Equal, NaN as NaN, and of one class (single is no double).
function tf = same (a, b)
  tf = isequaln (a, b) && strcmp (class (a), class (b));
endfunction

function n = ifelse_count (expected)
  n = 1;
  if (iscell (expected))
    n = numel (expected);
  endif
endfunction

function t = disp_args (args)
  t = strtrim (disp (args));
endfunction

function t = disp_outcome (got)
  if (isstruct (got))
    t = ["error: " got.error];
  else
    t = strtrim (disp (got));
  endif
endfunction
