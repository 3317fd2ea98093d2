// libFuzzer target for the table rule: the first byte picks the options
// (delimiter, header lines, EmptyValue) and how the file is read (threads,
// window and chunk sizes, down to one byte); the rest is the file. Any
// sanitizer report, or a matrix, names or error that differ from the slow
// reference's, is a finding.
#include "reference_table.h"
#include "table_of.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned pick = data[0];
    static const char kDelimiters[] = {',', ';', '\t', '|', 'e', 'x'};
    tarnsplit::table::Options options;
    options.delimiter = kDelimiters[pick % 6];
    options.headerLines = (pick / 6) % 3;
    if (pick & 0x80) options.emptyValue = -1;
    tarnsplit::table::Sizes sizes;
    if (pick & 0x40) {
        sizes.window = 1 + (pick % 7);
        sizes.chunk = 1 + (pick % 5);
    }
    const unsigned threads = 1 + (pick >> 4) % 3;

    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const TableResult got = tableOf(bytes, options, threads, sizes);
    const TableResult want = reference::table(bytes, options);
    if (!reference::sameTable(got, want)) {
        std::fprintf(stderr, "options byte %u\n got  %s\n want %s\n", pick, reference::describe(got).c_str(),
                     reference::describe(want).c_str());
        std::abort();
    }
    return 0;
}
