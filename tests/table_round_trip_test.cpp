// What the writer writes, with any of its options, the reader gives back
// with none: random matrices (NaN, infinities, -0, numbers whose decimal
// comma looks like a thousands separator) under random delimiters, decimal
// marks, missing texts, line ends and headers whose names hold delimiters,
// quotes, line ends, comment marks and texts that read as numbers.
#include "detect.h"
#include "field_number.h"
#include "sep_line.h"
#include "table_of.h"
#include "text_output.h"
#include "write_table.h"

#include <gtest/gtest.h>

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

std::vector<std::string> randomNames(std::mt19937_64& random, std::size_t cols) {
    static const std::vector<std::string> kNames = {
        "x",     "Temp\n(C)", "cr\rname", "2019", "-1.5e3", "a,b",  "say \"hi\"", "#id", "%p",    "NA",
        "",      " pad ",     "t\tu",     "y z",  "sep=;",  "a;b",  "1,5",        "nan", "inf",   "a|b"};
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
        tarnsplit::table::Given given;
        tarnsplit::table::Options read;
        bool found = false;
        for (std::size_t c = 0; c < cols && withHeader; ++c) {
            bool number = false;
            for (std::size_t r = 0; r < rows; ++r) number = number || !std::isnan(values[c * rows + r]);
            const bool nameIsText = tarnsplit::write::readAs(names[c], '.') != tarnsplit::table::FieldKind::Blank;
            found = found || (nameIsText && (number || rows == 0));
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
                const bool same = std::isnan(want) ? std::isnan(have) : std::memcmp(&want, &have, sizeof want) == 0;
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

}  // namespace
