// __tarnread__ (textwanted, file, name, value, ...): tarnread itself, under tarnread.m,
// which holds its help and tests. Checks the call and its options, reads the
// file by the table rule (parse/table.h), two passes, on up to
// TARNSPLIT_THREADS threads, and returns the matrix and the header's names.
//
// The file is read with pread into windows, never mapped: a file that
// another program shortens while it is read gives short reads, not SIGBUS.
// Ctrl-C is honoured between windows: the threads stop and are joined, then
// Octave's own interrupt ends the call.
#include "code_page_decoder.h"
#include "decoded_source.h"
#include "detect.h"
#include "field_number.h"
#include "file_source.h"
#include "octave_interrupt.h"
#include "result_matrix.h"
#include "serial_day.h"
#ifdef TARNSPLIT_WITH_SHEETS
#include "sheet_source.h"
#endif
#include "table.h"
#include "table_field.h"
#include "tarnread_options.h"
#include "text_output.h"
#include "threads.h"

#include <octave/oct.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <strings.h>

namespace {

[[noreturn]] void changed(const std::string& file) {
    error_with_id("tarnread:changed", "tarnread: %s changed while it was read; read it again", file.c_str());
}

// Whether the file's size or time of writing is no longer as status says.
bool changedSince(const FileSource& source, const platform::FileStamp& status) {
    return source.stamp().differsFrom(status);
}

// The file decoded into decoded as reading says, or the call ended with why
// not.
void decodeFile(FileSource& fileSource, const decoding::Reading& reading, const decoding::Encoding* named,
                DecodedSource& decoded, const platform::FileStamp& status, const std::string& file,
                OctaveInterrupt& interrupt) {
    const char* name = named != nullptr && named->form == decoding::Form::CodePage ? named->name
                                                                                    : decoding::formName(reading.form);
    const std::unique_ptr<decoding::TextDecoder> decoder = decoding::decoderFor(reading.form, named);
    if (!decoder)
        error_with_id("tarnread:encoding", "tarnread: this system cannot decode %s, the Encoding of %s", name,
                      file.c_str());
    DecodedSource::Failure failure;
    if (!decoded.decode(fileSource, reading.mark, *decoder, failure, [&] { return interrupt.requested(); })) {
        using Kind = DecodedSource::Failure::Kind;
        if (failure.kind == Kind::Interrupted) interrupt.raise();
        if (failure.kind == Kind::Read)
            error_with_id("tarnread:read", "tarnread: cannot read %s: %s", file.c_str(), std::strerror(failure.error));
        error_with_id("tarnread:encoding", "tarnread: %s is not %s: byte %llu (line %llu) starts no whole character of it",
                      file.c_str(), name, static_cast<unsigned long long>(failure.offset),
                      static_cast<unsigned long long>(failure.line));
    }
    // Changed while it was decoded: the text may mix the two.
    if (changedSince(fileSource, status)) changed(file);
}

// What a rule given as "error" found first.
[[noreturn]] void refused(const tarnsplit::table::Scan& scan, const std::string& file) {
    using tarnsplit::table::Refusal;
    const char* what = scan.refused == Refusal::ConsecutiveDelimiters ? "has consecutive delimiters"
                       : scan.refused == Refusal::LeadingDelimiter    ? "has a delimiter before its first field"
                       : scan.refused == Refusal::TrailingDelimiter   ? "has a delimiter after its last field"
                                                                      : "is empty";
    const char* rule = scan.refused == Refusal::ConsecutiveDelimiters ? "ConsecutiveDelimitersRule"
                       : scan.refused == Refusal::LeadingDelimiter    ? "LeadingDelimitersRule"
                       : scan.refused == Refusal::TrailingDelimiter   ? "TrailingDelimitersRule"
                                                                      : "EmptyLineRule";
    error_with_id("tarnread:rule", "tarnread: %s: line %llu %s (%s is \"error\")", file.c_str(),
                  static_cast<unsigned long long>(scan.refusedLine), what, rule);
}

[[noreturn]] void failed(tarnsplit::table::Status status, int error, const std::string& file,
                         OctaveInterrupt& interrupt) {
    switch (status) {
        case tarnsplit::table::Status::Interrupted: interrupt.raise();
        case tarnsplit::table::Status::Changed: changed(file);
        case tarnsplit::table::Status::OutOfMemory: throw std::bad_alloc();
        case tarnsplit::table::Status::Misaligned:
            error_with_id("tarnread:columns", "tarnread: a line of %s has a field across one of the ColumnStarts",
                          file.c_str());
        default:
            error_with_id("tarnread:read", "tarnread: cannot read %s: %s", file.c_str(), std::strerror(error));
    }
}

// M as the OutputType asks: Octave's own conversion of each double (an
// integer type rounds to the nearest, saturates, takes NaN as 0), but for
// the integers the read kept exactly, which a double may have rounded.
octave_value typed(const octave_value& values, const std::string& type,
                   const tarnsplit::table::NumberDetails& details) {
    using tarnsplit::number::ExactInteger;
    if (!details.imaginary.empty()) {
        // Complex fields: M complex, every other element's imaginary part 0.
        ComplexNDArray complex(values.array_value());
        Complex* const data = complex.fortran_vec();
        for (const tarnsplit::table::NumberDetails::Imaginary& part : details.imaginary)
            data[part.element] = Complex(data[part.element].real(), part.value);
        if (type == "single") return octave_value(FloatComplexNDArray(complex));
        if (type != "double")
            error_with_id("tarnread:complex", "tarnread: the file holds complex numbers, which OutputType %s cannot hold",
                          type.c_str());
        return octave_value(complex);
    }
    if (type == "double") return values;
    if (type == "single") return values.as_single();
    if (type == "int64" || type == "uint64") {
        auto patched = [&](auto array, auto convert) {
            auto* const data = array.fortran_vec();
            for (const tarnsplit::table::NumberDetails::Integer& n : details.integers)
                data[n.element] = convert(ExactInteger{n.magnitude, n.negative});
            return octave_value(array);
        };
        if (type == "int64")
            return patched(values.as_int64().int64_array_value(), [](const ExactInteger& n) {
                return octave_int64(tarnsplit::number::toInt64(n));
            });
        return patched(values.as_uint64().uint64_array_value(), [](const ExactInteger& n) {
            return octave_uint64(tarnsplit::number::toUInt64(n));
        });
    }
    if (type == "int8") return values.as_int8();
    if (type == "int16") return values.as_int16();
    if (type == "int32") return values.as_int32();
    if (type == "uint8") return values.as_uint8();
    if (type == "uint16") return values.as_uint16();
    return values.as_uint32();
}

// Whether file is read as a workbook: as FileType says, else by its name.
bool readsWorkbook(const tarnread::CallOptions& call, const std::string& file) {
    using FileType = tarnread::CallOptions::FileType;
    if (call.fileType != FileType::ByName) return call.fileType == FileType::Spreadsheet;
    static const char* const kExtensions[] = {".xlsx", ".xlsm", ".xltx", ".xltm", ".xlsb", ".xls", ".ods"};
    for (const char* e : kExtensions) {
        const std::size_t n = std::strlen(e);
        if (file.size() > n && strcasecmp(file.c_str() + file.size() - n, e) == 0) return true;
    }
    return false;
}

#ifdef TARNSPLIT_WITH_SHEETS
// Which elements of the matrix were a sheet's boolean cells (read as 1 and
// 0), a sparse logical matrix of its size: found by the line each row
// starts on, a pass more over the text, made only where the sheet has any.
octave_value booleanCells(tarnsplit::table::Source& source, const tarnsplit::table::Options& options,
                          const tarnsplit::table::ColumnMap& map, const std::vector<tarnsplit::sheet::TextPlace>& places,
                          octave_idx_type rows, OctaveInterrupt& interrupt, const std::string& file) {
    const octave_idx_type cols = static_cast<octave_idx_type>(map.cols);
    if (places.empty()) return octave_value(SparseBoolMatrix(rows, cols));
    std::vector<std::uint64_t> lines;  // from 1, of the text's lines
    int error = 0;
    const tarnsplit::table::Status got = tarnsplit::table::rowLines(source, options, lines, &interrupt, error);
    if (got != tarnsplit::table::Status::Ok) failed(got, error, file, interrupt);
    Array<octave_idx_type> r(dim_vector(static_cast<octave_idx_type>(places.size()), 1));
    Array<octave_idx_type> c(r.dims());
    octave_idx_type n = 0;
    for (const tarnsplit::sheet::TextPlace& place : places) {
        const auto at = std::lower_bound(lines.begin(), lines.end(), std::uint64_t{place.line} + 1);
        // In a header line, or a column not read: no element.
        if (at == lines.end() || *at != std::uint64_t{place.line} + 1 || place.field >= map.target.size() ||
            map.target[place.field] == tarnsplit::table::ColumnMap::kNotRead)
            continue;
        r(n) = static_cast<octave_idx_type>(at - lines.begin());
        c(n) = static_cast<octave_idx_type>(map.target[place.field]);
        ++n;
    }
    r.resize(dim_vector(n, 1));
    c.resize(dim_vector(n, 1));
    return octave_value(SparseBoolMatrix(Sparse<bool>(Array<bool>(dim_vector(n, 1), true), octave::idx_vector(r),
                                                      octave::idx_vector(c), rows, cols, false)));
}

// A workbook's cells are read as the table rule's plainest text: the
// options that describe a text file's dialect are none of a workbook's.
void workbookOptions(tarnread::CallOptions& call, const std::string& file) {
    const char* given = call.given.delimiter     ? "Delimiter"
                        : call.given.decimal     ? "DecimalSeparator"
                        : call.given.comment     ? "CommentStyle"
                        : call.given.fixedStarts ? "ColumnStarts"
                        : call.encoding          ? "Encoding"
                        : call.table.thousands   ? "ThousandsSeparator"
                        : call.dateColumnsGiven  ? "DateColumns"
                        : !call.table.dateFormat.empty() ? "DateFormat"
                                                 : nullptr;
    if (given != nullptr)
        error_with_id("tarnread:option", "tarnread: %s describes text files; %s is read as a workbook", given,
                      file.c_str());
    tarnsplit::table::Options& o = call.table;
    o.delimiter = ',';
    o.moreDelimiters.clear();
    o.decimal = '.';
    o.comment.clear();
    o.quotesAlwaysText = true;
    // An error cell's value is missing, whatever MissingValues says.
    if (std::find(o.missing.begin(), o.missing.end(), tarnsplit::sheet::kErrorText) == o.missing.end())
        o.missing.push_back(tarnsplit::sheet::kErrorText);
    o.quotedText = false;
    call.given.delimiter = call.given.decimal = call.given.thousands = call.given.comment = true;
    call.sheet = true;
}
#endif

}  // namespace

