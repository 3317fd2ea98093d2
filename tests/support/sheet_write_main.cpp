// tarnsplit-sheet-write: the workbook writer, for trying by hand and for
// the checks other programs make of what it writes.
//   tarnsplit-sheet-write cases OUT.xlsx EXPECTED
//       a fixed sheet of every kind of cell, and what each cell holds, a
//       line each: "REF<tab>KIND<tab>VALUE" (KIND n a number, b a boolean,
//       d a date's serial, each as a C hex float or 0/1; s a text, its
//       UTF-8 bytes in hex); cells not listed are empty
//   tarnsplit-sheet-write random OUT.xlsx ROWS COLS [doubles|integers|texts]
//       random values, and the time the writing took
//   tarnsplit-sheet-write update IN.xlsx OUT.xlsx MODE SHEET TOPLEFT
//       IN with a fixed 2 x 3 block written into it (MODE inplace,
//       overwritesheet or append; SHEET "-" for none given): 10, "new", a
//       date (2024-02-29) over NaN (no cell), 20, a date and time
//       (2024-02-29 12:00); the date column third
#include "workbook.h"
#include "workbook_update.h"
#include "workbook_writer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tarnsplit::sheet;
using tarnsplit::write::ElementType;
using tarnsplit::write::Matrix;
using tarnsplit::write::Text;
using tarnsplit::write::TextColumns;

// Builds small or random matrices in memory and hands them to the workbook writer or updater,
// which send their bytes through a stdio-backed output. The fixed and random commands share one
// write routine; the update command also needs a source workbook, which it loads whole first.
// Matrices hold pointers to the caller's local vectors and arrays, so these must outlive the write
// and not be resized before it ends. The fixed command lists its expected cells from the same
// arrays, and only after the workbook was written. Functions return the process's exit code, 0 for
// success.
class FileOutput : public tarnsplit::write::Output {
public:
    explicit FileOutput(std::FILE* f) : f_(f) {}
    // With an element size of 1, fwrite returns a byte count, so a partial write reports false.
    bool write(const char* bytes, std::size_t size) override { return std::fwrite(bytes, 1, size, f_) == size; }

private:
    std::FILE* f_;
};

int writeFile(const char* path, const Matrix& m, const WorkbookOptions& options) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) {
        std::perror(path);
        return 2;
    }
    FileOutput out(f);
    WritePlace where;
    const WriteStatus s = writeWorkbook(m, options, out, nullptr, &where);
    // Closed before the status is looked at, so both outcomes release the file. fclose also
    // flushes what stdio still buffers, so a full disk may show only here and has to count as a
    // failure.
    const bool closed = std::fclose(f) == 0;
    if (s != WriteStatus::Ok || !closed) {
        std::fprintf(stderr, "error: %s (row %llu, column %llu)\n", writeStatusText(s),
                     static_cast<unsigned long long>(where.row), static_cast<unsigned long long>(where.col));
        return 1;
    }
    return 0;
}

