#include "xls_read.h"

#include "iso_date.h"
#include "ods_values.h"

#include <freexl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

namespace tarnsplit::sheet {
namespace {

// A library handle, closed on every way out (the library asks that a
// failed open be closed too).
class Handle {
public:
    Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { close(); }
    void close() {
        if (handle_ != nullptr) freexl_close(handle_);
        handle_ = nullptr;
    }
    const void** out() { return &handle_; }
    const void* get() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

Status statusOf(int code) {
    switch (code) {
        case FREEXL_OK: return Status::Ok;
        case FREEXL_FILE_NOT_FOUND: return Status::ReadError;
        case FREEXL_INSUFFICIENT_MEMORY: return Status::OutOfMemory;
        default: return Status::Corrupt;
    }
}

// Which sheet a read wants: by number, or by name where one is given.
struct Wanted {
    std::size_t index = 0;
    const std::string* name = nullptr;
};

// The workbook's sheets' names and declared sizes, from the library's
// quick pass (which reads no cell): the sheet wanted found, and, where
// `limits` is given, the grids the full open will allocate held to its cap
// before it does.
Status survey(const std::string& path, const SheetLimits* limits, Wanted& wanted, std::vector<std::string>& names) {
    Handle info;
    Status s = statusOf(freexl_open_info(path.c_str(), info.out()));
    if (s != Status::Ok) return s;
    unsigned int value = 0;
    if (freexl_get_info(info.get(), FREEXL_BIFF_PASSWORD, &value) != FREEXL_OK) return Status::Corrupt;
    if (value == FREEXL_BIFF_OBFUSCATED) return Status::Encrypted;
    unsigned int count = 0;
    if (freexl_get_info(info.get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) return Status::Corrupt;
    std::uint64_t cells = 0;
    bool found = false;
    try {
        names.clear();
        for (unsigned int k = 0; k < count && k <= 0xFFFF; ++k) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(info.get(), static_cast<unsigned short>(k), &name) != FREEXL_OK)
                return Status::Corrupt;
            names.emplace_back(name != nullptr ? name : "");
            if (wanted.name != nullptr && !found && names.back() == *wanted.name) {
                wanted.index = k;
                found = true;
            }
            if (limits == nullptr) continue;
            unsigned int rows = 0;
            unsigned short cols = 0;
            if (freexl_select_active_worksheet(info.get(), static_cast<unsigned short>(k)) != FREEXL_OK ||
                freexl_worksheet_dimensions(info.get(), &rows, &cols) != FREEXL_OK)
                return Status::Corrupt;
            cells += std::uint64_t{rows} * cols;
            if (cells > limits->maxCells) return Status::TooLarge;
        }
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
    if (wanted.name != nullptr ? !found : wanted.index >= names.size()) return Status::NoSuchSheet;
    return Status::Ok;
}

bool hasValue(const FreeXL_CellValue& v) { return v.type != FREEXL_CELL_NULL; }

// A text cell; false past the most texts a block can index.
bool placeText(const char* text, DenseSheet& sheet, std::size_t k) {
    if (sheet.texts.size() >= DenseSheet::kNoText) return false;
    sheet.kinds[k] = CellKind::SharedString;
    sheet.textOf[k] = static_cast<std::uint32_t>(sheet.texts.size());
    sheet.texts.emplace_back(text != nullptr ? text : "");
    return true;
}

// One cell as the dense block holds it; false only past the texts' limit.
bool place(const FreeXL_CellValue& v, bool date1904, DenseSheet& sheet, std::size_t k) {
    switch (v.type) {
        case FREEXL_CELL_INT:
            sheet.kinds[k] = CellKind::Number;
            sheet.values[k] = v.value.int_value;
            return true;
        case FREEXL_CELL_DOUBLE:
            sheet.kinds[k] = CellKind::Number;
            sheet.values[k] = v.value.double_value;
            return true;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT: return placeText(v.value.text_value, sheet, k);
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
            if (v.value.text_value == nullptr) return true;
            sheet.kinds[k] = CellKind::Date;
            if (xlsDateSerial(v.value.text_value, date1904, sheet.values[k])) return true;
            // A day no datenum here has (past year 9999, say): the
            // library's text, as it gave it, rather than no sheet.
            sheet.values[k] = std::nan("");
            return placeText(v.value.text_value, sheet, k);
        case FREEXL_CELL_TIME:
            if (v.value.text_value == nullptr) return true;
            sheet.kinds[k] = CellKind::Duration;
            if (xlsTimeDays(v.value.text_value, sheet.values[k])) return true;
            sheet.values[k] = std::nan("");
            return placeText(v.value.text_value, sheet, k);
        default: return true;  // NULL, or a kind the library may add later: empty
    }
}

Status readWanted(const std::string& path, Wanted wanted, const SheetLimits& limits, DenseSheet& sheet,
                  std::vector<std::string>* names) {
    std::vector<std::string> own;
    std::vector<std::string>& all = names != nullptr ? *names : own;
    Status s = survey(path, &limits, wanted, all);
    if (s != Status::Ok) return s;
    Handle book;
    s = statusOf(freexl_open(path.c_str(), book.out()));
    if (s != Status::Ok) return s;
    unsigned int mode = 0;
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_get_info(book.get(), FREEXL_BIFF_DATEMODE, &mode) != FREEXL_OK ||
        freexl_select_active_worksheet(book.get(), static_cast<unsigned short>(wanted.index)) != FREEXL_OK ||
        freexl_worksheet_dimensions(book.get(), &rows, &cols) != FREEXL_OK)
        return Status::Corrupt;
    // The cap again: the full open may read sizes the quick one did not.
    if (std::uint64_t{rows} * cols > limits.maxCells) return Status::TooLarge;
    const bool date1904 = mode == FREEXL_BIFF_DATEMODE_1904;
    // The used extent first, so that the block runs to the last value as an
    // .xlsx's does (styled blanks widen the declared size).
    std::uint32_t usedRows = 0, usedCols = 0;
    FreeXL_CellValue v;
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < cols; ++c) {
            if (freexl_get_cell_value(book.get(), r, c, &v) != FREEXL_OK) return Status::Corrupt;
            if (!hasValue(v)) continue;
            usedRows = std::max<std::uint32_t>(usedRows, r + 1);
            usedCols = std::max<std::uint32_t>(usedCols, std::uint32_t{c} + 1);
        }
    const std::size_t n = static_cast<std::size_t>(usedRows) * usedCols;
    try {
        sheet.rows = usedRows;
        sheet.cols = usedCols;
        sheet.values.assign(n, std::nan(""));
        sheet.kinds.assign(n, CellKind::Empty);
        sheet.textOf.assign(n, DenseSheet::kNoText);
        sheet.texts.clear();
        sheet.duplicates = 0;
        sheet.date1904 = date1904;
        for (std::uint32_t c = 0; c < usedCols; ++c)
            for (std::uint32_t r = 0; r < usedRows; ++r) {
                if (freexl_get_cell_value(book.get(), r, static_cast<unsigned short>(c), &v) != FREEXL_OK)
                    return Status::Corrupt;
                if (!place(v, date1904, sheet, sheet.at(r, c))) return Status::TooLarge;
            }
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
    return Status::Ok;
}

bool twoDigits(const char* p, int& value) {
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return false;
    value = (p[0] - '0') * 10 + (p[1] - '0');
    return true;
}

}  // namespace

bool xlsDateSerial(const char* text, bool date1904, double& serial) {
    const std::size_t length = std::strlen(text);
    // The 1900 system's 29 February 1900 (serial 60), which the library
    // writes though the calendar lacks it: read as the day before, plus one.
    char moved[32];
    const char* first = text;
    double shift = 0;
    if (!date1904 && length >= 10 && length < sizeof moved && std::strncmp(text, "1900-02-29", 10) == 0) {
        std::memcpy(moved, text, length);
        moved[9] = '8';
        first = moved;
        shift = 1;
    }
    double datenum = 0;
    if (!date::readIsoDate(first, first + length, date::DateValue::Datenum, datenum)) return false;
    serial = serialOfDatenum(datenum, date1904) + shift;
    return true;
}

bool xlsTimeDays(const char* text, double& days) {
    int h = 0, m = 0, s = 0;
    if (std::strlen(text) != 8 || text[2] != ':' || text[5] != ':' || !twoDigits(text, h) ||
        !twoDigits(text + 3, m) || !twoDigits(text + 6, s) || m > 59 || s > 59)
        return false;
    days = (h * 3600.0 + m * 60.0 + s) / 86400;
    return true;
}

Status readXlsSheetNames(const std::string& path, std::vector<std::string>& names) {
    Wanted wanted;
    const Status s = survey(path, nullptr, wanted, names);
    // A workbook of no sheets has names (none) all the same.
    return s == Status::NoSuchSheet ? Status::Ok : s;
}

Status readXlsSheet(const std::string& path, std::size_t index, const SheetLimits& limits, DenseSheet& sheet,
                    std::vector<std::string>* names) {
    Wanted wanted;
    wanted.index = index;
    return readWanted(path, wanted, limits, sheet, names);
}

Status readXlsSheetNamed(const std::string& path, const std::string& name, const SheetLimits& limits,
                         DenseSheet& sheet, std::vector<std::string>* names) {
    Wanted wanted;
    wanted.name = &name;
    return readWanted(path, wanted, limits, sheet, names);
}

}  // namespace tarnsplit::sheet
