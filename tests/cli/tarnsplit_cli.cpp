// tarnsplit-cli: runs mexFunction through the test host on the bytes of
// standard input, taken as one 1 x N text, and prints the row.
//
//   tarnsplit-cli [--decimal | --bits] [--nargs K] < text
//
// One element a line: C99 hexadecimal (%a) by default, %.17g with --decimal,
// the 16 hexadecimal digits of the IEEE 754 bits with --bits (as Octave's
// num2hex). A failing call prints the module's message on standard error and
// exits 1; wrong usage exits 2; a host-side problem (guard damage, a leak,
// a module that cannot be loaded) exits 3.
//
// The same program on Windows loads tarnsplit.dll from its own folder; its
// output is byte for byte the Linux one's: standard streams in binary mode,
// MinGW's own printf (C99 %a), and a NaN printed with its sign.
#include "module_entry.h"
#include "test_host.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

namespace {

int usage() {
    std::fputs("usage: tarnsplit-cli [--decimal | --bits] [--nargs K] < text\n", stderr);
    return 2;
}

std::string readAll(std::FILE* in) {
    std::string bytes;
    char chunk[1 << 16];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, got);
    return bytes;
}

// One element and its newline, in the chosen form, into line.
int formatValue(char* line, std::size_t size, double v, bool decimal) {
    if (std::isnan(v)) return std::snprintf(line, size, "%snan\n", std::signbit(v) ? "-" : "");
    return std::snprintf(line, size, decimal ? "%.17g\n" : "%a\n", v);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    enum class Format { Hex, Decimal, Bits } format = Format::Hex;
    int nargs = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--decimal") == 0) {
            format = Format::Decimal;
        } else if (std::strcmp(argv[i], "--bits") == 0) {
            format = Format::Bits;
        } else if (std::strcmp(argv[i], "--nargs") == 0 && i + 1 < argc) {
            char* end;
            const long k = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || end == argv[i] || k < 0 || k > 64) return usage();
            nargs = static_cast<int>(k);
        } else {
            return usage();
        }
    }

    const testhost::Entry entry = moduleEntry();
    if (!entry) return 3;
    const std::string input = readAll(stdin);
    testhost::TestHost host(entry);
    const mxArray* argument = host.text(input);
    const std::vector<const mxArray*> arguments(static_cast<std::size_t>(nargs), argument);
    const testhost::CallResult result = host.call(1, arguments);

    for (const std::string& problem : result.problems) std::fprintf(stderr, "host: %s\n", problem.c_str());
    if (!result.problems.empty()) return 3;
    if (result.failed) {
        std::fputs(result.message.c_str(), stderr);
        std::fputc('\n', stderr);
        return 1;
    }

    std::string out;
    char line[40];
    for (double v : testhost::TestHost::elements(result.slots[0])) {
        int n;
        if (format != Format::Bits) {
            n = formatValue(line, sizeof line, v, format == Format::Decimal);
        } else {
            std::uint64_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            n = std::snprintf(line, sizeof line, "%016llx\n", static_cast<unsigned long long>(bits));
        }
        out.append(line, static_cast<std::size_t>(n));
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
