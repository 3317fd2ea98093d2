// Reads the numbers given as its one argument with the rule, once under each
// x87 setting that a 32-bit host may leave, and prints a line of the values'
// bits for each. Built by check_x86_32_flags.sh with the flags that the
// package's build chose, for 32-bit x86.
#include "float_control.h"
#include "number_list.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    for (const floatcontrol::HostSetting& host : floatcontrol::kHostSettings) {
        if (!host.x87Only()) continue;
        const unsigned short setting = host.x87;
        std::vector<char> text(argv[1], argv[1] + std::strlen(argv[1]) + 1);
        std::vector<double> row;
        tarnsplit::list::readListValues(text.data(), text.size() - 1, [&](std::size_t count) {
            row.assign(count, 0.0);
            floatcontrol::setX87(setting);  // for the parse alone: no double is touched under it here
            return row.data();
        });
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
