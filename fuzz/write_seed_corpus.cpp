// Writes every text of the rule tables into a folder, one file each: the
// fuzzer's seed corpus.
#include "rule_cases.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tarnsplit-fuzz-seeds FOLDER\n", stderr);
        return 2;
    }
    int n = 0;
    for (const auto* cases : {&kFieldCases, &kNumberCases}) {
        for (const RuleCase& c : *cases) {
            const std::string path = std::string(argv[1]) + "/seed-" + std::to_string(n++);
            std::FILE* f = std::fopen(path.c_str(), "wb");
            if (!f || std::fwrite(c.text.data(), 1, c.text.size(), f) != c.text.size() || std::fclose(f) != 0) {
                std::perror(path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
