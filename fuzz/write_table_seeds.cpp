// Writes generated tables of every shape into a folder, one file each, each
// behind its options bytes: the table fuzzer's seed corpus.
#include "table_fuzz_options.h"
#include "text_generator.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tarnsplit-table-fuzz-seeds FOLDER\n", stderr);
        return 2;
    }
    TextGenerator generator(1);
    for (int n = 0; n < 48; ++n) {
        TextGenerator::TableShape shape;
        shape.rows = 1 + static_cast<std::size_t>(n % 7);
        shape.cols = 1 + static_cast<std::size_t>(n % 5);
        shape.emptyPercent = (n % 3) * 10;
        shape.quotedPercent = (n % 4) * 10;
        shape.hostilePercent = (n % 5) * 10;
        shape.ragged = n % 2;
        shape.crlf = n % 3 == 1;
        shape.bom = n % 8 == 3;
        shape.header = static_cast<std::size_t>(n % 3);
        static const char kDelimiters[] = {',', ';', '\t', '|', 'e', 'b', '(', '_'};
        shape.delimiter = kDelimiters[n % 8];
        // The same header lines, threads from 1 to 3, small sizes on some.
        const unsigned options = static_cast<unsigned>(shape.header + 3 * (n % 3)) | ((n % 2) << 6);
        std::string text(1, static_cast<char>(options));
        text += static_cast<char>(fuzzDelimiterByte(shape.delimiter));
        text += generator.table(shape);
        const std::string path = std::string(argv[1]) + "/table-seed-" + std::to_string(n);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
