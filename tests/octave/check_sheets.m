function check_sheets (folder, xls)
  ## Workbooks read by tarnread and the file calls: cases.xlsx (made by
  ## tests/sheets/made/make_cases.py, a cell for each rule) and workbooks
  ## that spreadsheet programs wrote; then files that are no workbook; then
  ## binary workbooks (.xls), read where xls is true (a build on libfreexl),
  ## else refused as such.
  f = fullfile (folder, "made", "cases.xlsx");
  cells = fullfile (folder, "made", "cells.xlsx");
  nan = NaN;

  ## The first sheet under its header: exact numbers, a text cell NaN
  ## (however it looks), booleans 1 and 0, an error cell NaN, a date's
  ## datenum, -Inf from its text; the empty row 4 is skipped.
  [M, names, ~, used] = tarnread (f);
  assert (names, {"x", "code", "when", "ok", "big"});
  assert (isequaln (M, [0.1 + 0.2, nan, 738157, 1, 2^53;
                        -0,        nan, 738157.5, 0, nan;
                        5e-324,    nan, 694020, nan, -Inf]));
  assert (1 / M(2, 1), -Inf);  # -0 kept
  assert ([used.FileType "|" used.Sheet "|" used.Range], "spreadsheet|Data|A1:E5");
  ## The options as used read the same again.
  assert (isequaln (tarnread (f, used), M));

  ## Each reader, each date form: {call, expected}; error cells are
  ## missing values, whatever TreatAsMissing says.
  cases = {
    @() readcell(f)(2:end, 2:3), {"007", "2021-01-01"; "1e5", "2021-01-01 12:00:00"; "say \"hi\", twice", "1900-02-28"};
    @() readmatrix(f)(:, 3), [nan; nan; nan];
    @() readmatrix(f, "DatetimeType", "exceldatenum")(:, 3), [44197; 44197.5; 60];
    @() tarnread(f, "Dates", "serial")(:, 3), [44197; 44197.5; 60];
    @() tarnread(f, "Dates", "posix")(1:2, 3), [1609459200; 1609502400];
    @() readvars(f), [0.1 + 0.2; -0; 5e-324];
    @() readmatrix(f, "Sheet", "Q1 2024"), [1 2; 3 4];
    @() readmatrix(f, "Sheet", 2, "Range", "D3:D4"), [2; 4];
    @() readmatrix(f, "Range", "'Q1 2024'!C4:D4"), [3 4];
    @() readmatrix(f, "Range", "Block"), [1 2; 3 4];
    @() readmatrix(f, "Range", [2 1 3 1]), [0.1 + 0.2; -0];
    @() readmatrix(f, "Range", "A:A"), [0.1 + 0.2; -0; 5e-324];
    @() readmatrix(f, "Sheet", 2, "OutputType", "int32"), int32([1 2; 3 4]);
    @() sheetnames(f), {"Data"; "Q1 2024"};
    ## Workbooks that other programs wrote.
    @() readmatrix(fullfile(folder, "nonstandard-xml-ns-prefix.xlsx")), [1 3; 2 4];
    @() tarnread(fullfile(folder, "date_1904.xlsx"), "Dates", "serial")(1:2, 1), [44197; 44198];
    ## An OpenDocument spreadsheet LibreOffice made from a CSV: the numbers
    ## it stored (0.3: it kept 15 digits of the CSV's text), booleans, times
    ## in days (one past a day), percentages as numbers.
    @() readmatrix(fullfile(folder, "libreoffice_from_csv.ods"))(1:4, [2 4 5 6]), ...
        [1.5, 45015 / 86400, 1, 0.5; 0.3, 1 / 86400, 0, 0.125; -2, 1.5, 1, nan; 7, 7, 7, 7];
    @() readcell(fullfile(folder, "libreoffice_from_csv.ods"), "DatetimeType", "exceldatenum")(2:4, 3), {45293; 0; 45351.25};
    @() readcell(fullfile(folder, "errors.xlsx")), num2cell(NaN(7, 1));
    @() readcell(fullfile(folder, "errors.xlsx"), "TreatAsMissing", "x"), num2cell(NaN(7, 1));
    @() readcell(fullfile(folder, "inlineStr_cdata.xlsx")), {"Hello CDATA", "World"; "12345", "NormalText"};
  };
  for k = 1:rows (cases)
    got = cases{k, 1}();
    assert (isequaln (got, cases{k, 2}), "case %d: %s", k, func2str (cases{k, 1}));
    assert (class (got), class (cases{k, 2}));
  endfor

  check_cells (folder);

  ## Refused, each with its own error: {call, identifier, text in the message}
  bad = [tempname() ".xlsx"];
  fid = fopen (bad, "w");
  fwrite (fid, fileread (f)(1:1000));  # cut short: no directory
  fclose (fid);
  csv = [tempname() ".csv"];
  fid = fopen (csv, "w");
  fputs (fid, "a,b\n1,2\n");
  fclose (fid);
  unwind_protect
    refusals = {
      @() tarnread(bad),                               "tarnread:spreadsheet", "not a workbook";
      @() readmatrix(f, "Sheet", "Nope"),              "readmatrix:sheet",     "no sheet named 'Nope'";
      @() readmatrix(f, "Sheet", 3),                   "readmatrix:sheet",     "has 2 sheets, not 3";
      @() readmatrix(f, "Range", "NoSuchName"),        "readmatrix:option",    "Range 'NoSuchName'";
      @() readmatrix(cells, "Range", "k"),             "readmatrix:option",    "defined name for 42: no range of cells";
      @() readcell(cells, "Range", "two"),             "readcell:option",      "Range 'two' of";
      @() readcell(cells, "Range", "TWO"),             "readcell:option",      "several areas, which are not read";
      @() readmatrix(f, "Range", "Data!A1:B2", "Sheet", "Q1 2024"), "readmatrix:option", "Range names sheet";
      @() tarnread(f, "Delimiter", ";"),               "tarnread:option",      "Delimiter describes text files";
      @() tarnread(csv, "Sheet", 1),                   "tarnread:option",      "Sheet and Range";
      @() tarnread(csv, "FileType", "spreadsheet"),    "tarnread:spreadsheet", "no zip archive";
      @() sheetnames(csv),                             "sheetnames:spreadsheet", "not a workbook";
    };
    check_refusals (refusals, "refusal");
  unwind_protect_cleanup
    unlink (bad);
    unlink (csv);
  end_unwind_protect
  check_xls (folder, xls);
