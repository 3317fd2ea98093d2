// A workbook's sheet for tarnread: the sheet chosen by name or number, the
// part of it a Range asks for, its cells as the table rule's text
// (parse/sheet/sheet_text.h), held in memory as the source the rule then
// reads as it reads a file. Every failure ends the call with an error that
// names the file.
#ifndef TARNSPLIT_HOST_OCTAVE_SHEET_SOURCE_H
#define TARNSPLIT_HOST_OCTAVE_SHEET_SOURCE_H

#include "cell_range.h"
#include "ods_read.h"
#include "sheet_read.h"
#include "sheet_text.h"
#include "table.h"
#ifdef TARNSPLIT_WITH_XLS
#include "xls_read.h"
#endif

#include <octave/oct.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <strings.h>

namespace sheets {

inline bool endsWith(const std::string& file, const char* extension) {
    const std::size_t n = std::strlen(extension);
    return file.size() > n && strcasecmp(file.c_str() + file.size() - n, extension) == 0;
}

// Text held in memory, read as a file is.
class TextSource : public tarnsplit::table::Source {
public:
    std::string text;
    std::int64_t read(std::uint64_t offset, char* buffer, std::size_t n) override {
        if (offset >= text.size()) return 0;
        const std::size_t got = std::min<std::size_t>(n, text.size() - static_cast<std::size_t>(offset));
        std::memcpy(buffer, text.data() + offset, got);
        return static_cast<std::int64_t>(got);
    }
    std::uint64_t size() override { return text.size(); }
};

struct Request {
    std::string sheetName;    // by name, where not empty
    std::size_t sheetNumber = 0;  // by number, from 1; 0: by name, or the first
    std::string range;        // as the caller wrote it; empty: the used area
    tarnsplit::sheet::SheetDates dates = tarnsplit::sheet::SheetDates::Datenum;
};

// What was read: the sheet's name and the range as "A1:C10".
struct Read {
    std::string sheet;
    std::string range;
    std::uint32_t firstRow = 0;  // of the text's first line, from 0
    std::vector<tarnsplit::sheet::TextPlace> booleans;  // the boolean cells' places in the text
};

inline std::string columnLetters(std::uint32_t col) {
    std::string letters;
    for (std::uint32_t n = col + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters;
}

inline std::string rangeText(const tarnsplit::sheet::CellRange& r) {
    return columnLetters(r.firstCol) + std::to_string(r.firstRow + 1) + ":" + columnLetters(r.lastCol) +
           std::to_string(r.lastRow + 1);
}

[[noreturn]] inline void failed(tarnsplit::sheet::Status status, const std::string& file) {
    using tarnsplit::sheet::Status;
    switch (status) {
        case Status::Encrypted:
            error_with_id("tarnread:encrypted", "tarnread: %s is encrypted (protected by a password): save it without one",
                          file.c_str());
        case Status::Compound:
            error_with_id("tarnread:spreadsheet",
                          "tarnread: %s is a binary workbook (.xls), which this build does not read (it was built "
                          "without libfreexl): save it as .xlsx or .ods",
                          file.c_str());
        case Status::NotZip:
            error_with_id("tarnread:spreadsheet",
                          "tarnread: %s is not a workbook (no zip archive), but its name or FileType has it read as one",
                          file.c_str());
        case Status::OutOfMemory: throw std::bad_alloc();
        case Status::ReadError:
            error_with_id("tarnread:read", "tarnread: cannot read %s: %s", file.c_str(), std::strerror(errno));
        default:
            error_with_id("tarnread:spreadsheet", "tarnread: %s is not a workbook that can be read (%s)", file.c_str(),
                          tarnsplit::sheet::statusText(status));
    }
}

// A workbook opened: its archive and table of contents (an .xlsx's), or
// an OpenDocument spreadsheet's (ods: its sheets are found as it is read),
// or a binary workbook's compound document (xls: read by its path).
struct Opened {
    tarnsplit::sheet::ZipArchive zip;
    tarnsplit::sheet::Workbook book;
    bool ods = false;
    bool xls = false;
};

// The archive opened and its table of contents read; a binary .xlsb, whose
// parts are no XML, refused by name.
inline void openWorkbook(tarnsplit::table::Source& file, const std::string& name, Opened& opened) {
    using tarnsplit::sheet::Status;
    const bool binary = endsWith(name, ".xlsb");
    Status s = opened.zip.open(file);
#ifdef TARNSPLIT_WITH_XLS
    if (s == Status::Compound) {
        opened.xls = true;
        return;
    }
#endif
    if (s == Status::Ok && (binary || opened.zip.find("xl/workbook.bin") != nullptr))
        error_with_id("tarnread:spreadsheet",
                      "tarnread: %s is a binary workbook (.xlsb), which is not read: save it as .xlsx, .xlsm or .ods",
                      name.c_str());
    if (s == Status::Ok) s = readWorkbook(opened.zip, opened.book);
    if (s == Status::Unsupported && opened.zip.find("content.xml") != nullptr) {
        opened.ods = true;
        s = tarnsplit::sheet::checkOdsPackage(opened.zip);
    }
    if (s != Status::Ok) failed(s, name);
}

// An .xls that libfreexl cannot read: damaged, or of a form it does not
// read (older versions of the format among them), which another program
// can still open and save as .xlsx.
[[noreturn]] inline void xlsFailed(tarnsplit::sheet::Status status, const std::string& file) {
    if (status != tarnsplit::sheet::Status::Corrupt) failed(status, file);
    error_with_id("tarnread:spreadsheet",
                  "tarnread: %s is not a workbook that can be read: libfreexl finds it damaged or of a form it does "
                  "not read (older .xls versions among them); save it as .xlsx or .ods",
                  file.c_str());
}

inline std::vector<std::string> sheetNames(tarnsplit::table::Source& file, const std::string& name) {
    Opened opened;
    openWorkbook(file, name, opened);
    std::vector<std::string> names;
#ifdef TARNSPLIT_WITH_XLS
    if (opened.xls) {
        const tarnsplit::sheet::Status s = tarnsplit::sheet::readXlsSheetNames(name, names);
        if (s != tarnsplit::sheet::Status::Ok) xlsFailed(s, name);
        return names;
    }
#endif
    if (opened.ods) {
        const tarnsplit::sheet::Status s = tarnsplit::sheet::readOdsSheetNames(opened.zip, names);
        if (s != tarnsplit::sheet::Status::Ok) failed(s, name);
        return names;
    }
    for (const tarnsplit::sheet::SheetEntry& s : opened.book.sheets) names.push_back(s.name);
    return names;
}

// The sheet named (ASCII case ignored, as spreadsheet programs match
// names), its index.
inline std::size_t sheetIndex(const tarnsplit::sheet::Workbook& book, const std::string& name, const std::string& file) {
    for (std::size_t k = 0; k < book.sheets.size(); ++k)
        if (book.sheets[k].name == name) return k;
    for (std::size_t k = 0; k < book.sheets.size(); ++k)
        if (strcasecmp(book.sheets[k].name.c_str(), name.c_str()) == 0) return k;
    error_with_id("tarnread:sheet", "tarnread: %s has no sheet named '%s'", file.c_str(), name.c_str());
}

// Whether text is one block of cells, "B2:D10" or "Data!$B$2:$D$10".
inline bool isArea(std::string_view text) {
    std::string sheet;
    std::string_view reference;
    tarnsplit::sheet::CellRange range;
    return tarnsplit::sheet::splitSheetReference(text, sheet, reference) &&
           tarnsplit::sheet::parseCellRange(reference, range);
}

// Whether text is blocks of cells joined by commas (a quoted sheet name's
// own commas aside): a defined name's several areas.
inline bool severalAreas(std::string_view text) {
    std::size_t start = 0, areas = 0;
    bool quoted = false;
    for (std::size_t k = 0; k <= text.size(); ++k) {
        if (k < text.size() && text[k] == '\'') quoted = !quoted;
        if (k < text.size() && (quoted || text[k] != ',')) continue;
        if (!isArea(text.substr(start, k - start))) return false;
        ++areas;
        start = k + 1;
    }
    return areas > 1;
}

// The sheet and range a Range names: "B2:D10", "Data!B2:D10", or a
// defined name standing for one (the sheet's own names before the
// workbook's).
inline void resolveRange(const tarnsplit::sheet::Workbook& book, Request& request, const std::string& file,
                         tarnsplit::sheet::CellRange& range) {
    std::string text = request.range;
    for (int depth = 0; depth < 2; ++depth) {
        std::string sheet;
        std::string_view reference;
        if (tarnsplit::sheet::splitSheetReference(text, sheet, reference) &&
            tarnsplit::sheet::parseCellRange(reference, range)) {
            if (!sheet.empty()) {
                if (!request.sheetName.empty() && strcasecmp(request.sheetName.c_str(), sheet.c_str()) != 0)
                    error_with_id("tarnread:option", "tarnread: Range names sheet '%s' but Sheet is '%s'",
                                  sheet.c_str(), request.sheetName.c_str());
                request.sheetName = sheet;
                request.sheetNumber = 0;
            }
            return;
        }
        if (depth > 0) break;
        const tarnsplit::sheet::DefinedName* found = nullptr;
        for (const tarnsplit::sheet::DefinedName& n : book.names)
            if (strcasecmp(n.name.c_str(), text.c_str()) == 0 && (found == nullptr || found->localSheet >= 0)) found = &n;
        if (found == nullptr) break;
        text = found->formula;
        // A name for other than one block of cells: said as such, not as a
        // Range that does not read (nor several areas as a sheet's name
        // with a comma in it, to the last '!').
        const bool several = severalAreas(text);
        if (several || !isArea(text)) {
            const char* why = several ? "several areas, which are not read (give one of them as the Range)"
                                      : "no range of cells (a constant or a formula), which is not read";
            error_with_id("tarnread:option", "tarnread: Range '%s' of %s is a defined name for %s: %s",
                          request.range.c_str(), file.c_str(), text.c_str(), why);
        }
    }
    error_with_id("tarnread:option",
                  "tarnread: Range '%s' of %s is no range (\"B2:D10\", \"B2\", \"B:D\", \"2:10\", \"Sheet!B2:D10\") nor a "
                  "name the workbook defines as one",
                  request.range.c_str(), file.c_str());
}

[[noreturn]] inline void noSuchNumber(const std::string& file, std::size_t sheets, std::size_t number) {
    error_with_id("tarnread:sheet", "tarnread: %s has %zu sheet%s, not %zu", file.c_str(), sheets,
                  sheets == 1 ? "" : "s", number);
}

// An OpenDocument spreadsheet's sheet, read whole (the document gives its
// sheets' names as it is read), as text.
inline void readOdsText(Opened& opened, const std::string& name, const Request& request,
                        const tarnsplit::sheet::CellRange& range, TextSource& out, Read& read,
                        tarnsplit::sheet::CellRange& used) {
    using tarnsplit::sheet::Status;
    tarnsplit::sheet::DenseSheet sheet;
    std::vector<std::string> names;
    const tarnsplit::sheet::SheetLimits limits;
    const std::size_t index = request.sheetNumber > 0 ? request.sheetNumber - 1 : 0;
    const Status s = request.sheetName.empty()
                         ? tarnsplit::sheet::readOdsSheet(opened.zip, index, limits, sheet, &names)
                         : tarnsplit::sheet::readOdsSheetNamed(opened.zip, request.sheetName, limits, sheet, &names);
    if (s == Status::NoSuchSheet && !request.sheetName.empty())
        error_with_id("tarnread:sheet", "tarnread: %s has no sheet named '%s'", name.c_str(),
                      request.sheetName.c_str());
    if (s == Status::NoSuchSheet) {
        if (names.empty()) error_with_id("tarnread:sheet", "tarnread: %s has no sheets", name.c_str());
        noSuchNumber(name, names.size(), request.sheetNumber);
    }
    if (s != Status::Ok) failed(s, name);
    if (!tarnsplit::sheet::sheetAsText(sheet, range, request.dates, out.text, used, &read.booleans)) throw std::bad_alloc();
    read.sheet = request.sheetName.empty() ? (index < names.size() ? names[index] : std::string()) : request.sheetName;
}

#ifdef TARNSPLIT_WITH_XLS
// A binary workbook's sheet, read whole through its path, as text. A name
// is matched as an .xlsx's is: exactly, else with ASCII case ignored.
inline void readXlsText(const std::string& name, const Request& request, const tarnsplit::sheet::CellRange& range,
                        TextSource& out, Read& read, tarnsplit::sheet::CellRange& used) {
    using tarnsplit::sheet::Status;
    const tarnsplit::sheet::SheetLimits limits;
    std::vector<std::string> names;
    Status s = tarnsplit::sheet::readXlsSheetNames(name, names);
    if (s != Status::Ok) xlsFailed(s, name);
    if (names.empty()) error_with_id("tarnread:sheet", "tarnread: %s has no sheets", name.c_str());
    std::size_t index = request.sheetNumber > 0 ? request.sheetNumber - 1 : 0;
    if (!request.sheetName.empty()) {
        index = names.size();
        for (std::size_t k = 0; k < names.size() && index == names.size(); ++k)
            if (names[k] == request.sheetName) index = k;
        for (std::size_t k = 0; k < names.size() && index == names.size(); ++k)
            if (strcasecmp(names[k].c_str(), request.sheetName.c_str()) == 0) index = k;
        if (index == names.size())
            error_with_id("tarnread:sheet", "tarnread: %s has no sheet named '%s'", name.c_str(),
                          request.sheetName.c_str());
    } else if (index >= names.size()) {
        noSuchNumber(name, names.size(), request.sheetNumber);
    }
    tarnsplit::sheet::DenseSheet sheet;
    s = tarnsplit::sheet::readXlsSheet(name, index, limits, sheet);
    if (s != Status::Ok) xlsFailed(s, name);
    if (!tarnsplit::sheet::sheetAsText(sheet, range, request.dates, out.text, used, &read.booleans)) throw std::bad_alloc();
    read.sheet = names[index];
}
#endif

// The sheet asked for, its cells as text into out.
inline void readSheetText(tarnsplit::table::Source& file, const std::string& name, Request request, TextSource& out,
                          Read& read) {
    Opened opened;
    openWorkbook(file, name, opened);
    const tarnsplit::sheet::Workbook& book = opened.book;
    tarnsplit::sheet::CellRange range;
    if (!request.range.empty()) resolveRange(book, request, name, range);
    tarnsplit::sheet::CellRange used;
#ifdef TARNSPLIT_WITH_XLS
    if (opened.xls) {
        readXlsText(name, request, range, out, read, used);
    } else
#endif
    if (opened.ods) {
        readOdsText(opened, name, request, range, out, read, used);
    } else {
        std::size_t index = 0;
        if (!request.sheetName.empty()) {
            index = sheetIndex(book, request.sheetName, name);
        } else if (request.sheetNumber > 0) {
            if (request.sheetNumber > book.sheets.size()) noSuchNumber(name, book.sheets.size(), request.sheetNumber);
            index = request.sheetNumber - 1;
        }
        if (book.sheets.empty()) error_with_id("tarnread:sheet", "tarnread: %s has no sheets", name.c_str());
        const tarnsplit::sheet::Status s = tarnsplit::sheet::readSheetAsText(
            opened.zip, book, index, tarnsplit::sheet::SheetLimits(), range, request.dates, out.text, used,
            &read.booleans);
        if (s != tarnsplit::sheet::Status::Ok) failed(s, name);
        read.sheet = book.sheets[index].name;
    }
    read.range = rangeText(used);
    read.firstRow = used.firstRow;
}

}  // namespace sheets

#endif
