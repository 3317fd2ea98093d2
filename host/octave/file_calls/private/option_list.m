## list = option_list (caller)
##
## The options that CALLER (readmatrix, readcell, readvars, writematrix or
## writecell) takes, one row {name, how, why} each, in the parser's
## spelling:
##   "applied"  the value changes the result as the help says;
##   "checked"  the value is checked, and every value taken reads or writes
##              as the default does (why says so: the engine always does
##              what the other values would ask for, or only the default is
##              taken), other values are refused naming the option;
##   "refused"  every value is refused, naming the option and why.
## read_options and write_options take no other name; a test walks the
## list and holds each option to its row.
function list = option_list (caller)
  switch (caller)
    case {"readmatrix", "readcell", "readvars"}
      list = {"FileType",                  "applied", "";
              "Sheet",                     "applied", "";
              "UseExcel",                  "checked", "workbooks are read by this package's own reader, never by a spreadsheet program";
              "NumHeaderLines",            "applied", "";
              "VariableNamesLine",         "applied", "";
              "VariableUnitsLine",         "applied", "";
              "Range",                     "applied", "";
              "Delimiter",                 "applied", "";
              "Whitespace",                "checked", "blanks at both ends of a field are spaces and tabs, always";
              "LineEnding",                "checked", "LF, CR LF and CR are always read";
              "CommentStyle",              "applied", "";
              "DecimalSeparator",          "applied", "";
              "ThousandsSeparator",        "applied", "";
              "TreatAsMissing",            "applied", "";
              "MissingRule",               "applied", "";
              "ImportErrorRule",           "applied", "";
              "EmptyLineRule",             "applied", "";
              "ConsecutiveDelimitersRule", "applied", "";
              "LeadingDelimitersRule",     "applied", "";
              "TrailingDelimitersRule",    "applied", "";
              "ExpectedNumVariables",      "applied", "";
              "OutputType",                "applied", "";
              "TrimNonNumeric",            "applied", "";
              "Encoding",                  "applied", "";
              "DatetimeType",              "applied", "";
              "TextType",                  "checked", "Octave has no \"string\" type, its texts are char";
              "DateLocale",                "refused", "dates are read in ISO 8601 form only, which names no month or day";
              "VariableNamingRule",        "refused", "it names variables, and these functions give no names"};
      if (! strcmp (caller, "readmatrix"))
        numbers = ismember (list(:, 1), {"ImportErrorRule", "OutputType", "TrimNonNumeric"});
        list(numbers, 2) = {"refused"};
        list(numbers, 3) = {sprintf("it is one of readmatrix's options: %s gives texts and doubles as they are", caller)};
      endif
    case {"writematrix", "writecell"}
      list = {"Delimiter",    "applied", "";
              "WriteMode",    "applied", "";
              "QuoteStrings", "applied", "";
              "LineEnding",   "applied", "";
              "FileType",     "applied", "";
              "Sheet",        "applied", "";
              "Range",        "applied", "";
              "UseExcel",     "checked", "the package writes workbooks itself, with no spreadsheet program behind it";
              "Encoding",     "checked", "texts are written as Octave holds them, UTF-8"};
    otherwise
      error ("option_list: no options for '%s'", caller);
  endswitch
endfunction