endfunction

function check_cells (folder)
  ## Cells read as they were stored, alike from cells.xlsx and cells.ods
  ## (tests/sheets/made/make_cells.py): booleans logical in readcell, 1 and
  ## 0 in readmatrix; a text cell of blanks a text, blanks at a text's ends
  ## kept, an empty text NaN; a merged cell's hidden neighbour its own 7.
  C = {true, false, 5, "   "; 2, " x ", "  pad  ", true; NaN, "TRUE", "   ", NaN; 6, 7, false, NaN};
  M = [1 0 5 NaN; 2 NaN NaN 1; NaN NaN NaN NaN; 6 7 0 NaN];
  B = logical ([1 1 0 0; 0 0 0 1; 0 0 0 0; 0 0 1 0]);
  for file = {"cells.xlsx", "cells.ods"}
    f = fullfile (folder, "made", file{1});
    [got, ~, ~, used] = tarnread (f);
    cases = {readcell(f),                     C;
             readcell(f, "Range", "B1:C2"),   C(1:2, 2:3);
             readmatrix(f),                   M;
             got,                             M;
             full(used.Booleans),             B;
             tarnread(f, used),               M;
             nthargout(3, @tarnread, f, "TextColumns", "cells")(1:3, 3:4), {5, "   "; "  pad  ", 1; "   ", NaN}};
    for k = 1:rows (cases)
      assert (isequaln (cases{k, 1}, cases{k, 2}), "%s, case %d", file{1}, k);
      assert (strcmp (class (cases{k, 1}), class (cases{k, 2})), "%s, case %d: a %s", file{1}, k, class (cases{k, 1}));
    endfor
  endfor
  ## Under a header, past a text of two lines: a column of booleans alone is
  ## logical, booleans with numbers doubles, booleans with texts their texts.
  f = fullfile (folder, "made", "cells.xlsx");
  vars = cell (1, 4);
  [vars{:}] = readvars (f, "Sheet", "Flags");
  assert (vars, {logical([1; 0; 1]), [1; 0; 3], [1; 2; 0], {"0"; "no\nmore"; "1"}});
  [~, ~, ~, used] = tarnread (f, "Sheet", "Flags", "Columns", [1 3]);
  assert (full (used.Booleans), logical ([1 1; 1 0; 1 1]));
  assert (readcell (f, "Sheet", "Flags", "Range", "A3:C4"), {false, 0, 2; true, 3, false});
  ## A text file's quoted blanks stay trimmed, as Whitespace says.
  csv = [tempname() ".csv"];
  unwind_protect
    fid = fopen (csv, "w");
    fputs (fid, "a,\"   \",\" b \"\n");
    fclose (fid);
    assert (readcell (csv), {"a", NaN, " b "});
  unwind_protect_cleanup
    unlink (csv);
  end_unwind_protect
