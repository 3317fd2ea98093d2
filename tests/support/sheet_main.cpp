// tarnsplit-sheet FILE [SHEET]: the spreadsheet rule's reading of a
// workbook (.xlsx or .ods), for trying it on files by hand: the sheet list,
// then the sheet's cells as kind:value, a row a line.
#include "ods_read.h"
#include "sheet_read.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Prints one sheet of a workbook as text, reading the file through a descriptor wrapped as the
// archive's byte source. The archive is opened first and then tried as an .xlsx workbook. If that
// is unsupported but a content.xml part exists, the OpenDocument reader takes over. Both routes
// fill the same dense sheet and status, so one error check and one print loop serve them. The exit
// code is 2 for bad usage or a file that won't open, 1 for a failed reading.
class FdSource : public tarnsplit::table::Source {
public:
    explicit FdSource(int fd) : fd_(fd) {}
    std::int64_t read(std::uint64_t offset, char* buffer, std::size_t n) override {
        // pread takes its own offset and leaves the descriptor's position alone, so reads may come
        // in any order; 0 at the end and -1 on failure pass through.
        return ::pread(fd_, buffer, n, static_cast<off_t>(offset));
    }
    std::uint64_t size() override {
        struct stat st;
        return fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    }

private:
    int fd_;
};

const char* kindName(tarnsplit::sheet::CellKind k) {
    using tarnsplit::sheet::CellKind;
    switch (k) {
        case CellKind::Empty: return "";
        case CellKind::Number: return "n";
        case CellKind::Date: return "date";
        case CellKind::Duration: return "dur";
        case CellKind::Boolean: return "b";
        case CellKind::Error: return "err";
        case CellKind::SharedString: return "s";
        case CellKind::InlineString: return "is";
        case CellKind::FormulaText: return "str";
    }
    // Reached only by a value outside the enumerators; with no default label, compilers can warn
    // when a new kind lacks a case.
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tarnsplit::sheet;
    if (argc < 2) {
        std::fprintf(stderr, "usage: tarnsplit-sheet FILE [SHEET]\n");
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY);
    if (fd < 0) return 2;
    FdSource source(fd);
    ZipArchive zip;
    Workbook book;
    Status s = zip.open(source);
    if (s == Status::Ok) s = readWorkbook(zip, book);
    DenseSheet sheet;
    // The index counts from 0; an argument without digits also gives 0, the same as none.
    const std::size_t index = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 0;
    if (s == Status::Unsupported && zip.find("content.xml")) {
        // An OpenDocument spreadsheet.
        std::vector<std::string> names;
        s = readOdsSheet(zip, index, SheetLimits(), sheet, &names);
        for (const std::string& name : names) std::printf("sheet '%s'\n", name.c_str());
    } else if (s == Status::Ok) {
        std::printf("date1904=%d\n", book.date1904);
        for (const SheetEntry& e : book.sheets)
            std::printf("sheet '%s' %s%s\n", e.name.c_str(), e.part.c_str(), e.chart ? " chart" : "");
        s = readSheet(zip, book, index, SheetLimits(), sheet);
    }
    if (s != Status::Ok) {
        std::printf("error: %s\n", statusText(s));
        return 1;
    }
    std::printf("%u x %u, %llu duplicates\n", sheet.rows, sheet.cols, static_cast<unsigned long long>(sheet.duplicates));
    // Output stops at 40 rows and 12 columns, though the line above gives the full size.
    for (std::uint32_t r = 0; r < sheet.rows && r < 40; ++r) {
        for (std::uint32_t c = 0; c < sheet.cols && c < 12; ++c) {
            const std::size_t k = sheet.at(r, c);
            std::printf("%s%s:", c ? " | " : "", kindName(sheet.kinds[k]));
            // Text wins over the number whatever the kind, and its length is passed because the
            // characters need not end in a zero byte.
            if (sheet.textOf[k] != DenseSheet::kNoText) std::printf("\"%.*s\"", static_cast<int>(sheet.text(r, c).size()), sheet.text(r, c).data());
            else if (sheet.kinds[k] != CellKind::Empty) std::printf("%.17g", sheet.values[k]);
        }
        std::printf("\n");
    }
    ::close(fd);
    return 0;
}
