// libFuzzer target for the table rule: two bytes pick the options (header
// lines, EmptyValue, any delimiter the rule allows) and how the file is read
// (threads, window and chunk sizes, down to one byte); the rest is the file
// (table_fuzz_options.h). Any sanitizer report, or a matrix, names or error
// that differ from the slow reference's, is a finding.
#include "reference_table.h"
#include "table_fuzz_options.h"
#include "table_of.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const unsigned pick = data[0];
    tarnsplit::table::Options options;
    options.headerLines = pick % 3;
    const unsigned threads = 1 + (pick / 3) % 3;
    if (pick & 0x80) options.emptyValue = -1;
    tarnsplit::table::Sizes sizes;
    if (pick & 0x40) {
        sizes.window = 1 + (pick % 7);
        sizes.chunk = 1 + (pick % 5);
    }
    options.delimiter = fuzzDelimiters()[data[1] % fuzzDelimiters().size()];

    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    const TableResult got = tableOf(bytes, options, threads, sizes);
    const TableResult want = reference::table(bytes, options);
    if (!reference::sameTable(got, want)) {
        std::fprintf(stderr, "options bytes %u %u\n got  %s\n want %s\n", pick, data[1], reference::describe(got).c_str(),
                     reference::describe(want).c_str());
        std::abort();
    }
    return 0;
}