// Takes row and column counted from 0 and gives an A1-style reference.
std::string ref(std::uint32_t row, std::uint32_t col) {
    std::string letters;
    // Column letters have no zero digit, hence the 1 taken off at each step. Column 27 starts with
    // c = 28: 27 % 26 = 1 gives B, then c = 27 / 26 = 1 gives A in front, so AB.
    for (std::uint32_t c = col + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

std::string hexBytes(const std::string& s) {
    std::string out;
    char b[3];
    for (const char c : s) {
        // Without the cast, a byte above 0x7f would be negative where char is signed, widen to
        // ffffff.., and be cut to "ff" by the three-byte buffer.
        std::snprintf(b, sizeof b, "%02x", static_cast<unsigned char>(c));
        out += b;
    }
    return out;
}

int cases(const char* path, const char* expectedPath) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Column A numbers, B texts (over numbers), C date-times, D whole days.
    const std::vector<double> numbers = {0.1, -0.0, 5e-324, 1e308, -2.2250738585072014e-308, 9007199254740993.0,
                                         123456789, 1.0 / 3, nan, inf, -inf, 4.35, 1e-7, 1e21};
    const std::vector<std::string> texts = {"<b>&amp;\"'</b>", "tab\there", "cr\r\nlf", "_x0041_ literal",
                                            " both ends ", "é€𝄞中文", "\x01\x02\x1f", "", "Inf", "same", "same", "0042",
                                            "x", "]]>"};
    const std::vector<double> dates = {738000.123456789, 738000.5, 694020.25, 694021, 693962, 767010.999988426,
                                       nan, 738000 + 1.0 / 86400, 745000.0001, 730000.75, 738000, 700000.5,
                                       738001.000001, 720000.1};
    const std::vector<double> days = {738000, 694020, 694021, 693962, 767010, nan, 700000, 710000,
                                      720000, 730000, 740000, 750000, 760000, 738001};
    // All four columns must have this length, since cells are later found by index arithmetic
    // alone.
    const std::uint64_t rows = numbers.size();
    std::vector<double> data;
    // The matrix is stored column by column. The numbers go in twice because the text column still
    // needs its place in the data.
    for (const auto* column : {&numbers, &numbers, &dates, &days}) data.insert(data.end(), column->begin(), column->end());
    TextColumns textColumns(2);
    // Taken by reference: a copy would die at the end of each pass, and the pointer taken from it
    // would dangle.
    for (const std::string& t : texts) textColumns[1].push_back(Text{t.data(), t.size(), false});
    Matrix m;
    m.data = data.data();
    m.rows = rows;
    m.cols = 4;
    m.texts = &textColumns;
    WorkbookOptions options;
    options.topLeft = "B3";
    options.sheetName = "Data & <more>";
    options.dateColumns = {false, false, true, true};
    options.missingAsText = false;
    // A failed write leaves the expected file untouched.
    if (const int r = writeFile(path, m, options)) return r;

    std::FILE* f = std::fopen(expectedPath, "w");
    if (!f) return 2;
    std::fprintf(f, "sheet\t%s\n", hexBytes(options.sheetName).c_str());
    for (std::uint32_t c = 0; c < 4; ++c)
        for (std::uint32_t r = 0; r < rows; ++r) {
            // The offsets 2 and 1 are the top left cell B3 counted from 0 and must change with it.
            // The empty text, r = 7 and c = 1, lands in C10 and is still listed, with nothing
            // after the last tab.
            const std::string where = ref(2 + r, 1 + c);
            if (c == 1) {
                std::fprintf(f, "%s\ts\t%s\n", where.c_str(), hexBytes(texts[r]).c_str());
                continue;
            }
            // With 14 rows, c = 2 and r = 1 give index 29, the second date, 738000.5.
            const double v = data[c * rows + r];
            // Missing values get no line, which stands for an empty cell; this goes with
            // missingAsText being false.
            if (std::isnan(v)) continue;
            if (std::isinf(v)) std::fprintf(f, "%s\ts\t%s\n", where.c_str(), hexBytes(v > 0 ? "Inf" : "-Inf").c_str());
            else if (c == 0) std::fprintf(f, "%s\tn\t%a\n", where.c_str(), v);
            else std::fprintf(f, "%s\td\t%a\n", where.c_str(), datenumToSerial(v));
        }
    return std::fclose(f) == 0 ? 0 : 2;
}

int randomSheet(const char* path, std::uint64_t rows, std::uint64_t cols, const std::string& kind) {
    // The fixed seed gives the same sequence in each run, so timings compare like with like.
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> uniform(-1e6, 1e6);
    std::vector<double> data(rows * cols);
    // floor yields whole numbers from -1000000 to 999999; a kind other than "integers" keeps the
    // fractions.
    for (double& d : data) d = kind == "integers" ? std::floor(uniform(random)) : uniform(random);
    TextColumns texts;
    std::vector<std::string> words;
    if (kind == "texts") {
        // 7919 shares no factor with 1000, so the products modulo 1000 hit each of 0 to 999 once:
        // 1000 distinct words, out of order (0, 919, 838, ...). The list must be complete before
        // cells point into it, as growth would move the strings.
        for (int i = 0; i < 1000; ++i) words.push_back("word " + std::to_string(i * 7919 % 1000));
        texts.assign(cols, std::vector<Text>(rows));
        for (std::uint64_t c = 0; c < cols; ++c)
            for (std::uint64_t r = 0; r < rows; ++r) {
                const std::string& w = words[random() % words.size()];
                texts[c][r] = Text{w.data(), w.size(), false};
            }
    }
    Matrix m;
    m.data = data.data();
    m.rows = rows;
    m.cols = cols;
    m.texts = texts.empty() ? nullptr : &texts;
    // Started after the data is built, so the time covers opening, writing and closing the file
    // but not the random generation.
    const auto start = std::chrono::steady_clock::now();
    const int r = writeFile(path, m, WorkbookOptions());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%llu x %llu %s: %.3f s, %.1f M cells/s\n", static_cast<unsigned long long>(rows),
                static_cast<unsigned long long>(cols), kind.c_str(), seconds, rows * cols / seconds / 1e6);
    return r;
}

}  // namespace

