// tarnsplit-gen: writes a generated number-list text to standard output, for
// tests that feed the same bytes to several programs.
//
//   tarnsplit-gen SEED PLAIN HARD MIXED
//
// PLAIN ordinary numbers, then HARD hard-to-round decimals, then MIXED
// hostile fragments of 60 pieces, joined by commas.
#include "text_generator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: tarnsplit-gen SEED PLAIN HARD MIXED\n", stderr);
        return 2;
    }
    TextGenerator generator(std::strtoull(argv[1], nullptr, 0));
    std::string text = generator.plainNumbers(std::strtoul(argv[2], nullptr, 10));
    text += ',' + generator.hardDecimals(std::strtoul(argv[3], nullptr, 10));
    for (unsigned long i = std::strtoul(argv[4], nullptr, 10); i > 0; --i) text += ',' + generator.mixed(60);
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
