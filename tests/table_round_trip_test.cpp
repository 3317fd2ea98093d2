// What the writer writes, with any of its options, the reader gives back
// with none: random matrices (NaN, infinities, -0, numbers whose decimal
// comma looks like a thousands separator) under random delimiters, decimal
// marks, missing texts, line ends and headers whose names hold delimiters,
// quotes, line ends, comment marks and texts that read as numbers.
#include "date_text.h"
#include "detect.h"
#include "field_number.h"
#include "iso_date.h"
#include "sep_line.h"
#include "table_of.h"
#include "text_output.h"
#include "write_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using tarnsplit::write::WriteOptions;

double randomValue(std::mt19937_64& random) {
    switch (random() % 8) {
        case 0: return NAN;
        case 1: return random() % 2 ? INFINITY : -INFINITY;
        case 2: return random() % 2 ? -0.0 : 0.0;
        case 3: return static_cast<double>(random() % 2000000) / 1000 - 1000;  // 1.234: a comma would group
        case 4: return static_cast<double>(static_cast<std::int64_t>(random() % 20001) - 10000);
        case 5: return static_cast<double>(random() % 100000) / std::pow(10.0, random() % 7);
        default: {
            double value;
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            return std::isfinite(value) ? value : 1.5;
        }
    }
}

template <typename T>
const T& pick(std::mt19937_64& random, const std::vector<T>& from) {
    return from[random() % from.size()];
}

// Options the writer takes, as a caller would give them: a decimal comma
// takes ';' unless a delimiter is given.
WriteOptions randomOptions(std::mt19937_64& random) {
    WriteOptions o;
    for (;;) {
        o.delimiter = pick(random, std::vector<char>{',', ';', '\t', '|', ' '});
        o.number.decimal = random() % 3 == 0 ? ',' : '.';
        if (o.number.decimal == ',' && random() % 2) o.delimiter = ';';
        o.missing = pick(random, std::vector<std::string>{"NaN", "", "NA", "#N/A", "missing", "-", "%miss", "n/a"});
        o.lineEnd = random() % 2 ? "\n" : "\r\n";
        if (tarnsplit::write::optionsProblem(o) == nullptr) return o;
    }
}

// A value read back as written: any NaN for a NaN, else bit for bit (-0
// is no 0).
bool sameValue(double want, double have) {
    return std::isnan(want) ? std::isnan(have) : std::memcmp(&want, &have, sizeof want) == 0;
}

std::vector<std::string> randomNames(std::mt19937_64& random, std::size_t cols) {
    static const std::vector<std::string> kNames = {
        "x",     "Temp\n(C)", "cr\rname", "2019", "-1.5e3", "a,b",  "say \"hi\"", "#id", "%p",    "NA",
        "",      " pad ",     "t\tu",     "y z",  "sep=;",  "a;b",  "1,5",        "nan", "inf",   "a|b",
        "1d5",   "2i",        "1+2j"};
    std::vector<std::string> names;
    bool someName = false;
    while (!someName) {  // a header of nothing but empty names and missing texts is no header to a reader
        names.clear();
        for (std::size_t c = 0; c < cols; ++c) names.push_back(pick(random, kNames));
        for (const std::string& n : names)
            someName = someName || tarnsplit::write::readAs(n, '.') != tarnsplit::table::FieldKind::Blank;
    }
    return names;
}

// How many tables: TARNSPLIT_TABLE_ROUND_TRIPS (ctest asks for tens of
// thousands natively, fewer under an emulator or a sanitizer).
int rounds() {
    const char* text = std::getenv("TARNSPLIT_TABLE_ROUND_TRIPS");
    return text ? std::atoi(text) : 2000;
}

