// Reads the numbers given as its one argument with the rule, once under each
// x87 setting that a 32-bit host may leave (53-bit precision as Windows sets
// it, 64-bit as Linux does, 24-bit, and each rounding mode), and prints a line
// of the values' bits for each. Built by check_x86_32_flags.sh with the flags
// that the package's build chose, for 32-bit x86.
#include "float_control.h"
#include "number_list.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const unsigned short settings[] = {0x037F, 0x027F, 0x007F, 0x0F7F, 0x077F, 0x0B7F};
    for (unsigned short setting : settings) {
        std::vector<char> text(argv[1], argv[1] + std::strlen(argv[1]) + 1);
        const std::size_t length = text.size() - 1;
        std::vector<double> row(countListValues(text.data(), length), 0.0);
        floatcontrol::setX87(setting);
        parseListValues(text.data(), length, row.data());
        floatcontrol::setX87(0x037F);
        std::printf("%04x:", setting);
        for (double value : row) {
            std::uint64_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            std::printf(" %016llx", static_cast<unsigned long long>(bits));
        }
        std::printf("\n");
    }
    return 0;
}