// A file read whole, as the source a workbook is written into from.
class WholeFile : public tarnsplit::table::Source {
public:
    bool open(const char* path) {
        std::FILE* f = std::fopen(path, "rb");
        if (!f) return false;
        char buffer[1 << 16];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes_.append(buffer, n);
        return std::fclose(f) == 0;
    }
    std::int64_t read(std::uint64_t offset, char* buffer, std::size_t n) override {
        // Keeps the subtraction below from wrapping round. With 10 bytes held, a read of 5 at
        // offset 8 is cut to 2, and one at offset 10 gives 0.
        if (offset >= bytes_.size()) return 0;
        n = std::min<std::size_t>(n, bytes_.size() - static_cast<std::size_t>(offset));
        std::memcpy(buffer, bytes_.data() + offset, n);
        return static_cast<std::int64_t>(n);
    }
    std::uint64_t size() override { return bytes_.size(); }

private:
    std::string bytes_;
};

int update(const char* in, const char* out, const char* mode, const char* sheet, const char* topLeft) {
    WholeFile source;
    if (!source.open(in)) {
        std::perror(in);
        return 2;
    }
    // Column by column, two rows each: 10 and NaN, then 0 and 20, then the two dates. The 0 only
    // fills the place under the text "new".
    double values[6] = {10, std::nan(""), 0, 20, 739311, 739311.5};
    const std::string word = "new";
    // The first column has no texts; in the second, the default entry leaves the 20 below "new" to
    // stand as a number.
    TextColumns texts{{}, {Text{word.data(), word.size()}, Text{}}};
    Matrix m;
    m.type = ElementType::Double;
    m.rows = 2;
    m.cols = 3;
    m.data = values;
    m.texts = &texts;
    WorkbookOptions options;
    options.topLeft = topLeft;
    options.dateColumns = {false, false, true};
    UpdateOptions u;
    // A mode that matches neither name, misspelled ones included, means in place.
    u.mode = std::strcmp(mode, "overwritesheet") == 0 ? UpdateMode::OverwriteSheet
             : std::strcmp(mode, "append") == 0       ? UpdateMode::Append
                                                       : UpdateMode::InPlace;
    // The name and the flag are set together; "-" leaves both at their defaults.
    if (std::strcmp(sheet, "-") != 0) {
        options.sheetName = sheet;
        u.sheetGiven = true;
    }
    // Opening for writing empties the file, so the source has to be in memory by now; that order
    // lets IN and OUT be the same path.
    std::FILE* f = std::fopen(out, "wb");
    if (!f) {
        std::perror(out);
        return 2;
    }
    FileOutput output(f);
    const WriteStatus s = updateWorkbook(source, m, options, u, output);
    const bool closed = std::fclose(f) == 0;
    if (s != WriteStatus::Ok || !closed) {
        std::fprintf(stderr, "error: %s\n", writeStatusText(s));
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    // Argument counts must match exactly; a known command with a wrong count falls through to the
    // usage text, like an unknown one.
    if (argc == 7 && std::strcmp(argv[1], "update") == 0) return update(argv[2], argv[3], argv[4], argv[5], argv[6]);
    if (argc == 4 && std::strcmp(argv[1], "cases") == 0) return cases(argv[2], argv[3]);
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "random") == 0)
        return randomSheet(argv[2], std::strtoull(argv[3], nullptr, 10), std::strtoull(argv[4], nullptr, 10),
                           argc == 6 ? argv[5] : "doubles");
    std::fprintf(stderr,
                 "usage: tarnsplit-sheet-write cases OUT.xlsx EXPECTED\n"
                 "       tarnsplit-sheet-write random OUT.xlsx ROWS COLS [doubles|integers|texts]\n"
                 "       tarnsplit-sheet-write update IN.xlsx OUT.xlsx MODE SHEET TOPLEFT\n");
    return 2;
}