TEST(TableRoundTrip, WhatIsWrittenReadsBack) {
    std::mt19937_64 random(20261213);
    for (int round = 0, last = rounds(); round < last; ++round) {
        const std::size_t rows = random() % 6, cols = 1 + random() % 4;
        std::vector<double> values(rows * cols);  // column by column
        for (double& v : values) v = randomValue(random);
        const WriteOptions options = randomOptions(random);
        const bool withHeader = random() % 2;
        const std::vector<std::string> names = withHeader ? randomNames(random, cols) : std::vector<std::string>();

        tarnsplit::write::Matrix m;
        m.data = values.data();
        m.rows = rows;
        m.cols = cols;
        TextOutput out;
        out.text = tarnsplit::write::fileStart(withHeader ? &names : nullptr, cols, options);
        std::uint64_t startLines = 0;  // CR LF as one; a sep= line is none of them
        for (std::size_t i = tarnsplit::table::sepLineLength(out.text.data(), out.text.size()); i < out.text.size(); ++i)
            if (out.text[i] == '\r' || (out.text[i] == '\n' && (i == 0 || out.text[i - 1] != '\r'))) ++startLines;
        WriteOptions rowOptions = options;
        rowOptions.firstRowStartsFile = !withHeader;
        ASSERT_EQ(tarnsplit::write::writeTable(m, rowOptions, out, 1, nullptr), tarnsplit::write::Status::Ok);

        // The header is found where a name stands above a column with a
        // number in it (a column of nothing but a missing text that reads
        // as text is none); where none does, the reader is told.
        // A header alone needs a name that reads as text even unquoted: a
        // lone record of values ("2020-01-01", quoted or not) is data.
        tarnsplit::table::Given given;
        tarnsplit::table::Options read;
        bool found = false;
        const tarnsplit::write::ReadsAsValue readsAsValue(options.missing);
        for (std::size_t c = 0; c < cols && withHeader; ++c) {
            bool number = false;
            for (std::size_t r = 0; r < rows; ++r) number = number || !std::isnan(values[c * rows + r]);
            const bool nameIsText = tarnsplit::write::readAs(names[c], '.') != tarnsplit::table::FieldKind::Blank;
            found = found || (nameIsText && number) ||
                    (rows == 0 && !names[c].empty() && !readsAsValue(names[c].data(), names[c].size()));
        }
        if (withHeader && !found) {
            given.headerLines = true;
            read.headerLines = startLines;
        }
        MemorySource source(out.text);
        int error = 0;
        ASSERT_EQ(tarnsplit::table::detectOptions(source, given, read, error), tarnsplit::table::Status::Ok);
        const TableResult got = tableOf(out.text, read);

        const std::string context = "round " + std::to_string(round) + ", file:\n" + out.text;
        ASSERT_EQ(got.status, tarnsplit::table::Status::Ok) << context;
        if (rows == 0 && !withHeader) {
            EXPECT_EQ(got.rows, 0u) << context;
            continue;
        }
        ASSERT_EQ(got.rows, rows) << context;
        ASSERT_EQ(got.cols, cols) << context;
        EXPECT_EQ(got.names, names) << context;
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t c = 0; c < cols; ++c) {
                const double want = values[c * rows + r], have = got.values[r * cols + c];
                const bool same = sameValue(want, have);
                EXPECT_TRUE(same) << "row " << r << ", column " << c << ": " << have << " for " << want << "\n"
                                  << context;
            }
        if (HasFailure()) break;
    }
}

// 64-bit integers of both kinds, the ends of their ranges and those a
// double rounds among them, read back exactly with exactIntegers: the
// double where it is exact, else the integer kept beside it.
TEST(TableRoundTrip, SixtyFourBitIntegersReadBack) {
    std::mt19937_64 random(20261214);
    for (int round = 0, last = rounds() / 10 + 1; round < last; ++round) {
        const bool isSigned = random() % 2;
        const std::size_t rows = 1 + random() % 5, cols = 1 + random() % 3;
        std::vector<std::uint64_t> values(rows * cols);  // column by column, the bits of either type
        for (std::uint64_t& v : values) {
            switch (random() % 4) {
                case 0: v = isSigned ? (random() % 2 ? 0x7fffffffffffffffu : 0x8000000000000000u) : ~std::uint64_t{0}; break;
                case 1: v = (std::uint64_t{1} << 53) + random() % 5 - 2; break;
                case 2: v = random() % 1000; break;
                default: v = random(); break;
            }
        }
        tarnsplit::write::Matrix m;
        m.data = values.data();
        m.type = isSigned ? tarnsplit::write::ElementType::Int64 : tarnsplit::write::ElementType::UInt64;
        m.rows = rows;
        m.cols = cols;
        const WriteOptions options = randomOptions(random);
        TextOutput out;
        WriteOptions rowOptions = options;
        rowOptions.firstRowStartsFile = true;
        ASSERT_EQ(tarnsplit::write::writeTable(m, rowOptions, out, 1, nullptr), tarnsplit::write::Status::Ok);

        tarnsplit::table::Options read;
        MemorySource source(out.text);
        int error = 0;
        ASSERT_EQ(tarnsplit::table::detectOptions(source, tarnsplit::table::Given(), read, error),
                  tarnsplit::table::Status::Ok);
        read.exactIntegers = true;
        const TableResult got = tableOf(out.text, read);
        const std::string context = "round " + std::to_string(round) + ", file:\n" + out.text;
        ASSERT_EQ(got.status, tarnsplit::table::Status::Ok) << context;
        ASSERT_EQ(got.rows, rows) << context;
        ASSERT_EQ(got.cols, cols) << context;
        std::size_t kept = 0;
        for (std::size_t c = 0; c < cols; ++c)
            for (std::size_t r = 0; r < rows; ++r) {
                const double value = got.values[r * cols + c];
                std::uint64_t have;
                if (kept < got.details.integers.size() && got.details.integers[kept].element == c * rows + r) {
                    const auto& n = got.details.integers[kept++];
                    const tarnsplit::number::ExactInteger exact{n.magnitude, n.negative};
                    have = isSigned ? static_cast<std::uint64_t>(tarnsplit::number::toInt64(exact))
                                    : tarnsplit::number::toUInt64(exact);
                } else {
                    ASSERT_FALSE(tarnsplit::number::mayRoundInteger(value)) << context;
                    have = isSigned ? static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                    : static_cast<std::uint64_t>(value);
                }
                EXPECT_EQ(have, values[c * rows + r]) << "row " << r << ", column " << c << "\n" << context;
            }
        EXPECT_EQ(kept, got.details.integers.size()) << context;
        if (HasFailure()) break;
    }
}