// The module is compiled with hidden visibility; Octave finds the entry by
// its name, so the entry alone is made visible (and tarnread.map keeps only
// G__tarnread__, the installer, in the dynamic symbol table).
#pragma GCC visibility push(default)
DEFUN_DLD(__tarnread__, args, nargout,
          "-*- texinfo -*-\n@deftypefn {} {[@var{M}, @var{names}, @var{text}, @var{options}, @var{lines}] =} __tarnread__ "
          "(@var{textwanted}, @var{file}, @var{name}, @var{value}, @dots{})\nUndocumented internal function of tarnread.\n@end deftypefn")
{
    std::string file;
    // The first argument: whether the caller wants the texts (tarnread.m
    // asks isargout), then tarnread's own.
    if (args.length() < 1) print_usage();
    if (args(0).is_string()) {
        // ("sheetnames", file): a workbook's sheets' names, in its order.
        if (args(0).string_value() != "sheetnames" || args.length() != 2 ||
            !octave_values::fileName(args(1), file))
            print_usage();
#ifdef TARNSPLIT_WITH_SHEETS
        FileSource fileSource;
        if (!fileSource.open(file))
            error_with_id("tarnread:open", "sheetnames: cannot open %s: %s", file.c_str(), std::strerror(fileSource.error()));
        const platform::FileStamp status = fileSource.stamp();
        if (!status.known || status.kind != platform::FileKind::Regular)
            error_with_id("tarnread:open", "sheetnames: cannot open %s: not a regular file", file.c_str());
        const std::vector<std::string> names = sheets::sheetNames(fileSource, file);
        Cell column(static_cast<octave_idx_type>(names.size()), 1);
        for (std::size_t k = 0; k < names.size(); ++k) column(static_cast<octave_idx_type>(k)) = names[k];
        return ovl(column);
#else
        error_with_id("tarnread:spreadsheet", "sheetnames: this build reads no workbooks (it was built without zlib)");
#endif
    }
    const bool textWanted = args(0).is_true();
    const octave_value_list given = args.slice(1, args.length() - 1);
    tarnread::CallOptions call = tarnread::callOptions(given, file);
    tarnsplit::table::Options& options = call.table;

    // Not blocking: opening a FIFO would wait for a writer.
    FileSource fileSource;
    if (!fileSource.open(file))
        error_with_id("tarnread:open", "tarnread: cannot open %s: %s", file.c_str(), std::strerror(fileSource.error()));
    const platform::FileStamp status = fileSource.stamp();
    if (!status.known)
        error_with_id("tarnread:open", "tarnread: cannot open %s: %s", file.c_str(), std::strerror(errno));
    if (status.kind == platform::FileKind::Folder)
        error_with_id("tarnread:folder", "tarnread: %s is a folder, not a file", file.c_str());
    // A device or a pipe may never end (/dev/zero): files only.
    if (status.kind != platform::FileKind::Regular)
        error_with_id("tarnread:open", "tarnread: cannot open %s: not a regular file", file.c_str());

    // A file in another encoding than UTF-8 (named, or UTF-16 or UTF-32 by
    // its byte order mark) is decoded into memory first, and read from
    // there; a UTF-8 file is read as it stands, with no copy.
    std::uint32_t sheetFirstRow = 0;  // a sheet's row of the text's first line
#ifdef TARNSPLIT_WITH_SHEETS
    std::vector<tarnsplit::sheet::TextPlace> booleans;  // a sheet's boolean cells
#endif
    OctaveInterrupt interrupt("tarnread");
    const bool workbook = readsWorkbook(call, file);
    if (!workbook && (!call.range.empty() || !call.sheetName.empty() || call.sheetNumber > 0))
        error_with_id("tarnread:option", "tarnread: Sheet and Range choose within a workbook; %s is read as text",
                      file.c_str());
    std::unique_ptr<tarnsplit::table::Source> memory;  // a decoded text, or a sheet's cells as text
    bool decode = false;
    if (workbook) {
#ifdef TARNSPLIT_WITH_SHEETS
        workbookOptions(call, file);
        using Dates = tarnsplit::table::Options::Dates;
        using tarnsplit::sheet::SheetDates;
        sheets::Request request{call.sheetName, call.sheetNumber, call.range,
                                call.serialDates                     ? SheetDates::Serial
                                : options.dates == Dates::Posix      ? SheetDates::Posix
                                : options.dates == Dates::Text       ? SheetDates::Text
                                                                     : SheetDates::Datenum};
        auto text = std::make_unique<sheets::TextSource>();
        sheets::Read read;
        sheets::readSheetText(fileSource, file, request, *text, read);
        if (changedSince(fileSource, status)) changed(file);
        call.sheetRead = read.sheet;
        call.rangeRead = read.range;
        call.serialDates = false;  // the cells' own serials: no date columns to convert
        sheetFirstRow = read.firstRow;
        booleans = std::move(read.booleans);
        memory = std::move(text);
#else
        error_with_id("tarnread:spreadsheet", "tarnread: %s is a workbook, and this build of tarnread reads none "
                      "(it was built without zlib)", file.c_str());
#endif
    } else {
        unsigned char first[decoding::kSniffBytes] = {};
        const std::int64_t firstBytes =
            tarnsplit::table::readFully(fileSource, 0, reinterpret_cast<char*>(first), sizeof first);
        const decoding::Reading reading =
            decoding::readingOf(call.encoding, first, firstBytes > 0 ? static_cast<std::size_t>(firstBytes) : 0);
        decode = reading.form != decoding::Form::Utf8;
        if (decode) {
            auto decoded = std::make_unique<DecodedSource>();
            decodeFile(fileSource, reading, call.encoding, *decoded, status, file, interrupt);
            memory = std::move(decoded);
        }
    }
    tarnsplit::table::Source& source = memory ? *memory : static_cast<tarnsplit::table::Source&>(fileSource);

    // What the caller did not say, found from a sample of the file.
    int error = 0;
    bool named = true;  // the header lines end with names (not only a title block)
    if (tarnsplit::table::detectOptions(source, call.given, options, error, &named) != tarnsplit::table::Status::Ok)
        error_with_id("tarnread:read", "tarnread: cannot read %s: %s", file.c_str(), std::strerror(error));

    // Asked for only by a file large enough to be split: a system call,
    // dear on a VM, that small files need not make.
    const unsigned threads = tarnsplit::parallel::kThreadsFromEnvironment;
    // Read by fixed-width columns where they were found, and again by runs
    // of blanks where a line turns out not to fit them.
    tarnsplit::table::Scan scan;
    tarnsplit::table::ColumnMap map;
    std::unique_ptr<ResultMatrix> matrix;
    const bool wantText = nargout >= 3 && textWanted;
    // Texts kept on the number pass: for "all", every column's is read on a
    // pass of its own.
    const bool keepTexts = wantText && call.texts != tarnread::CallOptions::Texts::All;
    tarnsplit::table::TextColumns textColumns;
    tarnsplit::table::ColumnMarks dateColumns;
    std::vector<tarnsplit::table::FieldTexts> kept;
    tarnsplit::table::NumberDetails details;
    for (;;) {
        scan = tarnsplit::table::scanTable(source, options, threads, &interrupt);
        if (scan.status == tarnsplit::table::Status::UnclosedQuote)
            error_with_id("tarnread:quote", "tarnread: %s: the quoted field that starts on line %llu is never closed",
                          file.c_str(), static_cast<unsigned long long>(scan.quoteLine));
        if (scan.status == tarnsplit::table::Status::Refused) refused(scan, file);
        if (scan.status != tarnsplit::table::Status::Ok) failed(scan.status, scan.error, file, interrupt);

        tarnread::resolveColumns(call, scan.names);
        std::uint64_t bad = 0;
        if (!tarnsplit::table::mapColumns(options, scan, map, bad))
            error_with_id("tarnread:columns",
                          "tarnread: column %llu is not in %s, which has %llu columns (or it is chosen twice)",
                          static_cast<unsigned long long>(bad + 1), file.c_str(),
                          static_cast<unsigned long long>(scan.cols));

        // Too large a matrix ends the call with Octave's out-of-memory error,
        // before the counts are cast to Octave's index type (32 bits in some
        // builds) and before anything is allocated.
        if (!tarnsplit::table::matrixFits(scan.rows, map.cols,
                                          static_cast<std::uint64_t>(std::numeric_limits<octave_idx_type>::max())))
            throw std::bad_alloc();
        matrix.reset();
        matrix = std::make_unique<ResultMatrix>(static_cast<octave_idx_type>(scan.rows),
                                                static_cast<octave_idx_type>(map.cols));
        const tarnsplit::table::Status read =
            keepTexts ? tarnsplit::table::readTableAndTexts(source, options, scan, map, matrix->data(), textColumns,
                                                            &dateColumns, kept, threads, &interrupt, error,
                                                            tarnsplit::table::Sizes(), &details)
                      : tarnsplit::table::readTable(source, options, scan, map, matrix->data(),
                                                    wantText ? &textColumns : nullptr, &dateColumns, threads,
                                                    &interrupt, error, tarnsplit::table::Sizes(), &details);
        if (read == tarnsplit::table::Status::Misaligned && !call.given.fixedStarts) {
            options.fixedStarts.clear();
            continue;
        }
        if (read != tarnsplit::table::Status::Ok) failed(read, error, file, interrupt);
        break;
    }
    const octave_idx_type rows = static_cast<octave_idx_type>(scan.rows);

    // The names of the matrix's columns: the header's, of those chosen.
    std::vector<std::string> names;
    if (options.headerLines > 0 && named) {
        if (options.columns.empty()) {
            names = scan.names;
        } else {
            for (std::uint64_t c : options.columns) names.push_back(c < scan.names.size() ? scan.names[c] : std::string());
        }
    }
    if (call.serialDates) {
        // Dates "serial": the date columns' datenums as serial days.
        double* const data = matrix->data();
        for (std::size_t c = 0; c < dateColumns.size(); ++c) {
            if (!dateColumns[c]) continue;
            double* const column = data + c * scan.rows;
            for (std::uint64_t r = 0; r < scan.rows; ++r)
                if (!std::isnan(column[r])) column[r] = tarnsplit::date::datenumToSerial(column[r]);
        }
    }
    const double* const numbers = matrix->data();  // before the value shares it (no copy then)
    octave_value values = typed(matrix->value(), call.outputType, details);
    octave_value_list out = ovl(values, names.empty() ? octave_value(Cell()) : octave_value(tarnread::textRow(names)));
    if (wantText) {
        // A pass more for the columns whose every field is asked for: all
        // of them for "all"; for "text", those that hold numbers too (their
        // texts were not kept).
        tarnsplit::table::TextColumns wanted(textColumns.size(), 0);
        for (std::size_t c = 0; c < wanted.size(); ++c)
            wanted[c] = call.texts == tarnread::CallOptions::Texts::All ||
                        (call.texts == tarnread::CallOptions::Texts::OfText && textColumns[c] && kept[c].numbers > 0);
        std::vector<tarnsplit::table::ColumnTexts> read;
        if (std::find(wanted.begin(), wanted.end(), 1) != wanted.end()) {
            const tarnsplit::table::Status got = tarnsplit::table::readTexts(source, options, scan, map, wanted, read,
                                                                             threads, &interrupt, error);
            if (got != tarnsplit::table::Status::Ok) failed(got, error, file, interrupt);
        }
        const KeptTexts texts{read, kept};
        const std::vector<tarnsplit::table::DateRole> roles = tarnsplit::table::dateRoles(options, map);
        using Texts = tarnread::CallOptions::Texts;
        if (call.texts == Texts::Cells) {
            out(2) = octave_value(cellOutput(texts, textColumns, numbers, options, roles, rows, details));
        } else {
            const tarnsplit::table::TextColumns& marked = call.texts == Texts::All ? wanted : textColumns;
            out(2) = octave_value(textOutput(texts, marked, call.texts == Texts::NonNumeric ? numbers : nullptr, options,
                                             roles, rows, details));
        }
    }
    if (nargout >= 3 && !wantText) out(2) = octave_value(Matrix());  // ignored (~): none made
    if (nargout >= 4) {
        // The date columns found (or given), as the table's: a later call
        // given them reads its file the same way.
        options.dateColumns.clear();
        for (std::size_t m = 0; m < dateColumns.size(); ++m)
            if (dateColumns[m]) options.dateColumns.push_back(options.columns.empty() ? m : options.columns[m]);
        octave_scalar_map used = tarnread::usedOptions(call);
#ifdef TARNSPLIT_WITH_SHEETS
        if (call.sheet) used.assign("Booleans", booleanCells(source, options, map, booleans, rows, interrupt, file));
#endif
        out(3) = octave_value(used);
    }
    if (nargout >= 5) {
        // The line each row's record begins on, a pass more on one thread:
        // what a message about a row names. A quote never closed now, or
        // another count of rows, is a file changed since the scan.
        std::vector<std::uint64_t> lines;
        const tarnsplit::table::Status got = tarnsplit::table::rowLines(source, options, lines, &interrupt, error);
        if (got == tarnsplit::table::Status::UnclosedQuote || (got == tarnsplit::table::Status::Ok && lines.size() != scan.rows))
            changed(file);
        if (got != tarnsplit::table::Status::Ok) failed(got, error, file, interrupt);
        ColumnVector column(rows);
        // A sheet's rows are counted in the sheet.
        for (octave_idx_type r = 0; r < rows; ++r)
            column(r) = static_cast<double>(lines[static_cast<std::size_t>(r)] + sheetFirstRow);
        out(4) = octave_value(column);
    }

    // Rewritten in place while it was read, with the same records: the
    // matrix may mix the two texts, though every count matched. (A decoded
    // file was checked once decoded: the rest was read from memory.)
    if (!memory && changedSince(fileSource, status)) changed(file);
    return out;
}
#pragma GCC visibility pop
