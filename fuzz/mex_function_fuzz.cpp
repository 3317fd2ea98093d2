// libFuzzer target: arbitrary bytes as the one text argument of mexFunction,
// run through the strict test host. Any host-side problem (guard bytes around
// the buffer or the row touched, a block not released, a slot overrun), a
// failed call, or a row that differs from the reference is a finding. Each
// walk through the tokens also runs on its own, whichever the module picks.
#include "list_walks.h"
#include "number_list.h"
#include "reference_row.h"
#include "test_host.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void expectRow(const char* by, std::string_view text, const std::vector<double>& got, const std::vector<double>& want) {
    if (reference::sameRow(got, want)) return;
    std::fprintf(stderr, "%s: text \"%s\"\n got  %s\n want %s\n", by, reference::printable(text).c_str(),
                 reference::describe(got).c_str(), reference::describe(want).c_str());
    std::abort();
}

// A buffer and a row of exactly the sizes the rule is given, so that the
// sanitizer sees any access beyond them. The walk reads the text up to its
// first zero byte, as the rule does.
std::vector<double> rowByWalk(std::string_view text, double* (*walk)(const char*, const char*, double*)) {
    const std::vector<char> buffer(text.begin(), text.end());
    std::vector<double> row(tarnsplit::list::countListValues(buffer.data(), buffer.size()));
    const std::size_t proper = std::min(text.size(), text.find('\0'));
    std::fill(walk(buffer.data(), buffer.data() + proper, row.data()), row.data() + row.size(), 0.0);
    return row;
}

}  // namespace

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
    const std::vector<double> want = reference::row(text);
    expectRow("mexFunction", text, testhost::TestHost::elements(r.slots[0]), want);
    expectRow("branch walk", text, rowByWalk(text, tarnsplit::list::parseByBranches), want);
#if defined(__SSE2__)
    expectRow("window walk", text, rowByWalk(text, tarnsplit::list::parseByWindows), want);
#endif
    return 0;
}
