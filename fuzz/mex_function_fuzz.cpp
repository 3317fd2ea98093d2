// libFuzzer target: arbitrary bytes as the one text argument of mexFunction,
// run through the strict test host. Any host-side problem (guard bytes around
// the buffer or the row touched, a block not released, a slot overrun), a
// failed call, or a row that differs from the reference is a finding.
#include "reference_row.h"
#include "test_host.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    testhost::TestHost host;
    const testhost::CallResult r = host.call(1, {host.text(text)});

    for (const std::string& problem : r.problems) std::fprintf(stderr, "host: %s\n", problem.c_str());
    if (!r.problems.empty()) std::abort();
    if (r.failed || !r.slots[0]) {
        std::fprintf(stderr, "the call failed: %s\n", r.message.c_str());
        std::abort();
    }
    const std::vector<double> got = testhost::TestHost::elements(r.slots[0]);
    const std::vector<double> want = reference::row(text);
    if (!reference::sameRow(got, want)) {
        std::fprintf(stderr, "text \"%s\"\n got  %s\n want %s\n", reference::printable(text).c_str(),
                     reference::describe(got).c_str(), reference::describe(want).c_str());
        std::abort();
    }
    return 0;
}
