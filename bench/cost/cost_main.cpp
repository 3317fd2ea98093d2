// tarnsplit-cost: the table writer and reader on small fixed inputs, one
// thread, for instruction counts under valgrind's callgrind: each run does
// its work inside costedWork() alone (the inputs made, or the file read,
// before it), so --toggle-collect='costedWork*' counts nothing else.
// Compiled against two trees by io_cost.sh, it compares them.
//
//   tarnsplit-cost write KIND ROWS COLS   a matrix of KIND written into an
//       output that keeps nothing; prints the bytes. KIND: numbers (short
//       decimals and whole numbers), words (texts only: codes and names,
//       as make bench-write's cell writes), ids (texts only, most starting
//       with a digit, a sign or a letter that may start a number, half of
//       them shaped like one so that only the reader's whole field rule
//       tells), mixed (numbers and words in turn by column, 2% empty
//       texts, as make bench-write's cell)
//   tarnsplit-cost read FILE HEADER WHAT   the table read with ',' and
//       HEADER header lines; WHAT: numbers (no texts kept), texts (the
//       texts of text columns kept), dates (ISO dates read as datenums);
//       prints the shape and a sum of the values
//   tarnsplit-cost dates FILE ROWS        a table of a date-time column and
//       three of numbers, with a header
//
// TARNSPLIT_COST_REPEAT=N in the environment does the work N times (for
// timings of the whole process, where one pass is too short to see).
#include "table.h"
#include "write_table.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

class NoOutput : public tarnsplit::write::Output {
public:
    bool write(const char*, std::size_t size) override {
        bytes += size;
        return true;
    }
    std::size_t bytes = 0;
};

class Bytes : public tarnsplit::table::Source {
public:
    explicit Bytes(const std::string& bytes) : bytes_(bytes) {}
    std::int64_t read(std::uint64_t offset, char* buffer, std::size_t n) override {
        if (offset >= bytes_.size()) return 0;
        const std::size_t count = std::min<std::size_t>(n, bytes_.size() - offset);
        std::memcpy(buffer, bytes_.data() + offset, count);
        return static_cast<std::int64_t>(count);
    }
    std::uint64_t size() override { return bytes_.size(); }

private:
    const std::string& bytes_;
};

const char* const kWords[] = {"AA", "DL", "UA", "N123AB", "Smith, J.", "x \"y\"", "Boston", "north",
                              "Ipswich", "unknown", "LAX", "ok"};
const char* const kIds[] = {"3rd", "12B", "0x1F", "-", "1-2-3", "2020-Q1", "007a", "+44 20", "Inf.", "nano",
                            ".net", "1e", "5 kg", "i18n", "NaNa", "4x4"};

enum class Kind { Numbers, Words, Ids, Mixed };

struct Work {
    // write
    tarnsplit::write::Matrix matrix;
    tarnsplit::write::WriteOptions writeOptions;
    // read
    std::string file;
    tarnsplit::table::Options readOptions;
    bool keepTexts = false;
};

}  // namespace

// The work counted; its name is the one callgrind's --toggle-collect gives.
__attribute__((noinline)) double costedWork(const Work& work, bool write, std::uint64_t& rows, std::uint64_t& cols) {
    using namespace tarnsplit;
    if (write) {
        NoOutput out;
        if (write::writeTable(work.matrix, work.writeOptions, out, 1, nullptr) != write::Status::Ok) return -1;
        rows = work.matrix.rows;
        cols = work.matrix.cols;
        return static_cast<double>(out.bytes);
    }
    Bytes source(work.file);
    const table::Scan scan = table::scanTable(source, work.readOptions, 1, nullptr);
    if (scan.status != table::Status::Ok) return -1;
    table::ColumnMap map;
    std::uint64_t bad;
    if (!table::mapColumns(work.readOptions, scan, map, bad)) return -1;
    std::vector<double> matrix(scan.rows * map.cols);
    table::TextColumns textColumns;
    table::ColumnMarks dateColumns;
    int error = 0;
    table::Status status;
    if (work.keepTexts) {
        std::vector<table::FieldTexts> texts;
        status = table::readTableAndTexts(source, work.readOptions, scan, map, matrix.data(), textColumns,
                                          &dateColumns, texts, 1, nullptr, error);
    } else {
        status = table::readTable(source, work.readOptions, scan, map, matrix.data(), &textColumns, &dateColumns, 1,
                                  nullptr, error);
    }
    if (status != table::Status::Ok) return -1;
    rows = scan.rows;
    cols = map.cols;
    double sum = 0;
    for (double v : matrix) sum += v == v ? v : 0;
    return sum;
}

