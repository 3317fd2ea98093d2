// tarnsplit-batch: the Linux side of a differential test run by another
// program in one process (the Windows test host under wine).
//
//   tarnsplit-batch texts FILE      writes the rule table's texts and the
//                                   generator's hostile texts and hard
//                                   decimals (TARNSPLIT_SEED picks the seed)
//   tarnsplit-batch check TEXTS ROWS  compares every row with the reference,
//                                   bit for bit; exit 1 on any difference
#include "reference_row.h"
#include "rule_cases.h"
#include "text_batch.h"
#include "text_generator.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int writeTexts(const char* path) {
    std::FILE* out = std::fopen(path, "wb");
    if (!out) return 2;
    for (const auto* table : {&kFieldCases, &kNumberCases})
        for (const RuleCase& c : *table) batch::writeText(out, c.text);
    TextGenerator generator(TextGenerator::seedFromEnvironment());
    for (int i = 0; i < 20000; ++i) batch::writeText(out, generator.mixed(60));
    for (int i = 0; i < 4000; ++i) batch::writeText(out, generator.hardDecimals(25));
    for (int i = 0; i < 500; ++i) batch::writeText(out, generator.plainNumbers(100));
    for (int i = 0; i < 500; ++i) batch::writeText(out, generator.emptyFields(200));
    // Large enough to be parsed on several threads where they are allowed.
    for (int i = 0; i < 3; ++i) {
        batch::writeText(out, generator.plainNumbers(80000) + "," + generator.hardDecimals(2000) + "," +
                                  generator.mixed(20000));
        batch::writeText(out, generator.emptyFields(100000));
    }
    return std::fclose(out) == 0 ? 0 : 2;
}

int check(const char* textsPath, const char* rowsPath) {
    std::vector<std::string> texts;
    std::vector<std::vector<double>> rows;
    if (!batch::readAll(textsPath, texts) || !batch::readAll(rowsPath, rows)) {
        std::fprintf(stderr, "cannot read %s or %s whole\n", textsPath, rowsPath);
        return 2;
    }
    if (rows.size() != texts.size()) {
        std::fprintf(stderr, "%zu texts but %zu rows\n", texts.size(), rows.size());
        return 1;
    }
    int differences = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::vector<double> want = reference::row(texts[i]);
        if (reference::sameRow(rows[i], want)) continue;
        if (++differences <= 10)
            std::printf("text %zu of %s: \"%s\"\n got  %s\n want %s\n", i, textsPath,
                        reference::printable(texts[i]).c_str(), reference::describe(rows[i]).c_str(),
                        reference::describe(want).c_str());
    }
    std::printf("%zu texts, %d rows differ from the reference (seed %llu)\n", texts.size(), differences,
                static_cast<unsigned long long>(TextGenerator::seedFromEnvironment()));
    return differences == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "texts") == 0) return writeTexts(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "check") == 0) return check(argv[2], argv[3]);
    std::fputs("usage: tarnsplit-batch texts FILE | check TEXTS ROWS\n", stderr);
    return 2;
}