// Date columns in every layout beside a column of numbers, under every
// delimiter: each value the reader gives for a date is written and read
// back exactly, told the layout and the MissingText alone (and a
// delimiter no reader looks for, "/").
TEST(TableRoundTrip, DatesReadBack) {
    using tarnsplit::date::DateValue;
    static const std::vector<std::string> kLayouts = {"",         "yyyy-mm-dd",           "mm/dd/yyyy",
                                                      "yyyymmdd", "dd.mm.yyyy HH:MM",     "dd-mmm-yyyy HH:MM PM",
                                                      "mm/dd/yy", "yyyy-mm-dd HH:MM:SS.FFF"};
    std::mt19937_64 random(20261217);
    for (int round = 0, last = rounds() / 4 + 1; round < last; ++round) {
        const std::string& format = pick(random, kLayouts);
        tarnsplit::date::DateLayout layout;
        std::string why;
        ASSERT_TRUE(format.empty() || layout.compile(format, why)) << format << ": " << why;
        const std::size_t rows = 1 + random() % 5;
        std::vector<double> values(2 * rows);  // dates, then numbers
        for (std::size_t r = 0; r < rows; ++r) {
            values[rows + r] = std::floor(randomValue(random)) + 0.5;  // no number a layout takes for a date
            if (random() % 6 == 0) {
                values[r] = NAN;
                continue;
            }
            // A moment of the layout's years, as its text reads back: what the reader gives.
            const bool twoDigits = format.find("yy") != std::string::npos && format.find("yyyy") == std::string::npos;
            const double first = twoDigits ? 719164 : 367, span = twoDigits ? 36000 : 3652000;
            const double moment = first + std::floor(span * (random() % 1000000) / 1e6) +
                                  (random() % 3 == 0 ? 0 : static_cast<double>(random() % 86400000) / 86400000);
            char text[64];
            const char* const end = format.empty()
                                        ? tarnsplit::date::isoDateText(text, moment, DateValue::Datenum, false)
                                        : tarnsplit::date::layoutText(text, moment, DateValue::Datenum, layout);
            ASSERT_TRUE(format.empty() ? tarnsplit::date::readIsoDate(text, end, DateValue::Datenum, values[r])
                                       : layout.read(text, end, DateValue::Datenum, values[r]))
                << std::string(static_cast<const char*>(text), end);
        }
        WriteOptions options;
        do {
            options = randomOptions(random);
            options.number.decimal = '.';
            options.delimiter = pick(random, std::vector<char>{',', ';', '\t', '|', ' ', '/'});
        } while (tarnsplit::write::optionsProblem(options) != nullptr);
        options.dateLayout = layout;
        tarnsplit::write::Matrix m;
        m.data = values.data();
        m.rows = rows;
        m.cols = 2;
        std::uint64_t badRow = 0, badCol = 0;
        ASSERT_TRUE(tarnsplit::write::dateStyles(m, {0}, DateValue::Datenum, layout, options.dates, badRow, badCol))
            << "row " << badRow;
        const std::vector<std::string> names = {"when", "x"};
        TextOutput out;
        out.text = tarnsplit::write::fileStart(&names, 2, options);
        ASSERT_EQ(tarnsplit::write::writeTable(m, options, out, 1, nullptr), tarnsplit::write::Status::Ok);

        tarnsplit::table::Given given;
        tarnsplit::table::Options read;
        read.dates = tarnsplit::table::Options::Dates::Datenum;
        read.dateFormat = format;
        // A text in a column makes it no date column: the reader is told the
        // writer's MissingText (as a caller gives MissingValues), but for
        // "NaN", the writer's default, and the reader's own marks.
        const std::vector<std::string> own = read.missing;
        if (options.missing != "NaN" && std::find(own.begin(), own.end(), options.missing) == own.end())
            read.missing.push_back(options.missing);
        if (options.delimiter == '/') {
            given.delimiter = true;
            read.delimiter = '/';
        }
        MemorySource source(out.text);
        int error = 0;
        ASSERT_EQ(tarnsplit::table::detectOptions(source, given, read, error), tarnsplit::table::Status::Ok);
        const TableResult got = tableOf(out.text, read);
        const std::string context = "round " + std::to_string(round) + ", layout " + format + ", file:\n" + out.text;
        ASSERT_EQ(got.status, tarnsplit::table::Status::Ok) << context;
        ASSERT_EQ(got.rows, rows) << context;
        ASSERT_EQ(got.cols, 2u) << context;
        EXPECT_EQ(got.names, names) << context;
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t c = 0; c < 2; ++c) {
                const double want = values[c * rows + r], have = got.values[r * 2 + c];
                const bool same = sameValue(want, have);
                EXPECT_TRUE(same) << "row " << r << ", column " << c << ": " << have << " for " << want << "\n"
                                  << context;
            }
        if (HasFailure()) break;
    }
}

