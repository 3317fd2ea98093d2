// tarnsplit-sheet-xml-cost [ROWS] [COLS]: the cost of the worksheet scan
// done by the rule's own XML reader against the same scan done on expat, on
// a generated sheet of random doubles (the shortest digits, as a writer
// leaves them) held in memory, so that inflating is left out. Both keep
// every cell's row, column and exact value; the sums they print must agree.
// It also times the part deflated in a workbook: inflating alone (zlib),
// and the whole sheet read (inflate, scan, dense result) on one thread.
// Run it under callgrind for instruction counts (the quiet measure):
//   valgrind --tool=callgrind tarnsplit-sheet-xml-cost 5000 20 own
//   valgrind --tool=callgrind tarnsplit-sheet-xml-cost 5000 20 expat
#include "cell_ref.h"
#include "entry_stream.h"
#include "read_number.h"
#include "sheet_read.h"
#include "sheet_scan.h"
#include "table_of.h"
#include "zip_maker.h"

#include <expat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

using namespace tarnsplit::sheet;

namespace {

std::string columnName(unsigned c) {
    std::string s;
    for (++c; c; c = (c - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (c - 1) % 26));
    return s;
}

std::string makeSheet(unsigned rows, unsigned cols) {
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> value(-1e6, 1e6);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"http://schemas."
                      "openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    char number[32];
    for (unsigned r = 1; r <= rows; ++r) {
        xml += "<row r=\"" + std::to_string(r) + "\" spans=\"1:" + std::to_string(cols) + "\">";
        for (unsigned c = 0; c < cols; ++c) {
            std::snprintf(number, sizeof number, "%.17g", value(random));
            xml += "<c r=\"" + columnName(c) + std::to_string(r) + "\"><v>" + number + "</v></c>";
        }
        xml += "</row>";
    }
    return xml + "</sheetData></worksheet>";
}

struct Sum {
    double values = 0;
    std::uint64_t places = 0, cells = 0;
    void add(std::uint32_t row, std::uint32_t col, double v) {
        values += v;
        places += row * 16384ull + col;
        ++cells;
    }
};

Sum ownScan(const std::string& xml) {
    Sum sum;
    XmlReader reader(fillFrom(xml));
    Styles styles;
    scanSheet(reader, styles, 0, [&](const Cell& c) {
        sum.add(c.row, c.col, c.value);
        return Status::Ok;
    });
    return sum;
}

// The same work on expat: a cell's r and t from its attributes, the text of
// its <v> gathered and converted at </v> by the same conversion.
struct ExpatState {
    Sum sum;
    std::uint32_t row = 0, col = 0;
    bool inV = false;
    std::string value;
};

const char* local(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attrs) {
    auto* s = static_cast<ExpatState*>(data);
    name = local(name);
    if (name[0] == 'c' && name[1] == 0) {
        for (int i = 0; attrs[i]; i += 2)
            if (attrs[i][0] == 'r' && attrs[i][1] == 0) parseCellRef(attrs[i + 1], s->row, s->col);
    } else if (name[0] == 'v' && name[1] == 0) {
        s->inV = true;
        s->value.clear();
    }
}

void XMLCALL onEnd(void* data, const XML_Char* name) {
    auto* s = static_cast<ExpatState*>(data);
    name = local(name);
    if (name[0] == 'v' && name[1] == 0) {
        s->inV = false;
        double v = 0;
        tarnsplit::number::readNumber(s->value.data(), s->value.data() + s->value.size(), v);
        s->sum.add(s->row, s->col, v);
    }
}

void XMLCALL onText(void* data, const XML_Char* text, int n) {
    auto* s = static_cast<ExpatState*>(data);
    if (s->inV) s->value.append(text, static_cast<std::size_t>(n));
}

Sum expatScan(const std::string& xml) {
    ExpatState state;
    XML_Parser parser = XML_ParserCreateNS(nullptr, ':');
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    // Fed in the windows the inflater would give.
    const std::size_t window = std::size_t{1} << 16;
    for (std::size_t at = 0; at < xml.size(); at += window) {
        const std::size_t n = std::min(window, xml.size() - at);
        XML_Parse(parser, xml.data() + at, static_cast<int>(n), at + n == xml.size());
    }
    XML_ParserFree(parser);
    return state.sum;
}

std::string workbookOf(const std::string& sheet) {
    using zip_maker::Entry;
    return zip_maker::makeZip(
        {Entry("xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"),
         Entry("xl/_rels/workbook.xml.rels",
               "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
               "</Relationships>"),
         Entry("xl/worksheets/sheet1.xml", sheet)});
}

double inflateOnly(const std::string& zipBytes) {
    MemorySource source(zipBytes);
    ZipArchive zip;
    zip.open(source);
    EntryStream stream;
    stream.open(zip, *zip.find("xl/worksheets/sheet1.xml"), std::uint64_t{1} << 34);
    std::vector<char> buffer(std::size_t{1} << 16);
    double bytes = 0;
    for (std::size_t got = 1; got;) {
        stream.read(buffer.data(), buffer.size(), got);
        bytes += static_cast<double>(got);
    }
    return bytes;
}

double wholeRead(const std::string& zipBytes) {
    MemorySource source(zipBytes);
    ZipArchive zip;
    zip.open(source);
    Workbook book;
    readWorkbook(zip, book);
    DenseSheet sheet;
    readSheet(zip, book, 0, SheetLimits(), sheet);
    double sum = 0;
    for (const double v : sheet.values) sum += v;
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned rows = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 50000;
    const unsigned cols = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 20;
    const std::string which = argc > 3 ? argv[3] : "both";
    const std::string xml = makeSheet(rows, cols);
    std::printf("sheet: %u x %u, %.1f MB of XML\n", rows, cols, xml.size() / 1e6);
    for (const char* name : {"own", "expat"}) {
        if (which != "both" && which != name) continue;
        double best = 1e300;
        Sum sum;
        for (int round = 0; round < (which == "both" ? 5 : 1); ++round) {
            const auto t0 = std::chrono::steady_clock::now();
            sum = std::strcmp(name, "own") == 0 ? ownScan(xml) : expatScan(xml);
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        std::printf("%-5s %8.1f ms  %6.1f MB/s  cells %llu  sum %.17g  places %llu\n", name, best * 1e3,
                    xml.size() / 1e6 / best, static_cast<unsigned long long>(sum.cells), sum.values,
                    static_cast<unsigned long long>(sum.places));
    }
    if (which == "both" || which == "zip") {
        const std::string zipBytes = workbookOf(xml);
        std::printf("deflated: %.1f MB\n", zipBytes.size() / 1e6);
        for (const char* name : {"inflate", "read"}) {
            double best = 1e300, result = 0;
            for (int round = 0; round < 3; ++round) {
                const auto t0 = std::chrono::steady_clock::now();
                result = std::strcmp(name, "inflate") == 0 ? inflateOnly(zipBytes) : wholeRead(zipBytes);
                best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            }
            std::printf("%-7s %8.1f ms  %.17g\n", name, best * 1e3, result);
        }
    }
    return 0;
}
