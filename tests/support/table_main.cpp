// tarnsplit-table: generated tables, and the slow reference's reading of a
// table file, for tests and benchmarks outside this process (Octave's).
//
//   tarnsplit-table gen SHAPE ROWS COLS SEED     a table on standard output
//   tarnsplit-table bits FILE HEADER DELIMITER [DECIMAL] OUT   the
//       reference's matrix
//   tarnsplit-table sparse FILE BYTES            a file of BYTES bytes that
//       costs almost no disk: "1,2", then records of zero bytes a MiB apart
//       (holes), then "3,4", each line ending in LF
//   tarnsplit-table read FILE HEADER DELIMITER   the table rule itself on
//       the file, on one thread, as tarnread runs it (no texts): prints the
//       shape and a sum of the values, for instruction counts under
//       valgrind's callgrind; "quotedtext" after it reads as the file calls
//       do, quoted values as text (Options::quotedText)
//
// SHAPE: plain (measurements as instruments write them, up to 17 digits),
// header (plain with one header line), quoted (1% empty fields, quoted
// numbers and quoted text holding delimiters), hostile (anything, ragged,
// CR LF, BOM, hard decimals of thousands of digits), spaces (header's
// numbers in columns aligned by spaces, as printf writes them), semicolon
// (header's numbers with ';' and decimal commas, as a spreadsheet in such a
// locale writes them), flights (a header, then COLS - 5 columns of counts,
// times and delays, some NA, and 5 of short codes: carrier, tail number,
// origin, destination, date); codes (flights whose codes repeat as one
// airline's do: 10 carriers, 14 airports, 3,600 tail numbers).
// bits writes to OUT the number of rows and of columns, then the values in
// the matrix's column order, all as little-endian doubles (the machines that
// run it are x86); or prints "error quote LINE" for a quote never closed.
#include "reference_table.h"
#include "text_generator.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <vector>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A comma table of numbers rewritten: each field right-aligned in 24
// columns, or ';' between fields and a comma for each point.
std::string restyled(const std::string& text, bool aligned) {
    std::string out;
    std::string field;
    for (char c : text) {
        if (c == ',' || c == '\n') {
            if (aligned) out += std::string(field.size() < 24 ? 24 - field.size() : 1, ' ') + field;
            else out += field;
            if (c == ',' && !aligned) out += ';';
            if (c == '\n') out += '\n';
            field.clear();
        } else {
            field += (!aligned && c == '.') ? ',' : c;
        }
    }
    if (!field.empty()) out += aligned ? std::string(field.size() < 24 ? 24 - field.size() : 1, ' ') + field : field;
    return out;
}

// A table like a year of flight records: numbers and short codes; few
// distinct ones where `few`.
int flights(std::size_t rows, std::size_t cols, std::uint64_t seed, bool few) {
    std::mt19937_64 random(seed);
    auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    static const char* const kCarriers[] = {"AA", "DL", "UA", "WN", "B6", "AS", "NK", "F9", "HA", "OO", "YX", "MQ",
                                            "9E", "OH", "G4", "QX"};
    std::vector<std::string> airports;
    for (int a = 0; a < 300; ++a)
        airports.push_back({static_cast<char>('A' + a % 26), static_cast<char>('A' + (a / 26) % 26),
                            static_cast<char>('A' + (a * 7) % 26)});
    const std::size_t numbers = cols - 5;
    std::string text;
    for (std::size_t c = 0; c < numbers; ++c) text += "n" + std::to_string(c + 1) + ",";
    text += "carrier,tailnum,origin,dest,date\n";
    char buf[64];
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < numbers; ++c) {
            switch (c % 4) {
                case 0: std::snprintf(buf, sizeof buf, "%u,", below(2400)); break;  // a time of day
                case 1: std::snprintf(buf, sizeof buf, "%d,", static_cast<int>(below(200)) - 20); break;  // a delay
                case 2: std::snprintf(buf, sizeof buf, "%u,", 100 + below(4900)); break;  // a distance
                default: std::snprintf(buf, sizeof buf, "%.1f,", below(5000) / 10.0); break;  // hours, a rate
            }
            text += below(50) == 0 ? "NA," : buf;
        }
        std::snprintf(buf, sizeof buf, "%s,N%u%c%c,", kCarriers[below(few ? 10 : 16)], 100 + below(few ? 90 : 900),
                      'A' + below(few ? 8 : 26), 'A' + below(few ? 5 : 26));
        text += buf;
        const unsigned places = few ? 14 : 300;
        text += airports[below(places)] + "," + airports[below(places)] + ",";
        std::snprintf(buf, sizeof buf, "2023-%02u-%02u\n", 1 + below(12), 1 + below(28));
        text += buf;
        if (text.size() > (1u << 20) || r + 1 == rows) {
            if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) return 1;
            text.clear();
        }
    }
    return 0;
}