// Complex matrices: each element back exactly, its real part in the
// matrix and its imaginary one beside it; NaN in either part as missing.
TEST(TableRoundTrip, ComplexNumbersReadBack) {
    std::mt19937_64 random(20261215);
    for (int round = 0, last = rounds() / 4 + 1; round < last; ++round) {
        const std::size_t rows = 1 + random() % 5, cols = 1 + random() % 3;
        std::vector<double> parts(2 * rows * cols);  // element by element: real, imaginary
        for (std::size_t e = 0; e < rows * cols; ++e) {
            parts[2 * e] = randomValue(random);
            do parts[2 * e + 1] = randomValue(random);
            while (std::isinf(parts[2 * e + 1]));  // refused: no text reads back as one
        }
        const bool isSingle = random() % 4 == 0;
        std::vector<float> singles(parts.begin(), parts.end());
        for (std::size_t e = 1; e < singles.size(); e += 2)
            if (std::isinf(singles[e])) singles[e] = 1;  // a double too large for a single
        tarnsplit::write::Matrix m;
        m.data = isSingle ? static_cast<const void*>(singles.data()) : parts.data();
        m.type = isSingle ? tarnsplit::write::ElementType::ComplexSingle : tarnsplit::write::ElementType::ComplexDouble;
        m.rows = rows;
        m.cols = cols;
        WriteOptions options = randomOptions(random);
        options.firstRowStartsFile = true;
        TextOutput out;
        out.text = tarnsplit::write::fileStart(nullptr, cols, options);
        ASSERT_EQ(tarnsplit::write::writeTable(m, options, out, 1, nullptr), tarnsplit::write::Status::Ok);

        tarnsplit::table::Options read;
        MemorySource source(out.text);
        int error = 0;
        ASSERT_EQ(tarnsplit::table::detectOptions(source, tarnsplit::table::Given(), read, error),
                  tarnsplit::table::Status::Ok);
        const TableResult got = tableOf(out.text, read);
        const std::string context = "round " + std::to_string(round) + ", file:\n" + out.text;
        ASSERT_EQ(got.status, tarnsplit::table::Status::Ok) << context;
        ASSERT_EQ(got.rows, rows) << context;
        ASSERT_EQ(got.cols, cols) << context;
        std::size_t kept = 0;
        for (std::size_t c = 0; c < cols; ++c)
            for (std::size_t r = 0; r < rows; ++r) {
                const std::size_t e = c * rows + r;
                const double real = isSingle ? singles[2 * e] : parts[2 * e];
                const double imaginary = isSingle ? singles[2 * e + 1] : parts[2 * e + 1];
                // A single's text reads as the double nearest to it, which
                // rounds to the single.
                double have = got.values[r * cols + c];
                if (isSingle) have = static_cast<float>(have);
                if (std::isnan(real) || std::isnan(imaginary)) {
                    EXPECT_TRUE(std::isnan(have)) << "row " << r << ", column " << c << "\n" << context;
                    continue;
                }
                ASSERT_LT(kept, got.details.imaginary.size()) << context;
                tarnsplit::table::NumberDetails::Imaginary part = got.details.imaginary[kept++];
                if (isSingle) part.value = static_cast<float>(part.value);
                EXPECT_EQ(part.element, e) << context;
                EXPECT_EQ(std::memcmp(&have, &real, sizeof real), 0)
                    << "row " << r << ", column " << c << ": " << have << " for " << real << "\n" << context;
                EXPECT_EQ(std::memcmp(&part.value, &imaginary, sizeof imaginary), 0)
                    << "row " << r << ", column " << c << ": " << part.value << "i for " << imaginary << "i\n"
                    << context;
            }
        if (HasFailure()) break;
    }
}

