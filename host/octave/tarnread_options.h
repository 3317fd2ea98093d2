// The call tarnread (file, name, value, ...) and its options: checked here
// rather than in tarnread.m, where each check costs an interpreted m-file a
// few microseconds (on a small file, more than reading it); and the options
// as used, as the struct that tarnread's fourth output gives and a later
// call takes back.
#ifndef TARNSPLIT_HOST_OCTAVE_TARNREAD_OPTIONS_H
#define TARNSPLIT_HOST_OCTAVE_TARNREAD_OPTIONS_H

#include "date_layout.h"
#include "detect.h"
#include "encoding_names.h"
#include "octave_values.h"
#include "table.h"

#include <octave/oct.h>
#include <octave/oct-map.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <strings.h>

namespace tarnread {

// Gathers one call's settings: table holds what the reader itself takes, given marks the options
// that the caller fixed, and the other fields serve this host side. callOptions starts from these
// defaults, passes each name and value to setOption, then checks the combination and settles the
// header. Once the header's names are known, resolveColumns turns columns given by name into
// numbers. usedOptions turns the result back into a struct whose fields callOptions accepts again.
struct CallOptions {
    // Dates are read as datenums unless the caller says otherwise.
    tarnsplit::table::Options table = [] {
        tarnsplit::table::Options o;
        o.dates = tarnsplit::table::Options::Dates::Datenum;
        return o;
    }();
    // Set beside the value in table, because a value equal to its default would not show whether
    // the caller chose it; an option not marked may still be found from the file.
    tarnsplit::table::Given given;
    // Lets usedOptions report Columns only for a call that asked for some.
    bool columnsGiven = false;
    // Kept after resolveColumns has filled table.columns, so that usedOptions can give the names
    // back rather than numbers.
    std::vector<std::string> columnNames;  // Columns given by name; else table.columns
    std::vector<std::string> dateColumnNames;  // DateColumns given by name; else table.dateColumns
    // TextColumns: which columns the third output holds, and whether
    // numbers' texts are in it.
    enum class Texts { OfText, All, NonNumeric, Cells } texts = Texts::OfText;
    // Lets usedOptions leave Rows out when the call set no limit.
    bool rowsGiven = false;
    bool linesGiven = false;  // VariableNamesLine or VariableUnitsLine
    bool unitsLineGiven = false;  // VariableUnitsLine (0: no units)
    // Tells DateColumns [] from DateColumns not given, since both leave the lists empty.
    bool dateColumnsGiven = false;
    // M's class: "double", "single" or an integer type's name.
    std::string outputType = "double";
    // The file's encoding, as named; nullptr: UTF-8 (or UTF-16 or UTF-32
    // with their byte order mark).
    const decoding::Encoding* encoding = nullptr;
    // A workbook or a text file: by the file's name, unless FileType says.
    enum class FileType { ByName, Text, Spreadsheet } fileType = FileType::ByName;
    // A workbook's sheet (by name, or by number from 1; neither: the
    // first) and Range ("B2:D10", "Data!B:D", a defined name).
    std::string sheetName;
    // 0 stands for no number given. setOption clears the name when it sets the number and the
    // reverse, so at most one of the two is in force.
    std::size_t sheetNumber = 0;
    std::string range;
    // Dates "serial": datenums read, then given as the 1900 system's serial
    // days (serial_day.h).
    bool serialDates = false;
    // Set once a workbook is read: the sheet and range read, which the
    // options as used report in place of the text's dialect.
    bool sheet = false;
    std::string sheetRead, rangeRead;
};

// The classes M may take (OutputType).
inline const char* const kOutputTypes[] = {"double", "single", "int8",   "int16",  "int32",
                                           "int64",  "uint8",  "uint16", "uint32", "uint64"};

// The message goes through "%s", so a percent sign in it is printed as it stands. Callers rely on
// this not returning: they use the value right after the check, with no else.
[[noreturn]] inline void optionError(const char* message) {
    error_with_id("tarnread:option", "tarnread: %s", message);
}

using octave_values::isRealScalar;
using octave_values::isRowText;
using octave_values::oneCharacter;
using octave_values::textRow;

// Printed when an argument is not an option name or names no known option. It is a plain text
// apart from setOption's chain and kRuleOptions, so an option added there must be added here by
// hand.
inline const char kOptionNames[] =
    "HeaderLines, VariableNamesLine, VariableUnitsLine, Delimiter, ColumnStarts, DecimalSeparator, ThousandsSeparator, CommentStyle, MissingValues, EmptyValue, "
    "ExponentCharacter, QuotedText, TrimNonNumeric, Columns, Rows, TextColumns, OutputType, Dates, DateColumns, DateFormat, ConsecutiveDelimitersRule, LeadingDelimitersRule, "
    "TrailingDelimitersRule, EmptyLineRule, Encoding, FileType, Sheet or Range";

using Rule = tarnsplit::table::Options::Rule;

// The rules' names for Keep, Ignore and Refuse, as the option takes them.
struct RuleOption {
    const char* name;
    // A pointer to the member of Options that holds this rule, so that one loop can set or report
    // the rules without a branch for each.
    Rule tarnsplit::table::Options::*rule;
    const char* keep;
    const char* ignore;
};
// setRule and usedOptions both walk this table, so a row added here is both taken and reported.
inline const RuleOption kRuleOptions[] = {
    {"ConsecutiveDelimitersRule", &tarnsplit::table::Options::consecutiveDelimiters, "split", "join"},
    {"LeadingDelimitersRule", &tarnsplit::table::Options::leadingDelimiters, "keep", "ignore"},
    {"TrailingDelimitersRule", &tarnsplit::table::Options::trailingDelimiters, "keep", "ignore"},
    {"EmptyLineRule", &tarnsplit::table::Options::emptyLines, "read", "skip"},
};

// Used in both directions: setRule compares the caller's text with it, and usedOptions writes it
// out. Refuse is "error" for each rule, which is why the table has no column for it.
inline const char* ruleName(const RuleOption& option, Rule rule) {
    return rule == Rule::Keep ? option.keep : rule == Rule::Ignore ? option.ignore : "error";
}

// One of the rules by name: whether name is one.
inline bool setRule(tarnsplit::table::Options& options, const std::string& name, const octave_value& value) {
    for (const RuleOption& option : kRuleOptions) {
        if (strcasecmp(name.c_str(), option.name) != 0) continue;
        // A value that is not text becomes "", which equals none of the three names, so it ends in
        // the same error as a misspelt one.
        const std::string which = isRowText(value) ? value.string_value() : std::string();
        for (Rule rule : {Rule::Keep, Rule::Ignore, Rule::Refuse}) {
            if (strcasecmp(which.c_str(), ruleName(option, rule)) == 0) {
                options.*option.rule = rule;
                return true;
            }
        }
        // The option's name matched but its value did not. Throwing here, rather than returning
        // false, keeps setOption from reporting a known option as unknown.
        const std::string message = std::string("tarnread: ") + option.name + " must be \"" + option.keep +
                                    "\", \"" + option.ignore + "\" or \"error\"";
        error_with_id("tarnread:option", "%s", message.c_str());
    }
    return false;
}

// Columns by number (from 1) into numbers (from 0), or by name into names.
inline void columnsOption(const octave_value& value, const char* option, std::vector<std::uint64_t>& numbers,
                          std::vector<std::string>& names) {
    if (!octave_values::columnsByNumberOrName(value, numbers, names))
        error_with_id("tarnread:option", "tarnread: %s must be column numbers (from 1) or names", option);
}

// Checks one value by itself and stores it; how options fit together is left to callOptions, since
// a later argument may still change one of them. Names are matched without regard to case. An
// option given twice takes its later value, as the lists are cleared before they are filled.
inline void setOption(CallOptions& call, const std::string& name, const octave_value& value) {
    tarnsplit::table::Options& options = call.table;
    if (strcasecmp(name.c_str(), "HeaderLines") == 0) {
        // -1 stands for a value that is not a real scalar, so one range check refuses both.
        // Written as a negation, that check also refuses NaN, for which each comparison is false.
        const double lines = isRealScalar(value) ? value.double_value() : -1;
        if (!(lines >= 0 && lines == std::trunc(lines))) optionError("HeaderLines must be an integer >= 0");
        // Inf passes the check above, as it equals its own trunc. Converting a double beyond the
        // 64-bit range is undefined, so large values are held at UINT64_MAX instead.
        options.headerLines = lines >= 1.8e19 ? UINT64_MAX : static_cast<std::uint64_t>(lines);
        call.given.headerLines = true;
    } else if (strcasecmp(name.c_str(), "VariableNamesLine") == 0 ||
               strcasecmp(name.c_str(), "VariableUnitsLine") == 0) {
        // Lines of the header: the header reaches down to them at least.
        const bool names = strcasecmp(name.c_str(), "VariableNamesLine") == 0;
        const double line = isRealScalar(value) ? value.double_value() : -1;
        // The upper bound keeps out Inf and leaves numbers that a double holds exactly, so the
        // cast below is exact. 0 is accepted and means that there is no such line.
        if (!(line >= 0 && line == std::trunc(line) && line < 1e15))
            optionError(names ? "VariableNamesLine must be an integer >= 0" : "VariableUnitsLine must be an integer >= 0");
        (names ? options.namesLine : options.unitsLine) = static_cast<std::uint64_t>(line);
        call.linesGiven = true;
        // Set for 0 too: VariableUnitsLine 0 says that there are no units, and callOptions must
        // then not leave them to be found.
        if (!names) call.unitsLineGiven = true;
    } else if (strcasecmp(name.c_str(), "Delimiter") == 0) {
        // One character, or a cell array of several that all split fields.
        // A space alone stands for runs of blanks; among several it is a
        // delimiter as the others are, so one of those leads.
        const Cell several = value.iscell() && value.numel() > 0 ? value.cell_value() : Cell(value);
        // An empty cell array is itself wrapped as one element above, so the loop runs at least
        // once and all[0] exists whenever ok is still true.
        std::string all;
        bool ok = true;
        for (octave_idx_type k = 0; ok && k < several.numel(); ++k) {
            char one = 0;
            ok = oneCharacter(several(k), one);
            // A delimiter named twice is kept once: {",", ";", ","} gives ",;".
            if (all.find(one) == std::string::npos) all += one;
        }
        // {" ", ";"} gathers as " ;" and becomes "; ": the delimiter is then ';' and the space
        // goes to moreDelimiters. Left in front, the space would be read as standing for runs of
        // blanks.
        if (ok && all.size() > 1 && all[0] == ' ') std::swap(all[0], all[1]);
        if (ok) {
            options.delimiter = all[0];
            options.moreDelimiters = all.substr(1);
        }
        if (!ok)
            optionError("Delimiter must be one character (\" \" for runs of spaces and tabs), an escape such as "
                        "'\\t', or a cell array of several");
        call.given.delimiter = true;
    } else if (strcasecmp(name.c_str(), "ColumnStarts") == 0) {
        // Fixed-width columns: where each starts, from 1, increasing; [] for
        // runs of blanks.
        if (!(value.isnumeric() && value.isreal()) || (!value.isempty() && value.rows() != 1 && value.columns() != 1))
            optionError("ColumnStarts must be increasing column positions (from 1), or [] for none");
        const NDArray starts = value.isempty() ? NDArray() : value.array_value();
        options.fixedStarts.clear();
        for (octave_idx_type k = 0; k < starts.numel(); ++k) {
            const double at = starts(k);
            // Positions are stored from 0, so back() + 1 is the previous start as the caller wrote
            // it. With [1 9 17], 9 is compared with 0 + 1 and 17 with 8 + 1; [1 9 9] is refused at
            // the third. The bound of 9e15 keeps positions exact in a double and the cast in
            // range.
            if (!(at >= 1 && at == std::trunc(at) && at < 9e15) ||
                (k > 0 && at <= static_cast<double>(options.fixedStarts.back() + 1)))
                optionError("ColumnStarts must be increasing column positions (from 1), or [] for none");
            options.fixedStarts.push_back(static_cast<std::uint64_t>(at) - 1);
        }
        // Column starts go with the whitespace delimiter and replace a Delimiter given earlier in
        // the call. With [] the list stays empty, and both marks below still fix the choice of
        // runs of blanks.
        options.delimiter = tarnsplit::table::kWhitespace;
        options.moreDelimiters.clear();
        call.given.delimiter = true;
        call.given.fixedStarts = true;
    } else if (strcasecmp(name.c_str(), "DecimalSeparator") == 0) {
        const std::string mark = isRowText(value) ? value.string_value() : std::string();
        if (mark != "." && mark != ",") optionError("DecimalSeparator must be \".\" or \",\"");
        options.decimal = mark[0];
        call.given.decimal = true;
    } else if (strcasecmp(name.c_str(), "ThousandsSeparator") == 0) {
        // The fallback is 'x' and not "", because "" is a valid value here and would let a number
        // or a cell pass as none.
        const std::string mark = isRowText(value) ? value.string_value() : std::string(1, 'x');
        if (!(mark.empty() || (mark.size() == 1 && std::strchr(",. '", mark[0]) != nullptr)))
            optionError("ThousandsSeparator must be \",\", \".\", \" \", \"'\" or \"\" for none");
        // '\0' stands for no separator. It still counts as given, so "" is a choice of none and
        // not a request to find one.
        options.thousands = mark.empty() ? '\0' : mark[0];
        call.given.thousands = true;
    } else if (strcasecmp(name.c_str(), "ExponentCharacter") == 0) {
        const std::string letters = isRowText(value) ? value.string_value() : std::string();
        // Both cases of e must be there, so "eEd" passes, while "dD" and "e" are refused.
        if (letters.find('e') == std::string::npos || letters.find('E') == std::string::npos ||
            letters.find_first_not_of("eEdD") != std::string::npos)
            optionError("ExponentCharacter must be \"eE\" and any of \"d\" and \"D\" (\"eEdD\": 1.5D+03 is 1500)");
        options.exponents = letters;
    } else if (strcasecmp(name.c_str(), "QuotedText") == 0) {
        if (!((value.isnumeric() || value.islogical()) && value.isreal() && value.numel() == 1))
            optionError("QuotedText must be true or false");
        options.quotedText = value.is_true();
    } else if (strcasecmp(name.c_str(), "TrimNonNumeric") == 0) {
        if (!(value.numel() == 1 && (value.islogical() || (value.isnumeric() && value.isreal()))))
            optionError("TrimNonNumeric must be true or false");
        options.trimNonNumeric = value.is_true();
    } else if (strcasecmp(name.c_str(), "OutputType") == 0) {
        const std::string type = isRowText(value) ? value.string_value() : std::string();
        bool known = false;
        for (const char* one : kOutputTypes) known = known || strcasecmp(type.c_str(), one) == 0;
        if (!known) optionError("OutputType must be \"double\", \"single\" or an integer type such as \"int64\"");
        // Accepted in any case but stored in lower case, because the tests for "int64" and
        // "uint64" below and for "double" in usedOptions compare exactly. tolower is undefined for
        // a negative char, hence the cast to unsigned char.
        call.outputType = type;
        for (char& c : call.outputType) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // 64-bit integers hold more than a double does: theirs are kept exactly.
        options.exactIntegers = call.outputType == "int64" || call.outputType == "uint64";
    } else if (strcasecmp(name.c_str(), "CommentStyle") == 0) {
        if (!isRowText(value)) optionError("CommentStyle must be a text (\"\" for none)");
        options.comment = value.string_value();
        call.given.comment = true;
    } else if (strcasecmp(name.c_str(), "MissingValues") == 0) {
        if (!value.iscell()) optionError("MissingValues must be a cell array of texts");
        const Cell texts = value.cell_value();
        // The caller's list replaces the one in place and does not add to it; {} leaves no texts
        // that count as missing.
        options.missing.clear();
        for (octave_idx_type k = 0; k < texts.numel(); ++k) {
            if (!isRowText(texts(k))) optionError("MissingValues must be a cell array of texts");
            options.missing.push_back(texts(k).string_value());
        }
    } else if (strcasecmp(name.c_str(), "EmptyValue") == 0) {
        if (!isRealScalar(value)) optionError("EmptyValue must be a real scalar");
        options.emptyValue = value.double_value();
    } else if (strcasecmp(name.c_str(), "Columns") == 0) {
        call.columnsGiven = true;
        // Numbers land in options.columns, counted from 0, while names wait in columnNames until
        // resolveColumns can look them up.
        columnsOption(value, "Columns", options.columns, call.columnNames);
    } else if (strcasecmp(name.c_str(), "Dates") == 0) {
        const std::string which = isRowText(value) ? value.string_value() : std::string();
        using Dates = tarnsplit::table::Options::Dates;
        // Assigned on each Dates option, not just for "serial", so that a later "datenum" or
        // "posix" undoes an earlier "serial". For "serial" the reader still works in datenums, and
        // this flag marks the later conversion.
        call.serialDates = strcasecmp(which.c_str(), "serial") == 0;
        if (strcasecmp(which.c_str(), "datenum") == 0 || call.serialDates) options.dates = Dates::Datenum;
        else if (strcasecmp(which.c_str(), "posix") == 0) options.dates = Dates::Posix;
        else if (strcasecmp(which.c_str(), "text") == 0) options.dates = Dates::Text;
        else optionError("Dates must be \"datenum\", \"posix\" (seconds since 1970 UTC), \"serial\" (a spreadsheet's serial days) or \"text\"");
    } else if (strcasecmp(name.c_str(), "FileType") == 0) {
        const std::string which = isRowText(value) ? value.string_value() : std::string();
        if (strcasecmp(which.c_str(), "text") == 0) call.fileType = CallOptions::FileType::Text;
        else if (strcasecmp(which.c_str(), "spreadsheet") == 0) call.fileType = CallOptions::FileType::Spreadsheet;
        else optionError("FileType must be \"text\" or \"spreadsheet\"");
    } else if (strcasecmp(name.c_str(), "Sheet") == 0) {
        // 0 stands for a value that is not a real scalar, and fails the test for a number from 1.
        // Text is tried first, so "2" is a sheet's name and 2 is a number.
        const double number = isRealScalar(value) ? value.double_value() : 0;
        if (isRowText(value) && !value.string_value().empty()) {
            call.sheetName = value.string_value();
            call.sheetNumber = 0;
        } else if (number >= 1 && number == std::trunc(number) && number < 1e9) {
            call.sheetNumber = static_cast<std::size_t>(number);
            call.sheetName.clear();
        } else {
            optionError("Sheet must be a sheet's name or its number (from 1)");
        }
    } else if (strcasecmp(name.c_str(), "Range") == 0) {
        if (!isRowText(value)) optionError("Range must be a text such as \"B2:D10\", \"Data!B:D\" or a defined name");
        // Stored as written; no more is checked here than that it is a text.
        call.range = value.string_value();
    } else if (strcasecmp(name.c_str(), "DateFormat") == 0) {
        // The second test admits an empty string of any shape, such as the 0x0 '', which sets no
        // layout.
        if (!(isRowText(value) || (value.is_string() && value.isempty())))
            optionError("DateFormat must be a layout such as \"mm/dd/yyyy\"");
        options.dateFormat = value.string_value();
        std::string why;
        tarnsplit::date::DateLayout layout;
        // Compiled just to check it: the layout is dropped and the text kept. A bad layout thus
        // fails while options are read, with the reason that compile gives.
        if (!options.dateFormat.empty() && !layout.compile(options.dateFormat, why))
            error_with_id("tarnread:option", "tarnread: DateFormat \"%s\": %s", options.dateFormat.c_str(), why.c_str());
    } else if (strcasecmp(name.c_str(), "DateColumns") == 0) {
        // Given, and empty: no date columns at all.
        call.dateColumnsGiven = true;
        columnsOption(value, "DateColumns", options.dateColumns, call.dateColumnNames);
    } else if (strcasecmp(name.c_str(), "Rows") == 0) {
        // n: the first n data rows; [first last]: those, last Inf for all.
        const NDArray range = value.isnumeric() && value.isreal() ? value.array_value() : NDArray();
        const double first = range.numel() == 2 ? range(0) : 1;
        // One number n is taken as [1 n]. Any other count of elements, or a value that is not
        // numeric, gives last = -1, which the check below refuses.
        const double last = range.numel() == 2 ? range(1) : range.numel() == 1 ? range(0) : -1;
        // last may be one less than first, which asks for no rows: Rows 0 becomes first 1 and last
        // 0.
        if (!(first >= 1 && first == std::trunc(first) && first < 9e15 && last >= first - 1 &&
              (last == std::trunc(last) || std::isinf(last))))
            optionError("Rows must be a count of rows or [first last] (from 1; last Inf for all)");
        call.rowsGiven = true;
        // [3 10] is stored as firstRow 2 and rows 10. So rows is where reading ends, counted from
        // the first data row, and not how many rows are kept.
        options.firstRow = static_cast<std::uint64_t>(first) - 1;
        // Inf, for all rows, becomes UINT64_MAX, which usedOptions turns back into Inf.
        options.rows = last >= 1.8e19 ? UINT64_MAX : static_cast<std::uint64_t>(last);
    } else if (strcasecmp(name.c_str(), "TextColumns") == 0) {
        const std::string which = isRowText(value) ? value.string_value() : std::string();
        if (strcasecmp(which.c_str(), "text") == 0) call.texts = CallOptions::Texts::OfText;
        else if (strcasecmp(which.c_str(), "all") == 0) call.texts = CallOptions::Texts::All;
        else if (strcasecmp(which.c_str(), "nonnumeric") == 0) call.texts = CallOptions::Texts::NonNumeric;
        else if (strcasecmp(which.c_str(), "cells") == 0) call.texts = CallOptions::Texts::Cells;
        else optionError("TextColumns must be \"text\" (the columns that hold text), \"all\", \"nonnumeric\" or \"cells\"");
    } else if (strcasecmp(name.c_str(), "Encoding") == 0) {
        const std::string which = isRowText(value) ? value.string_value() : std::string();
        // nullptr is also this field's default, meaning UTF-8, so an unknown name has to stop
        // here; otherwise the file would be read as UTF-8 without a word.
        call.encoding = decoding::encodingNamed(which);
        if (call.encoding == nullptr) {
            const std::string message = "tarnread: Encoding '" + which + "' is not known (" + decoding::encodingNames() + ")";
            error_with_id("tarnread:option", "%s", message.c_str());
        }
    } else if (!setRule(options, name, value)) {
        // setRule comes last in the chain. It returns false only when no rule has this name, so
        // the name is then unknown altogether.
        error_with_id("tarnread:option", "tarnread: unknown option '%s' (%s)", name.c_str(), kOptionNames);
    }
}

// tarnread (file, name, value, ...), where a struct may stand for names and
// values (the fourth output of an earlier call).
inline CallOptions callOptions(const octave_value_list& args, std::string& file) {
    // Options are applied from left to right, so one named after a struct overrides that struct's
    // field: with (file, used, "Rows", 5), the 5 holds. The checks of combinations come after the
    // loop, once the final values are known.
    if (args.length() < 1) print_usage("tarnread");
    if (!octave_values::fileName(args(0), file)) optionError("FILE must be a file name, a text of one row");

    CallOptions call;
    for (octave_idx_type k = 1; k < args.length();) {
        const octave_value& arg = args(k);
        // A struct array does not count as options; it falls through to the check for an option
        // name and is refused there. A struct takes up one argument, a name with its value two.
        if (arg.isstruct() && arg.numel() == 1) {
            const octave_scalar_map fields = arg.scalar_map_value();
            // Booleans tells where a sheet's were: it describes a read, not
            // how to make one.
            for (auto p = fields.begin(); p != fields.end(); ++p)
                if (fields.key(p) != "Booleans") setOption(call, fields.key(p), fields.contents(p));
            ++k;
            continue;
        }
        if (!isRowText(arg))
            error_with_id("tarnread:option", "tarnread: argument %d must be an option name (%s) or a struct of options",
                          static_cast<int>(k + 1), kOptionNames);
        // A name at the end has no value, and args(k + 1) would lie past the list.
        if (k + 1 >= args.length()) print_usage("tarnread");
        setOption(call, arg.string_value(), args(k + 1));
        k += 2;
    }
    // The options given, checked together; one not given is found from the
    // file and never checked against them (a decimal comma alone must not
    // meet the default comma delimiter).
    tarnsplit::table::Options given = call.table;
    // The decimal mark first: a thousands "." alone makes it ',', which the
    // delimiter then stands aside from.
    if (!call.given.decimal) given.decimal = given.thousands == '.' ? ',' : '.';
    if (!call.given.delimiter) given.delimiter = given.decimal == ',' || given.thousands == ',' ? ';' : ',';
    if (!tarnsplit::table::optionsValid(given)) {
        // optionsValid says only yes or no, so the options are tried again in steps to choose the
        // message. Without comment and thousands separator a failure lies with the delimiter or
        // decimal mark; if it comes back with the comment, it is the comment; otherwise the
        // thousands separator is left.
        tarnsplit::table::Options alone = given;
        alone.comment.clear();
        alone.thousands = '\0';
        if (!tarnsplit::table::optionsValid(alone))
            optionError("Delimiter must be one character, not a digit, '+', '-', '\"', CR, LF or the DecimalSeparator");
        alone.comment = given.comment;
        if (!tarnsplit::table::optionsValid(alone))
            optionError("CommentStyle must hold no blank, quote, line end or the delimiter");
        optionError("ThousandsSeparator must not be the DecimalSeparator or the Delimiter, nor \" \" with Delimiter \" \"");
    }
    if (call.linesGiven) {
        tarnsplit::table::Options& o = call.table;
        const std::uint64_t reach = std::max(o.namesLine, o.unitsLine);
        // With the names line alone, the header's length is a least value and not marked as given,
        // which leaves room for a units line below. If units were named, even as 0, or the names
        // line is 0, the next branch fixes the length.
        if (!call.given.headerLines && o.namesLine != 0 && !call.unitsLineGiven) {
            // The units under the names are found (detectOptions).
            o.headerLines = reach;
            call.given.namesLine = true;
        } else if (!call.given.headerLines) {
            o.headerLines = reach;
            call.given.headerLines = true;
        } else if (reach > o.headerLines) {
            // With HeaderLines 2, a VariableNamesLine of 3 would lie among the data.
            optionError("VariableNamesLine and VariableUnitsLine must be header lines (at most HeaderLines)");
        }
    }
    // Only the decimal mark is carried back: ThousandsSeparator "." alone leaves ',' in
    // call.table. The delimiter filled in above served the check and stays out, as it is still to
    // be found.
    if (!call.given.decimal) call.table.decimal = given.decimal;
    // Both lists are tested, as DateColumns given by name has no numbers yet. An empty choice
    // turns dates off, and does so even if Dates was given.
    if (call.dateColumnsGiven && call.table.dateColumns.empty() && call.dateColumnNames.empty())
        call.table.dates = tarnsplit::table::Options::Dates::Text;
    return call;
}

// Columns and DateColumns given by name: their numbers, by the header's
// names.
inline void resolveColumns(CallOptions& call, const std::vector<std::string>& names) {
    auto resolve = [&](const std::vector<std::string>& given, std::vector<std::uint64_t>& numbers) {
        // No names: the numbers given directly, or none, stay as they are.
        if (given.empty()) return;
        numbers.clear();
        for (const std::string& name : given) {
            // Compared exactly, case included, and the first match wins when the header repeats a
            // name. With the header t, x, y, Columns {"y", "t"} becomes 2, 0: the caller's order
            // is kept, counted from 0.
            std::size_t c = 0;
            while (c < names.size() && names[c] != name) ++c;
            if (c == names.size())
                error_with_id("tarnread:columns", "tarnread: no column named '%s' in the header", name.c_str());
            numbers.push_back(c);
        }
    };
    resolve(call.columnNames, call.table.columns);
    resolve(call.dateColumnNames, call.table.dateColumns);
}

// The options as used: what a later call can take back.
inline octave_scalar_map usedOptions(const CallOptions& call) {
    // Field names and values are those that setOption takes, so positions go back to counting from
    // 1 and the special values to their written forms. Several options are left out at their
    // defaults, from which a later call starts as well.
    const tarnsplit::table::Options& o = call.table;
    octave_scalar_map used;
    if (call.sheet) {
        // A workbook's cells have no dialect: where they were read from.
        used.assign("FileType", octave_value(std::string("spreadsheet")));
        used.assign("Sheet", octave_value(call.sheetRead));
        used.assign("Range", octave_value(call.rangeRead));
    } else if (o.moreDelimiters.empty()) {
        used.assign("Delimiter", octave_value(std::string(1, o.delimiter)));
    } else {
        // The leading delimiter stays first, so a later call that reads this cell array picks the
        // same one.
        std::vector<std::string> all{std::string(1, o.delimiter)};
        for (char more : o.moreDelimiters) all.emplace_back(1, more);
        used.assign("Delimiter", octave_value(textRow(all)));
    }
    // Reported even with no starts: an empty ColumnStarts marks the choice as made, so a later
    // call keeps to runs of blanks.
    if (!call.sheet && o.delimiter == tarnsplit::table::kWhitespace) {
        RowVector starts(static_cast<octave_idx_type>(o.fixedStarts.size()));
        for (std::size_t k = 0; k < o.fixedStarts.size(); ++k) starts(k) = static_cast<double>(o.fixedStarts[k] + 1);
        used.assign("ColumnStarts", octave_value(starts));
    }
    if (call.encoding != nullptr) used.assign("Encoding", octave_value(std::string(call.encoding->name)));
    if (!call.sheet) {
        used.assign("DecimalSeparator", octave_value(std::string(1, o.decimal)));
        // '\0' must go out as an empty text; as a string of length 1 it would not be the "" that
        // stands for none.
        used.assign("ThousandsSeparator", octave_value(o.thousands ? std::string(1, o.thousands) : std::string()));
        used.assign("CommentStyle", octave_value(o.comment));
    }
    if (call.outputType != "double") used.assign("OutputType", octave_value(call.outputType));
    if (o.exponents != tarnsplit::table::Options().exponents)
        used.assign("ExponentCharacter", octave_value(o.exponents));
    if (o.quotedText) used.assign("QuotedText", octave_value(true));
    if (o.trimNonNumeric) used.assign("TrimNonNumeric", octave_value(true));
    // Reported each time, which fixes the header's length for a later call; its names and units
    // lines are then just checked against it. UINT64_MAX becomes about 1.84e19 as a double, and
    // setOption takes that back to UINT64_MAX.
    used.assign("HeaderLines", octave_value(static_cast<double>(o.headerLines)));
    if (o.namesLine != 0) used.assign("VariableNamesLine", octave_value(static_cast<double>(o.namesLine)));
    if (o.unitsLine != 0) used.assign("VariableUnitsLine", octave_value(static_cast<double>(o.unitsLine)));
    used.assign("MissingValues", octave_value(textRow(o.missing)));
    used.assign("EmptyValue", octave_value(o.emptyValue));
    if (call.texts != CallOptions::Texts::OfText)
        used.assign("TextColumns", octave_value(std::string(call.texts == CallOptions::Texts::All          ? "all"
                                                            : call.texts == CallOptions::Texts::NonNumeric ? "nonnumeric"
                                                                                                           : "cells")));
    if (call.rowsGiven) {
        RowVector range(2);
        // The inverse of setOption: firstRow 2 and rows 10 give [3 10]. A plain count comes back
        // in the long form, Rows 5 as [1 5].
        range(0) = static_cast<double>(o.firstRow + 1);
        range(1) = o.rows == UINT64_MAX ? octave_Inf : static_cast<double>(o.rows);
        used.assign("Rows", octave_value(range));
    }
    using Dates = tarnsplit::table::Options::Dates;
    // serialDates is tested first, because o.dates is Datenum for "serial" too.
    used.assign("Dates", octave_value(std::string(call.serialDates            ? "serial"
                                                  : o.dates == Dates::Datenum ? "datenum"
                                                  : o.dates == Dates::Posix ? "posix"
                                                                            : "text")));
    if (o.dates != Dates::Text && !call.sheet) {  // a sheet's dates are its date cells
        if (!o.dateFormat.empty()) used.assign("DateFormat", octave_value(o.dateFormat));
        // Given as numbers even if the caller used names, and written even when there are none; a
        // later call then takes the empty list as no date columns.
        RowVector numbers(static_cast<octave_idx_type>(o.dateColumns.size()));
        for (std::size_t k = 0; k < o.dateColumns.size(); ++k) numbers(k) = static_cast<double>(o.dateColumns[k] + 1);
        used.assign("DateColumns", octave_value(numbers));
    }
    const tarnsplit::table::Options defaults;
    // A rule is reported only where it differs from a fresh Options.
    for (const RuleOption& option : kRuleOptions)
        if (o.*option.rule != defaults.*option.rule)
            used.assign(option.name, octave_value(std::string(ruleName(option, o.*option.rule))));
    if (call.columnsGiven) {
        // Names take precedence over the numbers that resolveColumns derived from them, so a later
        // call looks them up again in its own file, where the columns may stand in another order.
        if (!call.columnNames.empty()) {
            used.assign("Columns", octave_value(textRow(call.columnNames)));
        } else {
            RowVector numbers(static_cast<octave_idx_type>(o.columns.size()));
            for (std::size_t k = 0; k < o.columns.size(); ++k) numbers(k) = static_cast<double>(o.columns[k] + 1);
            used.assign("Columns", octave_value(numbers));
        }
    }
    return used;
}

}  // namespace tarnread

#endif
