// __tarnwrite__ (file, M, name, value, ...): tarnwrite itself, under
// tarnwrite.m, which holds its help and tests. Checks the call and its
// options, then writes M by the table writer (parse/write/write_table.h),
// or as a workbook by the workbook writer (parse/sheet/workbook_writer.h,
// built where zlib is: TARNSPLIT_WITH_SHEETS), on up to TARNSPLIT_THREADS
// threads into a FileTarget, which replaces the file only once the text or
// workbook is whole and leaves it as it was on any failure, Ctrl-C included.
#include "append_style.h"
#include "cell_range.h"
#include "cell_ref.h"
#include "file_source.h"
#include "file_target.h"
#include "octave_interrupt.h"
#include "octave_values.h"
#include "path_exists.h"
#include "table_field.h"
#include "threads.h"
#include "write_table.h"
#ifdef TARNSPLIT_WITH_SHEETS
#include "workbook_update.h"
#include "workbook_writer.h"
#endif

#include <octave/oct.h>
#include <octave/utils.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <vector>

#include <strings.h>

namespace {

namespace write = tarnsplit::write;
using octave_values::isRealScalar;
using octave_values::isRowText;

[[noreturn]] void optionError(const char* message) { error_with_id("tarnwrite:option", "tarnwrite: %s", message); }

const char kOptionNames[] =
    "Delimiter, Header, MissingText, Precision, DecimalSeparator, LineEnd, Append, Sync, Text, QuoteText, DateColumns, "
    "DateFormat, Dates, FileType, Sheet, Range or WriteMode";

struct Call {
    // A workbook or a text file: by the file's name, unless FileType says.
    enum class FileType { ByName, Text, Spreadsheet } fileType = FileType::ByName;
    bool workbook = false;  // settled from the above and the name
    std::string sheet = "Sheet1";
    bool sheetGiven = false;
    std::string topLeft;  // Range's first cell; empty: A1
    std::string writeMode;  // lower case; empty when not given
    bool missingGiven = false;
    // The options given that describe a text file's layout, which a
    // workbook has none of: refused for one, by name.
    std::vector<std::string> textOptions;
    std::string file;
    write::WriteOptions options;
    bool delimiterGiven = false;
    bool decimalGiven = false;
    bool lineEndGiven = false;
    bool headerGiven = false;
    std::vector<std::string> header;
    bool append = false;
    bool sync = false;
    Cell text;  // tarnread's third output: per column [] or rows-by-1 texts
    std::vector<std::uint64_t> dateColumns;  // from 0
    std::vector<std::string> dateColumnNames;  // given by name: with the Header
};

// A text option, with escapes such as '\t' and '\r\n' as double quotes give them.
std::string escapedText(const octave_value& value, const char* problem) {
    if (!isRowText(value)) optionError(problem);
    const std::string text = value.string_value();
    return text.find('\\') == std::string::npos ? text : octave::do_string_escapes(text);
}

bool trueOrFalse(const octave_value& value, const char* problem) {
    if (!((isRealScalar(value) || value.islogical()) && value.numel() == 1)) optionError(problem);
    return value.is_true();
}

void setOption(Call& call, const std::string& name, const octave_value& value) {
    write::WriteOptions& options = call.options;
    if (strcasecmp(name.c_str(), "Delimiter") == 0) {
        if (!octave_values::oneCharacter(value, options.delimiter))
            optionError("Delimiter must be one character or an escape such as '\\t'");
        call.delimiterGiven = true;
        call.textOptions.push_back("Delimiter");
    } else if (strcasecmp(name.c_str(), "Header") == 0) {
        if (!value.iscell()) optionError("Header must be a cell array of texts, one for each column");
        const Cell names = value.cell_value();
        call.header.clear();
        for (octave_idx_type k = 0; k < names.numel(); ++k) {
            if (!isRowText(names(k))) optionError("Header must be a cell array of texts, one for each column");
            call.header.push_back(names(k).string_value());
        }
        call.headerGiven = true;
    } else if (strcasecmp(name.c_str(), "MissingText") == 0) {
        if (!isRowText(value)) optionError("MissingText must be a text (\"\" for an empty field)");
        options.missing = value.string_value();
        call.missingGiven = true;
    } else if (strcasecmp(name.c_str(), "Precision") == 0) {
        const double digits = isRealScalar(value) ? value.double_value() : 0;
        if (!(digits >= 1 && digits <= write::kMostDigits && digits == std::trunc(digits)))
            optionError("Precision must be an integer from 1 to 17 (significant digits)");
        options.number.precision = static_cast<int>(digits);
        // A workbook's number is the double itself: 17 digits are its exact
        // ones, fewer would change it.
        if (digits < write::kMostDigits) call.textOptions.push_back("Precision");
    } else if (strcasecmp(name.c_str(), "DecimalSeparator") == 0) {
        const std::string mark = isRowText(value) ? value.string_value() : std::string();
        if (mark != "." && mark != ",") optionError("DecimalSeparator must be \".\" or \",\"");
        options.number.decimal = mark[0];
        call.decimalGiven = true;
        call.textOptions.push_back("DecimalSeparator");
    } else if (strcasecmp(name.c_str(), "LineEnd") == 0) {
        options.lineEnd = escapedText(value, "LineEnd must be \"\\n\" or \"\\r\\n\"");
        call.lineEndGiven = true;
        call.textOptions.push_back("LineEnd");
    } else if (strcasecmp(name.c_str(), "Append") == 0) {
        call.append = trueOrFalse(value, "Append must be true or false");
        if (call.append) call.textOptions.push_back("Append");
    } else if (strcasecmp(name.c_str(), "Sync") == 0) {
        call.sync = trueOrFalse(value, "Sync must be true or false");
    } else if (strcasecmp(name.c_str(), "Text") == 0) {
        if (!value.iscell()) optionError("Text must be a cell array as tarnread gives it: [] or a column of texts for each column");
        call.text = value.cell_value();
    } else if (strcasecmp(name.c_str(), "DateColumns") == 0) {
        if (!octave_values::columnsByNumberOrName(value, call.dateColumns, call.dateColumnNames))
            optionError("DateColumns must be column numbers (from 1) or names (with a Header)");
    } else if (strcasecmp(name.c_str(), "DateFormat") == 0) {
        if (!(isRowText(value) || (value.is_string() && value.isempty())))
            optionError("DateFormat must be a layout such as \"mm/dd/yyyy\"");
        std::string why;
        options.dateLayout = tarnsplit::date::DateLayout();
        if (!value.isempty() && !options.dateLayout.compile(value.string_value(), why))
            error_with_id("tarnwrite:option", "tarnwrite: DateFormat \"%s\": %s", value.string_value().c_str(),
                          why.c_str());
        call.textOptions.push_back("DateFormat");
    } else if (strcasecmp(name.c_str(), "Dates") == 0) {
        const std::string which = isRowText(value) ? value.string_value() : std::string();
        if (strcasecmp(which.c_str(), "datenum") == 0) options.dateValue = tarnsplit::date::DateValue::Datenum;
        else if (strcasecmp(which.c_str(), "posix") == 0) options.dateValue = tarnsplit::date::DateValue::Posix;
        else optionError("Dates must be \"datenum\" or \"posix\" (seconds since 1970 UTC)");
        // A workbook's dates are datenums, written as serial days.
        if (options.dateValue == tarnsplit::date::DateValue::Posix) call.textOptions.push_back("Dates");
    } else if (strcasecmp(name.c_str(), "QuoteText") == 0) {
        const std::string which = isRowText(value) ? value.string_value() : std::string();
        if (strcasecmp(which.c_str(), "minimal") == 0) options.quote = write::Quote::Minimal;
        else if (strcasecmp(which.c_str(), "all") == 0) options.quote = write::Quote::All;
        else if (strcasecmp(which.c_str(), "none") == 0) options.quote = write::Quote::None;
        else optionError("QuoteText must be \"minimal\", \"all\" or \"none\"");
        call.textOptions.push_back("QuoteText");
    } else if (strcasecmp(name.c_str(), "FileType") == 0) {
        const std::string which = isRowText(value) ? value.string_value() : std::string();
        if (strcasecmp(which.c_str(), "text") == 0) call.fileType = Call::FileType::Text;
        else if (strcasecmp(which.c_str(), "spreadsheet") == 0) call.fileType = Call::FileType::Spreadsheet;
        else optionError("FileType must be \"text\" or \"spreadsheet\"");
    } else if (strcasecmp(name.c_str(), "Sheet") == 0) {
        if (!isRowText(value)) optionError("Sheet must be a sheet's name, a text");
        call.sheet = value.string_value();
        call.sheetGiven = true;
#ifdef TARNSPLIT_WITH_SHEETS
        if (const char* problem = tarnsplit::sheet::sheetNameProblem(call.sheet))
            error_with_id("tarnwrite:option", "tarnwrite: Sheet \"%s\" names no sheet a workbook may hold: %s",
                          call.sheet.c_str(), problem);
#endif
    } else if (strcasecmp(name.c_str(), "Range") == 0) {
        // Where the cells start: a cell ("B3"), or a range whose first cell
        // that is ("B3:D9"), the cells written whatever its size.
        const std::string range = isRowText(value) ? value.string_value() : std::string();
        const std::string first = range.substr(0, range.find(':'));
        std::uint32_t row = 0, col = 0;
        tarnsplit::sheet::CellRange cells;  // a range that ends before it starts ("B2:A1") is none
        if (!tarnsplit::sheet::parseCellRef(first, row, col) ||
            (first.size() != range.size() && !tarnsplit::sheet::parseCellRange(range, cells)))
            optionError("Range must be a workbook's top-left cell such as \"B3\", or a range such as \"B3:D9\"");
        call.topLeft = first;
    } else if (strcasecmp(name.c_str(), "WriteMode") == 0) {
        std::string mode = isRowText(value) ? value.string_value() : std::string();
        for (char& c : mode) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (mode != "overwrite" && mode != "append" && mode != "replacefile" && mode != "inplace" &&
            mode != "overwritesheet")
            optionError("WriteMode must be \"overwrite\" or \"append\" for a text file; \"replacefile\", "
                        "\"inplace\", \"overwritesheet\" or \"append\" for a workbook");
        call.writeMode = mode;
    } else {
        error_with_id("tarnwrite:option", "tarnwrite: unknown option '%s' (%s)", name.c_str(), kOptionNames);
    }
}

bool endsWith(const std::string& file, const char* extension) {
    const std::size_t n = std::strlen(extension);
    return file.size() >= n && strcasecmp(file.c_str() + file.size() - n, extension) == 0;
}

// A workbook by FileType, or by a name ending .xlsx or .xlsm. The forms
// this writer does not make (.xls, .xlsb, .ods, the templates) are refused
// by name, FileType or not: a workbook under such a name would open as
// none.
bool writesWorkbook(const Call& call) {
    static const char* const kOtherForms[] = {".xls", ".xlsb", ".ods", ".xltx", ".xltm"};
    const bool byName = endsWith(call.file, ".xlsx") || endsWith(call.file, ".xlsm");
    if (call.fileType == Call::FileType::Text) return false;
    for (const char* extension : kOtherForms)
        if (endsWith(call.file, extension))
            error_with_id("tarnwrite:spreadsheet",
                          "tarnwrite: %s: workbooks are written as .xlsx or .xlsm only (or as text with FileType "
                          "\"text\")",
                          call.file.c_str());
    return byName || call.fileType == Call::FileType::Spreadsheet;
}

// A workbook's call: none of a text file's options, nor a text file's
// WriteMode.
void workbookCall(const Call& call) {
#ifndef TARNSPLIT_WITH_SHEETS
    error_with_id("tarnwrite:spreadsheet", "tarnwrite: this build writes no workbooks (it was built without zlib): %s",
                  call.file.c_str());
#endif
    if (!call.textOptions.empty())
        error_with_id("tarnwrite:option", "tarnwrite: %s describes a text file; the workbook %s takes none",
                      call.textOptions.front().c_str(), call.file.c_str());
    if (call.writeMode == "overwrite")
        error_with_id("tarnwrite:option",
                      "tarnwrite: WriteMode \"overwrite\" is a text file's; a workbook takes \"inplace\", "
                      "\"overwritesheet\", \"append\" or \"replacefile\"");
}

Call callOf(const octave_value_list& args) {
    if (args.length() < 2) print_usage("tarnwrite");
    Call call;
    if (!octave_values::fileName(args(0), call.file)) optionError("FILE must be a file name, a text of one row");
    for (octave_idx_type k = 2; k < args.length(); k += 2) {
        if (!isRowText(args(k)))
            error_with_id("tarnwrite:option", "tarnwrite: argument %d must be an option name (%s)",
                          static_cast<int>(k + 1), kOptionNames);
        if (k + 1 >= args.length()) print_usage("tarnwrite");
        setOption(call, args(k).string_value(), args(k + 1));
    }
    call.workbook = writesWorkbook(call);
    if (call.workbook) {
        workbookCall(call);
        return call;
    }
    if (!call.topLeft.empty() || call.sheetGiven)
        error_with_id("tarnwrite:option", "tarnwrite: Sheet and Range place a workbook's cells; %s is written as text",
                      call.file.c_str());
    if (call.writeMode == "append") {
        call.append = true;
    } else if (!call.writeMode.empty() && call.writeMode != "overwrite" && call.writeMode != "replacefile") {
        error_with_id("tarnwrite:option", "tarnwrite: WriteMode \"%s\" is a workbook's; %s is written as text",
                      call.writeMode.c_str(), call.file.c_str());
    }
    // A decimal comma takes the semicolon, as spreadsheets in such locales do.
    if (!call.delimiterGiven && call.options.number.decimal == ',') call.options.delimiter = ';';
    if (const char* problem = write::optionsProblem(call.options)) optionError(problem);
    return call;
}

// Rows appended to a file are written as its own records are, in what the
// caller did not give: its delimiter, decimal mark and line end. A file
// that does not exist yet, or cannot be read, keeps the options.
void appendStyle(Call& call) {
    FileSource file;
    if (!file.open(call.file)) return;
    write::StyleGiven given;
    given.delimiter = call.delimiterGiven;
    given.decimal = call.decimalGiven;
    given.lineEnd = call.lineEndGiven;
    if (const char* why = write::takeFileStyle(file, given, call.options))
        error_with_id("tarnwrite:append", "tarnwrite: cannot append to %s as its rows are written: %s",
                      call.file.c_str(), why);
}

// The date columns, by number or by the Header's names, checked against
// the matrix: each of its values a date the layout writes (of years 0 to
// 9999; 1969 to 2068 with "yy") or NaN.
// The date columns (from 0), by number or by the Header's names, each one
// of the matrix's, whose values must be doubles.
std::vector<std::uint64_t> dateColumnNumbers(const Call& call, const write::Matrix& matrix) {
    std::vector<std::uint64_t> columns = call.dateColumns;
    for (const std::string& name : call.dateColumnNames) {
        std::size_t c = 0;
        while (c < call.header.size() && call.header[c] != name) ++c;
        if (c == call.header.size())
            error_with_id("tarnwrite:option", "tarnwrite: DateColumns names '%s', which the Header does not",
                          name.c_str());
        columns.push_back(c);
    }
    if (columns.empty()) return columns;
    for (std::uint64_t c : columns)
        if (c >= matrix.cols)
            error_with_id("tarnwrite:option", "tarnwrite: DateColumns names column %llu of %llu",
                          static_cast<unsigned long long>(c + 1), static_cast<unsigned long long>(matrix.cols));
    if (matrix.type == write::ElementType::ComplexDouble || matrix.type == write::ElementType::ComplexSingle)
        optionError("DateColumns need M of real doubles (datenums or POSIX seconds): M is complex");
    if (matrix.type != write::ElementType::Double)
        optionError("DateColumns need M of doubles (datenums or POSIX seconds)");
    return columns;
}

void dateColumnsOf(const Call& call, const write::Matrix& matrix, write::WriteOptions& options) {
    const std::vector<std::uint64_t> columns = dateColumnNumbers(call, matrix);
    if (columns.empty()) return;
    std::uint64_t row = 0, col = 0;
    if (!write::dateStyles(matrix, columns, options.dateValue, options.dateLayout, options.dates, row, col))
        error_with_id("tarnwrite:date", "tarnwrite: M(%llu, %llu), in a date column, is no date of years %d to %d%s",
                      static_cast<unsigned long long>(row + 1), static_cast<unsigned long long>(col + 1),
                      options.dateLayout.firstYear(), options.dateLayout.lastYear(),
                      options.dateLayout.has(tarnsplit::date::DateLayout::kYear2) ? " (those \"yy\" writes)" : "");
}

// Runs write(matrix) on a view of M's own elements (no copy: an Octave
// array's data, held by the array while write runs).
template <typename Write>
void withMatrix(const octave_value& m, Write write) {
    const bool usable = (m.isnumeric() || m.islogical()) && !m.issparse() && m.ndims() == 2;
    if (!usable)
        error_with_id("tarnwrite:matrix",
                      "tarnwrite: M must be a numeric (real or complex) or logical 2-D matrix, or a cell array%s",
                      m.issparse() ? " (M is sparse: write full (M))" : "");
    write::Matrix matrix;
    matrix.rows = static_cast<std::uint64_t>(m.rows());
    matrix.cols = static_cast<std::uint64_t>(m.columns());
    auto run = [&](const auto& array, write::ElementType type) {
        matrix.data = array.data();
        matrix.type = type;
        write(matrix);
    };
    if (m.iscomplex() && m.is_double_type()) run(m.complex_array_value(), write::ElementType::ComplexDouble);
    else if (m.iscomplex() && m.is_single_type())
        run(m.float_complex_array_value(), write::ElementType::ComplexSingle);
    else if (m.is_double_type()) run(m.array_value(), write::ElementType::Double);
    else if (m.is_single_type()) run(m.float_array_value(), write::ElementType::Single);
    else if (m.islogical()) run(m.bool_array_value(), write::ElementType::Logical);
    else if (m.is_int8_type()) run(m.int8_array_value(), write::ElementType::Int8);
    else if (m.is_uint8_type()) run(m.uint8_array_value(), write::ElementType::UInt8);
    else if (m.is_int16_type()) run(m.int16_array_value(), write::ElementType::Int16);
    else if (m.is_uint16_type()) run(m.uint16_array_value(), write::ElementType::UInt16);
    else if (m.is_int32_type()) run(m.int32_array_value(), write::ElementType::Int32);
    else if (m.is_uint32_type()) run(m.uint32_array_value(), write::ElementType::UInt32);
    else if (m.is_int64_type()) run(m.int64_array_value(), write::ElementType::Int64);
    else if (m.is_uint64_type()) run(m.uint64_array_value(), write::ElementType::UInt64);
    else error_with_id("tarnwrite:matrix", "tarnwrite: M must be a numeric (real or complex) or logical 2-D matrix");
}

// An infinite imaginary part has no text that reads back (number_text.h).
[[noreturn]] void infiniteImaginary(const char* where, long row, long col) {
    error_with_id("tarnwrite:complex",
                  "tarnwrite: %s(%ld, %ld) is complex with an infinite imaginary part, which no text reads back as",
                  where, row, col);
}

// Texts in elements' places, and the text they are made of.
struct TextsOf {
    write::TextColumns columns;
    std::deque<std::string> made;  // texts made here (stable: a deque does not move them)

