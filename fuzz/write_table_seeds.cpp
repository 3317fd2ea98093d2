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
    // Each setting follows n by its own modulus, so the shapes mix: rows and columns pair up
    // differently for 35 tables, until 1 by 1 returns at n = 35.
    for (int n = 0; n < 64; ++n) {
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
        static const char kDelimiters[] = {',', ';', '\t', '|', 'e', 'b', '(', '_', ' ', '.'};
        shape.delimiter = kDelimiters[n % 10];
        // The whole || is the condition: a '.' delimiter needs the decimal comma, and ';' gets it
        // at n = 1, 21, 41 and 61.
        shape.decimal = shape.delimiter == '.' || (shape.delimiter == ';' && n % 4 == 1) ? ',' : '.';
        shape.mixedLineEnds = n % 5 == 2;
        shape.commentPercent = n % 6 == 4 ? 20 : 0;
        shape.trailingDelimiters = n % 7 == 5 && shape.delimiter != ' ' ? 1 + n % 3 : 0;
        // The same header lines, threads from 1 to 3, small sizes on some.
        const unsigned options = static_cast<unsigned>(shape.header + 3 * (n % 3)) | ((n % 2) << 6);
        // The sum is at most 2 + 6 = 8, clear of the 0x40 flag: n = 5 gives 8 | 0x40 = 0x48.
        std::string text(1, static_cast<char>(options));
        text += static_cast<char>(fuzzDelimiterByte(shape.delimiter));
        // At n = 21 this is 0x01 | 0x10 = 0x11, over a table of two columns. Its XOR with the
        // delimiter byte picks rules too: at n = 2, tab gives 2 ^ 0 = 2, quoted values as text.
        text += static_cast<char>((shape.decimal == ',' ? kFuzzDecimalComma : 0) |
                                  (shape.commentPercent ? kFuzzHashComments : 0) | (n % 9 == 3 ? kFuzzColumns : 0) |
                                  (n % 11 == 6 ? kFuzzDetect : 0) | (n % 13 == 7 ? kFuzzMissingNumber : 0));
        text += generator.table(shape);
        const std::string path = std::string(argv[1]) + "/table-seed-" + std::to_string(n);
        // Binary mode keeps LF and CR LF as generated; the folder must already exist.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        // Buffered bytes may fail to be written only at fclose, so its result counts too.
        if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