namespace {

int repeats() {
    const char* n = std::getenv("TARNSPLIT_COST_REPEAT");
    return n && std::atoi(n) > 1 ? std::atoi(n) : 1;
}

int write(const char* kindName, std::uint64_t rows, std::uint64_t cols) {
    const std::string name = kindName;
    const Kind kind = name == "numbers" ? Kind::Numbers
                      : name == "words" ? Kind::Words
                      : name == "ids"   ? Kind::Ids
                      : name == "mixed" ? Kind::Mixed
                                        : static_cast<Kind>(-1);
    if (static_cast<int>(kind) < 0) return 2;
    std::mt19937_64 random(11);
    std::vector<double> values(rows * cols);
    tarnsplit::write::TextColumns texts(cols);
    for (std::uint64_t c = 0; c < cols; ++c) {
        const Kind of = kind != Kind::Mixed ? kind : c % 2 ? Kind::Words : Kind::Numbers;
        if (of != Kind::Numbers) texts[c].resize(rows);
        for (std::uint64_t r = 0; r < rows; ++r) {
            double& v = values[c * rows + r];
            if (of == Kind::Numbers) {
                const double x = std::normal_distribution<double>(0, 1e5)(random);
                v = random() % 2 ? static_cast<double>(static_cast<std::int64_t>(x)) : static_cast<std::int64_t>(x) / 100.0;
                continue;
            }
            v = std::nan("");
            const char* text = of == Kind::Words ? kWords[random() % (sizeof kWords / sizeof *kWords)]
                                                 : kIds[random() % (sizeof kIds / sizeof *kIds)];
            if (kind == Kind::Mixed && random() % 50 == 0) text = "";
            texts[c][r].data = text;
            texts[c][r].size = std::strlen(text);
        }
    }
    Work work;
    work.matrix.data = values.data();
    work.matrix.rows = rows;
    work.matrix.cols = cols;
    if (kind != Kind::Numbers) work.matrix.texts = &texts;
    std::uint64_t r = 0, c = 0;
    double bytes = 0;
    for (int k = repeats(); k > 0; --k) bytes = costedWork(work, true, r, c);
    std::printf("%s %" PRIu64 " x %" PRIu64 ": %.0f bytes\n", kindName, r, c, bytes);
    return bytes < 0;
}

int read(const char* path, std::uint64_t header, const char* what) {
    Work work;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::perror(path);
        return 2;
    }
    std::ostringstream all;
    all << in.rdbuf();
    work.file = all.str();
    work.readOptions.headerLines = header;
    work.readOptions.delimiter = ',';
    const std::string w = what;
    if (w == "texts") work.keepTexts = true;
    else if (w == "dates") work.readOptions.dates = tarnsplit::table::Options::Dates::Datenum;
    else if (w != "numbers") return 2;
    std::uint64_t rows = 0, cols = 0;
    double sum = 0;
    for (int k = repeats(); k > 0; --k) sum = costedWork(work, false, rows, cols);
    std::printf("%" PRIu64 " x %" PRIu64 ": %.17g\n", rows, cols, sum);
    return sum == -1;
}

int dates(const char* path, std::uint64_t rows) {
    std::FILE* out = std::fopen(path, "w");
    if (!out) return 2;
    std::fputs("stamp,a,b,c\n", out);
    for (std::uint64_t r = 0; r < rows; ++r) {
        const std::uint64_t s = r * 2999;  // every field varies
        std::fprintf(out, "%04" PRIu64 "-%02" PRIu64 "-%02" PRIu64 " %02" PRIu64 ":%02" PRIu64 ":%02" PRIu64
                          ",%.6g,%d,%.17g\n",
                     1990 + s / 31104000 % 80, 1 + s / 2592000 % 12, 1 + s / 86400 % 28, s / 3600 % 24,
                     s / 60 % 60, s % 60, r * 0.25, static_cast<int>(r % 997) - 498, r / 7.0);
    }
    return std::fclose(out) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "write") == 0)
        return write(argv[2], std::strtoull(argv[3], nullptr, 10), std::strtoull(argv[4], nullptr, 10));
    if (argc == 5 && std::strcmp(argv[1], "read") == 0)
        return read(argv[2], std::strtoull(argv[3], nullptr, 10), argv[4]);
    if (argc == 4 && std::strcmp(argv[1], "dates") == 0) return dates(argv[2], std::strtoull(argv[3], nullptr, 10));
    std::fputs("usage: tarnsplit-cost write numbers|words|ids|mixed ROWS COLS | read FILE HEADER "
               "numbers|texts|dates | dates FILE ROWS\n",
               stderr);
    return 2;
}