    const write::TextColumns* of() const { return columns.empty() ? nullptr : &columns; }
    write::Text add(std::string text, bool number = false) {
        made.push_back(std::move(text));
        return write::Text{made.back().data(), made.back().size(), number};
    }
};

// A cell array as a matrix of doubles and the texts in its elements'
// places: a real double or logical scalar is the element; a text, an
// empty value, or a number of another type (written exactly, as its own
// type's text) stands in its place.
//
// For a workbook (booleans given), whose cells hold numbers and booleans
// themselves: a single or an integer is the element (a sheet's number is a
// double), a logical the element marked as a boolean; a complex number is
// refused; an empty value is no cell, or with a MissingText an empty text
// (NaN would be the MissingText).
NDArray cellTable(const Cell& cells, const Call& call, TextsOf& texts,
                  std::vector<std::vector<bool>>* booleans = nullptr) {
    const write::WriteOptions& options = call.options;
    const octave_idx_type rows = cells.rows(), cols = cells.columns();
    NDArray values(dim_vector(rows, cols), octave_NaN);
    double* const value = values.fortran_vec();
    texts.columns.assign(static_cast<std::size_t>(cols), std::vector<write::Text>());
    for (octave_idx_type c = 0; c < cols; ++c) {
        std::vector<write::Text>& column = texts.columns[static_cast<std::size_t>(c)];
        for (octave_idx_type r = 0; r < rows; ++r) {
            const octave_value& cell = cells(r, c);
            write::Text text;
            char number[write::kLongestComplex + write::kRoom];
            if (booleans && cell.isempty()) {
                if (call.missingGiven) text = texts.add(std::string());
            } else if (booleans && cell.numel() == 1 && cell.isreal() && (cell.isnumeric() || cell.islogical())) {
                value[c * rows + r] = cell.double_value();
                if (cell.islogical()) {
                    if (booleans->empty()) booleans->resize(static_cast<std::size_t>(cols));
                    std::vector<bool>& marks = (*booleans)[static_cast<std::size_t>(c)];
                    if (marks.empty()) marks.resize(static_cast<std::size_t>(rows));
                    marks[static_cast<std::size_t>(r)] = true;
                }
            } else if (booleans && cell.numel() == 1 && cell.iscomplex()) {
                error_with_id("tarnwrite:complex", "tarnwrite: cell (%ld, %ld) is complex, which no workbook's cell holds",
                              static_cast<long>(r + 1), static_cast<long>(c + 1));
            } else if (cell.isempty()) {
                text = texts.add(std::string());
            } else if (isRowText(cell)) {
                text = texts.add(cell.string_value());
            } else if (cell.numel() == 1 && (cell.is_double_type() || cell.islogical()) && cell.isreal()) {
                value[c * rows + r] = cell.double_value();
            } else if (cell.numel() == 1 && cell.is_single_type() && cell.isreal()) {
                text = texts.add(std::string(number, write::writeSingle(number, cell.float_value(), options.number)),
                                 true);
            } else if (cell.numel() == 1 && cell.isinteger()) {
                char* const end = cell.is_uint64_type() ? write::writeInteger(number, cell.uint64_scalar_value().value())
                                                        : write::writeInteger(number, cell.int64_scalar_value().value());
                text = texts.add(std::string(number, end), true);
            } else if (cell.numel() == 1 && cell.iscomplex() && (cell.is_double_type() || cell.is_single_type())) {
                // Its "a+bi" in its place; NaN in either part is missing, as isnan says.
                const Complex z = cell.complex_value();
                if (std::isinf(z.imag())) infiniteImaginary("cell ", static_cast<long>(r + 1), static_cast<long>(c + 1));
                if (!std::isnan(z.real()) && !std::isnan(z.imag())) {
                    char* const end =
                        cell.is_single_type()
                            ? write::writeComplex(number, cell.float_complex_value().real(),
                                                  cell.float_complex_value().imag(), options.number)
                            : write::writeComplex(number, z.real(), z.imag(), options.number);
                    text = texts.add(std::string(number, end), true);
                }
            } else {
                const dim_vector size = cell.dims();
                error_with_id("tarnwrite:matrix",
                              "tarnwrite: cell (%ld, %ld) holds a %s %s: a cell must hold a number (real or "
                              "complex), a logical, a text or nothing",
                              static_cast<long>(r + 1), static_cast<long>(c + 1), size.str().c_str(),
                              cell.class_name().c_str());
            }
            if (text.data) {
                if (column.empty()) column.resize(static_cast<std::size_t>(rows));
                column[static_cast<std::size_t>(r)] = text;
            }
        }
    }
    return values;
}

// tarnread's texts written back where they are the element's own: where
// the element is NaN (a text, or an empty field), or where the text reads
// as the element itself ("02134", "1.50": written as they were, not as
// 2134 and 1.5); elsewhere, the element as it now is.
void givenTexts(const Cell& text, const octave_value& m, const write::WriteOptions& options, TextsOf& texts) {
    const octave_idx_type rows = m.rows(), cols = m.columns();
    if (text.numel() != cols)
        error_with_id("tarnwrite:option", "tarnwrite: Text has %ld entries for %ld columns",
                      static_cast<long>(text.numel()), static_cast<long>(cols));
    const NDArray values = m.array_value();
    texts.columns.assign(static_cast<std::size_t>(cols), std::vector<write::Text>());
    for (octave_idx_type c = 0; c < cols; ++c) {
        if (text(c).isempty()) continue;
        if (!text(c).iscell() || text(c).numel() != rows)
            error_with_id("tarnwrite:option", "tarnwrite: Text's entry %ld must be [] or %ld texts, one for each row",
                          static_cast<long>(c + 1), static_cast<long>(rows));
        const Cell column = text(c).cell_value();
        std::vector<write::Text>& out = texts.columns[static_cast<std::size_t>(c)];
        out.resize(static_cast<std::size_t>(rows));
        for (octave_idx_type r = 0; r < rows; ++r) {
            if (!isRowText(column(r)))
                error_with_id("tarnwrite:option", "tarnwrite: Text's entry %ld holds no text in row %ld",
                              static_cast<long>(c + 1), static_cast<long>(r + 1));
            const std::string written = column(r).string_value();
            const double element = values(r, c);
            double read = 0;
            const bool same = std::isnan(element) ||
                              (write::readAs(written.data(), written.size(), options.number.decimal, read) ==
                                   tarnsplit::table::FieldKind::Number &&
                               read == element && std::signbit(read) == std::signbit(element));
            if (same) out[static_cast<std::size_t>(r)] = texts.add(written, !std::isnan(element));
        }
    }
}

void headerFits(const Call& call, const write::Matrix& matrix) {
    if (call.headerGiven && call.header.size() != matrix.cols)
        error_with_id("tarnwrite:option", "tarnwrite: Header has %llu names for %llu columns",
                      static_cast<unsigned long long>(call.header.size()), static_cast<unsigned long long>(matrix.cols));
}

// Octave's integers are their machine integers, one member each: the
// writer reads them as such.
static_assert(sizeof(octave_int8) == 1 && sizeof(octave_int16) == 2 && sizeof(octave_int32) == 4 &&
              sizeof(octave_int64) == 8 && sizeof(octave_uint64) == 8 && sizeof(bool) == 1,
              "Octave's integer and logical elements are not laid out as the writer reads them");

[[noreturn]] void failed(const FileTarget& target, const std::string& file) {
    const char* reason = std::strerror(target.error());
    switch (target.failure()) {
        case FileTarget::Failure::Folder:
            error_with_id("tarnwrite:folder", "tarnwrite: %s is a folder, not a file", file.c_str());
        case FileTarget::Failure::Write:
            error_with_id("tarnwrite:write", "tarnwrite: cannot write %s: %s", file.c_str(), reason);
        default:
            error_with_id("tarnwrite:open", "tarnwrite: cannot open %s: %s", file.c_str(), reason);
    }
}

// A write that a pipe's reader never took ends at Ctrl-C: the interrupt's,
// not the write's, failure.
[[noreturn]] void failedOrInterrupted(FileTarget& target, const std::string& file, OctaveInterrupt& interrupt) {
    if (interrupt.requested()) {
        target.abandon();
        interrupt.raise();
    }
    failed(target, file);
}

#ifdef TARNSPLIT_WITH_SHEETS
// M (as `m`: a cell array made a matrix, its texts and booleans aside) as
// a new workbook of one sheet, through a FileTarget as a text file is.
void workbookOf(const Call& call, const octave_value& given, const octave_value& m, TextsOf& texts,
                std::vector<std::vector<bool>> booleans) {
    namespace sheet = tarnsplit::sheet;
    if (m.iscomplex())
        error_with_id("tarnwrite:complex", "tarnwrite: M is complex, which no workbook's cell holds");
    withMatrix(m, [&](write::Matrix matrix) {
        if (!call.text.isempty()) {
            givenTexts(call.text, given, call.options, texts);
            // A text that reads as its element ("02134") gives way to the
            // element: a sheet's number cell is the number itself. An empty
            // text (an empty field's) is no cell, as NaN is.
            for (std::vector<write::Text>& column : texts.columns)
                for (write::Text& text : column)
                    if (text.number || text.size == 0) text = write::Text();
        }
        matrix.texts = texts.of();
        headerFits(call, matrix);
        sheet::WorkbookOptions options;
        options.sheetName = call.sheet;
        if (!call.topLeft.empty()) options.topLeft = call.topLeft;
        if (call.headerGiven) options.header = call.header;
        options.booleans = std::move(booleans);
        options.missingAsText = call.missingGiven;
        options.missing = call.options.missing;
        options.macroEnabled = endsWith(call.file, ".xlsm");
        const std::vector<std::uint64_t> dates = dateColumnNumbers(call, matrix);
        if (!dates.empty()) options.dateColumns.assign(static_cast<std::size_t>(matrix.cols), false);
        for (std::uint64_t c : dates) options.dateColumns[static_cast<std::size_t>(c)] = true;

        // An existing workbook is written into (but with "replacefile"):
        // read from while the new one is written beside it, which then
        // takes its place as a new one's does.
        FileSource existing;
        const bool into = call.writeMode != "replacefile" && platform::pathExists(call.file);
        if (into && !existing.open(call.file))
            error_with_id("tarnwrite:open", "tarnwrite: cannot read %s to write into it: %s", call.file.c_str(),
                          std::strerror(existing.error()));
        sheet::UpdateOptions update;
        update.sheetGiven = call.sheetGiven;
        update.mode = call.writeMode == "overwritesheet" ? sheet::UpdateMode::OverwriteSheet
                      : call.writeMode == "append"       ? sheet::UpdateMode::Append
                                                         : sheet::UpdateMode::InPlace;

        FileTarget target;  // its destructor undoes what was written, whatever ends the call
        if (!target.open(call.file, false)) failed(target, call.file);
        OctaveInterrupt interrupt("tarnwrite");
        target.interruptWith(&interrupt);
        target.sync(call.sync);
        constexpr std::uint64_t kNowhere = ~std::uint64_t{0};
        sheet::WritePlace where{kNowhere, kNowhere, false};
        sheet::Status read = sheet::Status::Ok;
        const sheet::WriteStatus status =
            into ? sheet::updateWorkbook(existing, matrix, options, update, target, &interrupt, &where, &read)
                 : sheet::writeWorkbook(matrix, options, target, &interrupt, &where);
        const char* why = sheet::writeStatusText(status);
        const auto rows = static_cast<unsigned long long>(matrix.rows), cols = static_cast<unsigned long long>(matrix.cols);
        switch (status) {
            case sheet::WriteStatus::Ok: break;
            case sheet::WriteStatus::Interrupted: target.abandon(); interrupt.raise();
            case sheet::WriteStatus::OutOfMemory: throw std::bad_alloc();
            case sheet::WriteStatus::WriteError: failedOrInterrupted(target, call.file, interrupt);
            case sheet::WriteStatus::TooManyRows:
            case sheet::WriteStatus::TooManyColumns:
                error_with_id("tarnwrite:spreadsheet", "tarnwrite: M is %llu by %llu%s from %s: %s", rows, cols,
                              call.headerGiven ? " under its Header" : "", options.topLeft.c_str(), why);
            case sheet::WriteStatus::TextTooLong:
            case sheet::WriteStatus::TextNotUtf8:
                if (where.header)
                    error_with_id("tarnwrite:spreadsheet", "tarnwrite: Header's name %llu is %s",
                                  static_cast<unsigned long long>(where.col + 1), why);
                if (where.row == kNowhere)
                    error_with_id("tarnwrite:spreadsheet", "tarnwrite: MissingText is %s", why);
                error_with_id("tarnwrite:spreadsheet", "tarnwrite: the text of (%llu, %llu) is %s",
                              static_cast<unsigned long long>(where.row + 1),
                              static_cast<unsigned long long>(where.col + 1), why);
            case sheet::WriteStatus::Encrypted:
                error_with_id("tarnwrite:encrypted",
                              "tarnwrite: %s is encrypted (protected by a password), and is not written into",
                              call.file.c_str());
            case sheet::WriteStatus::ReadError:
                error_with_id("tarnwrite:read", "tarnwrite: cannot read %s to write into it: %s", call.file.c_str(),
                              std::strerror(errno));
            case sheet::WriteStatus::NotWorkbook:
                if (read == sheet::Status::SharedFormula)
                    error_with_id("tarnwrite:spreadsheet",
                                  "tarnwrite: %s: the cells written would replace the first cell of a shared formula "
                                  "that cells outside them use (a formula filled down or across); write elsewhere, "
                                  "or give WriteMode \"overwritesheet\" or \"replacefile\"",
                                  call.file.c_str());
                if (read == sheet::Status::Prefixed)
                    error_with_id("tarnwrite:spreadsheet",
                                  "tarnwrite: %s: the sheet's XML names carry a prefix (x:sheetData), which is not "
                                  "written into; write another sheet, or give WriteMode \"replacefile\"",
                                  call.file.c_str());
                error_with_id("tarnwrite:spreadsheet",
                              "tarnwrite: %s is not a workbook that can be written into (%s): only .xlsx and .xlsm "
                              "workbooks are; give WriteMode \"replacefile\" to replace it",
                              call.file.c_str(), sheet::statusText(read));
            case sheet::WriteStatus::NotWorksheet:
                if (!call.sheetGiven)
                    error_with_id("tarnwrite:spreadsheet",
                                  "tarnwrite: %s: the first sheet is a chart sheet, which holds no cells; name a "
                                  "sheet with Sheet",
                                  call.file.c_str());
                error_with_id("tarnwrite:spreadsheet", "tarnwrite: %s: sheet \"%s\" is a chart sheet, which holds no cells",
                              call.file.c_str(), call.sheet.c_str());
            default:
                error_with_id("tarnwrite:spreadsheet", "tarnwrite: cannot write %s: %s", call.file.c_str(), why);
        }
        if (!target.commit()) failed(target, call.file);
    });
}
#endif

}  // namespace

