// The record grammar (record_grammar.h): the runs that lexField skips are
// exactly the bytes that step() takes without a change, for every delimiter;
// and no delimiter the rule allows can be taken into a number, on one
// thread or several.
#include "record_grammar.h"
#include "reference_table.h"
#include "table_of.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using tarnsplit::table::RecordGrammar;

namespace {

// Every delimiter the rule allows (' ' standing for whitespace), with
// either decimal mark.
std::vector<tarnsplit::table::Options> allowedDelimiters() {
    std::vector<tarnsplit::table::Options> out;
    for (char decimal : {'.', ','}) {
        for (int b = 0; b < 256; ++b) {
            tarnsplit::table::Options options;
            options.delimiter = static_cast<char>(b);
            options.decimal = decimal;
            if (tarnsplit::table::optionsValid(options)) out.push_back(options);
        }
    }
    return out;
}

TEST(RecordGrammar, RunsSkipOnlyWhatStepTakesUnchanged) {
    for (const tarnsplit::table::Options& options : allowedDelimiters()) {
        const char delimiter = options.delimiter;
        const RecordGrammar grammar(options);
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const char bytes[2] = {c, '\0'};
            RecordGrammar::State state = RecordGrammar::kUnquoted;
            const bool taken = grammar.step(state, c) == RecordGrammar::kNone && state == RecordGrammar::kUnquoted;
            EXPECT_EQ(grammar.runEnd(bytes, bytes + 1) == bytes + 1, taken) << "delimiter " << static_cast<int>(static_cast<unsigned char>(delimiter)) << ", unquoted byte " << b;
            state = RecordGrammar::kQuoted;
            const RecordGrammar::Event event = grammar.step(state, c);
            const bool quotedTaken = (event == RecordGrammar::kNone || event == RecordGrammar::kLineInQuotes) &&
                                     state == RecordGrammar::kQuoted;
            EXPECT_EQ(RecordGrammar::quotedRunEnd(bytes, bytes + 1) == bytes + 1, quotedTaken) << "quoted byte " << b;
            // Blanks skipped sixteen at a time stop at the first byte that
            // is none, wherever it stands.
            for (std::size_t at : {0u, 15u, 16u, 33u}) {
                std::string run(40, ' ');
                run[at / 2] = '\t';
                run[at] = c;
                const char* const stop = grammar.skipBlanks(run.data(), run.data() + run.size());
                std::size_t want = 0;
                while (want < run.size() && grammar.isBlank(run[want])) ++want;
                EXPECT_EQ(static_cast<std::size_t>(stop - run.data()), want) << "byte " << b << " at " << at;
            }
        }
    }
}

// Tokens whose number syntax takes letters, digits, '_', '(' and ')': a
// delimiter among those must still split them where the scan counted it.
TEST(RecordGrammar, NoDelimiterIsTakenIntoANumber) {
    const char* const kShapes[] = {"nan(1b2)", "nan(0x7b)", "nan(a_b)", "nan()", "-nan(x)", "1e5", "1E+5", "2.5e-3",
                                   "inf",      "-Infinity", "infinit",  "0x1p3", "1_0",    "(1)",  "5d",   "7:8",
                                   "#9",       "1,5",       "1.5",      "1;2",      "1|2",   "1\t2",   "x1",   "e",    ""};
    tarnsplit::table::Sizes tiny;
    tiny.window = 5;
    tiny.chunk = 3;
    for (const tarnsplit::table::Options& options : allowedDelimiters()) {
        const char delimiter = options.delimiter;
        std::string bytes;
        for (const char* a : kShapes) {
            for (const char* b : {"nan(1b2)", "1e5", "inf"}) {
                bytes += a;
                bytes += delimiter;
                bytes += b;
                bytes += delimiter;
                bytes += "5\n";
            }
        }
        const TableResult want = reference::table(bytes, options);
        for (const TableResult& got : {tableOf(bytes, options), tableOf(bytes, options, 3, tiny)})
            ASSERT_TRUE(reference::sameTable(got, want))
                << "delimiter " << static_cast<int>(static_cast<unsigned char>(delimiter)) << ", decimal "
                << options.decimal << "\ngot "
                << reference::describe(got) << "\nwant " << reference::describe(want);
    }
}

}  // namespace
