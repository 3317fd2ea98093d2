// Generated tables of every shape - plain numbers, hard decimals, empty
// fields, quoted numbers and quoted text holding delimiters, line ends and
// doubled quotes, hostile fields, ragged and empty records, CR LF, a byte
// order mark, header lines, other delimiters, runs of blanks, mixed line
// ends, comment lines, decimal commas, a delimiter after every record,
// missing texts, chosen columns, quoted numbers read as text - read by the
// table rule must
// give the slow reference's matrix bit for bit: with one thread and the
// real sizes, and with windows and chunks so small that the window edges
// and the cuts between chunks fall at every position, on 1 to 4 threads.
#include "reference_table.h"
#include "table_of.h"
#include "text_generator.h"

#include <gtest/gtest.h>

namespace {

using Shape = TextGenerator::TableShape;

void expectSameTable(const std::string& text, const tarnsplit::table::Options& options, const char* what) {
    const TableResult want = reference::table(text, options);
    ASSERT_TRUE(reference::sameTable(tableOf(text, options), want))
        << what << ": one thread\n got  " << reference::describe(tableOf(text, options)) << "\n want "
        << reference::describe(want);
    for (unsigned threads = 1; threads <= 4; ++threads) {
        for (std::size_t window : {1, 2, 5, 16, 63, 64, 65, 200}) {
            tarnsplit::table::Sizes sizes;
            sizes.window = window;
            sizes.chunk = threads;  // a cut at (nearly) every record
            const TableResult got = tableOf(text, options, threads, sizes);
            ASSERT_TRUE(reference::sameTable(got, want))
                << what << ": " << threads << " threads, window " << window << "\n got  "
                << reference::describe(got) << "\n want " << reference::describe(want);
        }
    }
}

TEST(TableDifferential, EveryShape) {
    TextGenerator generator(TextGenerator::seedFromEnvironment());
    struct Named {
        const char* what;
        Shape shape;
    };
    Shape plain;
    Shape empties = plain;
    empties.emptyPercent = 15;
    Shape quoted = plain;
    quoted.quotedPercent = 20;
    quoted.emptyPercent = 5;
    Shape hostile = plain;
    hostile.hostilePercent = 30;
    hostile.quotedPercent = 10;
    hostile.ragged = true;
    Shape crlf = quoted;
    crlf.crlf = true;
    crlf.bom = true;
    crlf.header = 2;
    Shape semicolons = hostile;
    semicolons.delimiter = ';';
    Shape tabs = quoted;
    tabs.delimiter = '\t';
    tabs.ragged = true;
    Shape wide = plain;
    wide.rows = 3;
    wide.cols = 300;
    Shape spaces = hostile;
    spaces.delimiter = ' ';
    spaces.quotedPercent = 15;
    spaces.header = 1;
    Shape lineEnds = quoted;
    lineEnds.mixedLineEnds = true;
    lineEnds.ragged = true;
    lineEnds.commentPercent = 10;
    Shape commas = hostile;
    commas.delimiter = ';';
    commas.decimal = ',';
    commas.quotedPercent = 10;
    commas.emptyPercent = 10;
    Shape trailing = empties;
    trailing.trailingDelimiters = 1;
    trailing.header = 1;
    Shape severalTrailing = hostile;
    severalTrailing.trailingDelimiters = 3;
    severalTrailing.emptyPercent = 30;
    const Named shapes[] = {{"plain", plain},
                            {"empty fields", empties},
                            {"quoted", quoted},
                            {"hostile, ragged", hostile},
                            {"CR LF, BOM, header", crlf},
                            {"semicolons", semicolons},
                            {"tabs", tabs},
                            {"wide", wide},
                            {"whitespace", spaces},
                            {"mixed line ends, comments", lineEnds},
                            {"decimal commas", commas},
                            {"a delimiter after every record", trailing},
                            {"three after every record, ragged", severalTrailing}};
    for (const Named& named : shapes) {
        for (int i = 0; i < 6; ++i) {
            tarnsplit::table::Options options;
            options.delimiter = named.shape.delimiter;
            options.decimal = named.shape.decimal;
            options.headerLines = named.shape.header;
            if (named.shape.commentPercent > 0) options.comment = "#";
            if (i % 2) options.emptyValue = -1;
            if (i == 4) options.missing = {"NA", "-1", "5\"x"};
            if (i == 5 && named.shape.cols >= 3 && !named.shape.ragged) options.columns = {2, 0};
            if (i == 3) options.rows = named.shape.rows / 3;  // the first rows alone
            options.quotedText = i == 2 || i == 5;  // quoted numbers as text, unquoted ones beside
            expectSameTable(generator.table(named.shape), options, named.what);
        }
    }
}

}  // namespace