// The module is compiled with hidden visibility; Octave finds the entry by
// its name, so the entry alone is made visible (and tarnwrite.map keeps
// only G__tarnwrite__, the installer, in the dynamic symbol table).
#pragma GCC visibility push(default)
DEFUN_DLD(__tarnwrite__, args, ,
          "-*- texinfo -*-\n@deftypefn {} {} __tarnwrite__ (@var{file}, @var{M}, @var{name}, @var{value}, @dots{})\n"
          "Undocumented internal function of tarnwrite.\n@end deftypefn")
{
    Call call = callOf(args);
    if (call.append && !call.workbook) appendStyle(call);
    TextsOf texts;
    std::vector<std::vector<bool>> booleans;  // a workbook's logicals among a cell array's numbers
    octave_value m = args(1);
    if (m.iscell()) {
        if (m.ndims() != 2) error_with_id("tarnwrite:matrix", "tarnwrite: a cell array M must be 2-D");
        if (!call.text.isempty()) optionError("Text goes with a numeric M: a cell array holds its texts itself");
        m = octave_value(cellTable(m.cell_value(), call, texts, call.workbook ? &booleans : nullptr));
    }
#ifdef TARNSPLIT_WITH_SHEETS
    if (call.workbook) {
        workbookOf(call, args(1), m, texts, std::move(booleans));
        return octave_value_list();
    }
#endif
    withMatrix(m, [&](write::Matrix matrix) {
        if (!call.text.isempty() && args(1).iscomplex())
            optionError("Text goes with a real M, as tarnread gives them: M is complex");
        if (!call.text.isempty()) givenTexts(call.text, args(1), call.options, texts);
        matrix.texts = texts.of();
        headerFits(call, matrix);
        write::WriteOptions options = call.options;
        dateColumnsOf(call, matrix, options);
        std::uint64_t badRow = 0, badCol = 0;
        if (!write::complexWritable(matrix, badRow, badCol))
            infiniteImaginary("M", static_cast<long>(badRow + 1), static_cast<long>(badCol + 1));
        FileTarget target;  // its destructor undoes what was written, whatever ends the call
        if (!target.open(call.file, call.append)) failed(target, call.file);
        OctaveInterrupt interrupt("tarnwrite");
        target.interruptWith(&interrupt);
        target.sync(call.sync);
        std::string start;
        if (call.append && target.lastLineOpen()) start = call.options.lineEnd;
        const bool fileStarts = !call.append || target.empty();
        if (fileStarts) start += write::fileStart(call.headerGiven ? &call.header : nullptr, matrix.cols, call.options);
        if (!target.write(start.data(), start.size())) failedOrInterrupted(target, call.file, interrupt);

        options.firstRowStartsFile = fileStarts && !call.headerGiven;
        const write::Status status = write::writeTable(matrix, options, target,
                                                       tarnsplit::parallel::kThreadsFromEnvironment, &interrupt);
        switch (status) {
            case write::Status::Ok: break;
            case write::Status::Interrupted: target.abandon(); interrupt.raise();
            case write::Status::OutOfMemory: throw std::bad_alloc();
            case write::Status::WriteError: failedOrInterrupted(target, call.file, interrupt);
        }
        if (!target.commit()) failed(target, call.file);
    });
    return octave_value_list();
}
#pragma GCC visibility pop