// Texts that look like numbers, missing texts or dates, among numbers:
// written quoted, read back as those texts by a reader that keeps quoted
// values as text (Options::quotedText) where a number stands unquoted.
TEST(TableRoundTrip, NumberLikeTextsReadBack) {
    static const std::vector<std::string> kTexts = {
        "007", "NaN", "1e5", "-1.5", "1d5", "1D+05", "2i", "1+2j", "NA", "N/A", "2020-01-01", "2020-01-01 12:00",
        "Inf", " 12", "0x1A", "abc", "x1", "i", "missing", "-", "n/a", "%miss"};
    std::mt19937_64 random(20261216);
    for (int round = 0, last = rounds() / 4 + 1; round < last; ++round) {
        const std::size_t rows = 1 + random() % 5, cols = 1 + random() % 4;
        std::vector<double> values(rows * cols);
        for (double& v : values) v = randomValue(random);
        tarnsplit::write::TextColumns texts(cols);
        for (std::size_t c = 0; c < cols; ++c) {
            if (random() % 3 == 0) continue;
            texts[c].resize(rows);
            for (std::size_t r = 0; r < rows; ++r)
                if (random() % 2) {
                    const std::string& t = pick(random, kTexts);
                    texts[c][r] = tarnsplit::write::Text{t.data(), t.size()};
                }
        }
        // A number unquoted somewhere: without one, quotes cannot tell.
        values[0] = 1.5;
        if (!texts[0].empty()) texts[0][0] = tarnsplit::write::Text();
        tarnsplit::write::Matrix m;
        m.data = values.data();
        m.rows = rows;
        m.cols = cols;
        m.texts = &texts;
        WriteOptions options = randomOptions(random);
        options.firstRowStartsFile = true;
        TextOutput out;
        out.text = tarnsplit::write::fileStart(nullptr, cols, options);
        ASSERT_EQ(tarnsplit::write::writeTable(m, options, out, 1, nullptr), tarnsplit::write::Status::Ok);

        // A first row of texts above numbers would be names.
        tarnsplit::table::Given given;
        given.headerLines = true;
        tarnsplit::table::Options read;  // no header lines: a "sep=" line is none
        MemorySource source(out.text);
        int error = 0;
        ASSERT_EQ(tarnsplit::table::detectOptions(source, given, read, error), tarnsplit::table::Status::Ok);
        read.quotedText = true;
        const TableResult got = tableOf(out.text, read);
        const std::string context = "round " + std::to_string(round) + ", file:\n" + out.text;
        ASSERT_EQ(got.status, tarnsplit::table::Status::Ok) << context;
        ASSERT_EQ(got.rows, rows) << context;
        ASSERT_EQ(got.cols, cols) << context;
        for (std::size_t c = 0; c < cols; ++c)
            for (std::size_t r = 0; r < rows; ++r) {
                const double have = got.values[r * cols + c];
                const tarnsplit::write::Text* text = texts[c].empty() || !texts[c][r].data ? nullptr : &texts[c][r];
                if (!text) {
                    const double want = values[c * rows + r];
                    const bool same = sameValue(want, have);
                    EXPECT_TRUE(same) << "row " << r << ", column " << c << ": " << have << " for " << want << "\n"
                                      << context;
                    continue;
                }
                EXPECT_TRUE(std::isnan(have)) << "row " << r << ", column " << c << "\n" << context;
                ASSERT_EQ(got.textColumns[c], 1) << "column " << c << "\n" << context;
                EXPECT_EQ(got.texts[c][r], std::string(text->data, text->size))
                    << "row " << r << ", column " << c << "\n" << context;
            }
        if (HasFailure()) break;
    }
}

}  // namespace