endfunction

function check_xls (folder, xls)
  ## The .xls files LibreOffice made from .xlsx ones (tests/sheets/made):
  ## each read as its .xlsx is, where the cells came across alike.
  made = @(name) fullfile (folder, "made", name);
  x = made ("cases.xls");
  if (! xls)
    try
      readmatrix (x);
      error ("check_sheets:none", "an .xls read without libfreexl");
    catch err
      assert (err.identifier, "readmatrix:spreadsheet");
      assert (! isempty (strfind (err.message, "built without libfreexl")), err.message);
    end_try_catch
    return;
  endif
  f = made ("cases.xlsx");
  same = {
    @(w) readmatrix(w, "DatetimeType", "exceldatenum")(:, 1:3);
    @(w) readcell(w)(2:end, 2:3);
    @(w) readmatrix(w, "Sheet", "q1 2024", "Range", "C3:C4");
    @(w) readmatrix(w, "Range", "'Q1 2024'!C3:D3");
    @(w) sheetnames(w);
  };
  for k = 1:rows (same)
    assert (isequaln (same{k}(x), same{k}(f)), "xls case %d: %s", k, func2str (same{k}));
  endfor
  [~, ~, ~, used] = tarnread (x);
  assert ([used.FileType "|" used.Sheet "|" used.Range], "spreadsheet|Data|A1:E5");
  ## Dates in the 1904 system; plain numbers beside dates exact.
  assert (tarnread (made ("date_1904.xls"), "Dates", "serial")(1:2, 1), [44197; 44198]);
  assert (isequal (readmatrix (made ("xls_dates.xls"), "Range", "B:B"),
                   readmatrix (made ("xls_dates.xlsx"), "Range", "B:B")));
  ## Cut short, and sheets that are not there.
  bad = [tempname() ".xls"];
  fid = fopen (bad, "w");
  fwrite (fid, fileread (x)(1:3000));
  fclose (fid);
  unwind_protect
    refusals = {
      @() readmatrix(bad),               "readmatrix:spreadsheet", "not a workbook that can be read";
      @() sheetnames(bad),               "sheetnames:spreadsheet", "not a workbook that can be read";
      @() readmatrix(x, "Sheet", 3),     "readmatrix:sheet",       "has 2 sheets, not 3";
      @() readmatrix(x, "Sheet", "Nope"), "readmatrix:sheet",      "no sheet named 'Nope'";
    };
    check_refusals (refusals, "xls refusal");
  unwind_protect_cleanup
    unlink (bad);
  end_unwind_protect
endfunction

function check_refusals (refusals, label)
  ## {call, identifier, text in the message}: each call fails so.
  for k = 1:rows (refusals)
    try
      refusals{k, 1}();
      error ("check_sheets:none", "no error for %s %d", label, k);
    catch err
      assert (strcmp (err.identifier, refusals{k, 2}), "%s %d: %s: %s", label, k, err.identifier, err.message);
      assert (! isempty (strfind (err.message, refusals{k, 3})), "%s %d: %s", label, k, err.message);
    end_try_catch
  endfor
endfunction