int generate(const char* kind, std::size_t rows, std::size_t cols, std::uint64_t seed) {
    TextGenerator generator(seed);
    TextGenerator::TableShape shape;
    shape.cols = cols;
    shape.hardNumbers = false;
    const std::string k = kind;
    if (k == "header") {
        shape.header = 1;
    } else if (k == "quoted") {
        shape.header = 1;
        shape.emptyPercent = 1;
        shape.quotedPercent = 2;
    } else if (k == "hostile") {
        shape.header = 1;
        shape.emptyPercent = 5;
        shape.quotedPercent = 10;
        shape.hostilePercent = 20;
        shape.ragged = true;
        shape.crlf = true;
        shape.bom = true;
        shape.hardNumbers = true;
    } else if (k == "spaces" || k == "semicolon") {
        shape.header = 1;
    } else if (k == "flights" || k == "codes") {
        return flights(rows, cols < 5 ? 5 : cols, seed, k == "codes");
    } else if (k != "plain") {
        std::fprintf(stderr, "unknown shape %s\n", kind);
        return 2;
    }
    // Written a block of rows at a time: tables of gigabytes need no
    // gigabytes of memory here.
    for (std::size_t done = 0; done < rows;) {
        shape.rows = rows - done < 10000 ? rows - done : 10000;
        std::string text = generator.table(shape);
        if (k == "spaces" || k == "semicolon") text = restyled(text, k == "spaces");
        if (done + shape.rows < rows && (text.empty() || text.back() != '\n')) text += shape.crlf ? "\r\n" : "\n";
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) return 1;
        shape.header = 0;
        shape.bom = false;
        done += shape.rows;
    }
    return 0;
}

// The whole file at path into bytes; false, after a message, where it
// cannot be opened.
bool fileBytes(const char* path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::perror(path);
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    bytes = all.str();
    return true;
}

int bits(const char* path, std::uint64_t header, char delimiter, char decimal, const char* outPath) {
    std::string bytes;
    if (!fileBytes(path, bytes)) return 2;
    tarnsplit::table::Options options;
    options.headerLines = header;
    options.delimiter = delimiter;
    options.decimal = decimal;
    const TableResult t = reference::table(bytes, options);
    if (t.status == tarnsplit::table::Status::UnclosedQuote) {
        std::printf("error quote %" PRIu64 "\n", t.quoteLine);
        return 0;
    }
    std::FILE* out = std::fopen(outPath, "wb");
    if (!out) {
        std::perror(outPath);
        return 2;
    }
    const double shape[2] = {static_cast<double>(t.rows), static_cast<double>(t.cols)};
    std::fwrite(shape, sizeof(double), 2, out);
    for (std::size_t c = 0; c < t.cols; ++c)
        for (std::size_t r = 0; r < t.rows; ++r) std::fwrite(&t.values[r * t.cols + c], sizeof(double), 1, out);
    if (std::fclose(out) != 0) return 1;
    return 0;
}

int read(const char* path, std::uint64_t header, char delimiter, bool quotedText) {
    std::string text;
    if (!fileBytes(path, text)) return 2;
    using namespace tarnsplit::table;
    Options options;
    options.headerLines = header;
    options.delimiter = delimiter;
    options.quotedText = quotedText;
    MemorySource source(text);
    const Scan scan = scanTable(source, options, 1, nullptr);
    if (scan.status != Status::Ok) return 1;
    const ColumnMap map = allColumns(scan);
    std::vector<double> matrix(scan.rows * map.cols);
    int error = 0;
    if (readTable(source, options, scan, map, matrix.data(), nullptr, nullptr, 1, nullptr, error) != Status::Ok)
        return 1;
    double sum = 0;
    for (double v : matrix) sum += v == v ? v : 0;
    std::printf("%" PRIu64 " %" PRIu64 " %.17g\n", scan.rows, map.cols, sum);
    return 0;
}

int sparse(const char* path, std::uint64_t bytes) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        std::perror(path);
        return 2;
    }
    bool ok = ::pwrite(fd, "1,2\n", 4, 0) == 4;
    for (std::uint64_t at = std::uint64_t{1} << 20; at + 8 < bytes; at += std::uint64_t{1} << 20)
        ok = ok && ::pwrite(fd, "\n", 1, static_cast<off_t>(at)) == 1;
    ok = ok && ::pwrite(fd, "\n3,4\n", 5, static_cast<off_t>(bytes - 5)) == 5;
    return ::close(fd) == 0 && ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "gen") == 0)
        return generate(argv[2], std::strtoull(argv[3], nullptr, 10), std::strtoull(argv[4], nullptr, 10),
                        std::strtoull(argv[5], nullptr, 0));
    if (argc == 6 && std::strcmp(argv[1], "bits") == 0 && std::strlen(argv[4]) == 1)
        return bits(argv[2], std::strtoull(argv[3], nullptr, 10), argv[4][0], '.', argv[5]);
    if (argc == 7 && std::strcmp(argv[1], "bits") == 0 && std::strlen(argv[4]) == 1 && std::strlen(argv[5]) == 1)
        return bits(argv[2], std::strtoull(argv[3], nullptr, 10), argv[4][0], argv[5][0], argv[6]);
    const bool quoted = argc == 6 && std::strcmp(argv[5], "quotedtext") == 0;
    if ((argc == 5 || quoted) && std::strcmp(argv[1], "read") == 0 && std::strlen(argv[4]) == 1)
        return read(argv[2], std::strtoull(argv[3], nullptr, 10), argv[4][0], quoted);
    if (argc == 4 && std::strcmp(argv[1], "sparse") == 0) return sparse(argv[2], std::strtoull(argv[3], nullptr, 10));
    std::fputs("usage: tarnsplit-table gen SHAPE ROWS COLS SEED | bits FILE HEADER DELIMITER [DECIMAL] OUT | "
               "sparse FILE BYTES | read FILE HEADER DELIMITER [quotedtext]\n",
               stderr);
    return 2;
}
