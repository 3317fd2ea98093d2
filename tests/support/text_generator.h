// Random number-list texts for differential tests: hostile mixtures of the
// characters the rule cares about, and lists of decimals that are hard to
// round correctly. Deterministic for a given seed.
#ifndef TARNSPLIT_TESTS_TEXT_GENERATOR_H
#define TARNSPLIT_TESTS_TEXT_GENERATOR_H

#include <cstdint>
#include <random>
#include <string>

class TextGenerator {
public:
    explicit TextGenerator(std::uint64_t seed) : random_(seed) {}

    // Pieces of numbers, signs, points, exponents, white space, commas,
    // letters, inf/nan spellings, "0x", zero bytes and high bytes, mixed.
    std::string mixed(std::size_t pieces);

    // `count` comma-separated decimals of the hard kinds: long mantissas,
    // exact halfway points between neighbouring doubles and their
    // neighbours (some nudged by a digit far beyond them), up to 800 digits,
    // numbers of over 1024 characters, short ones that one double
    // multiplication converts, exponents at the ends of the normal and
    // subnormal ranges.
    std::string hardDecimals(std::size_t count);

    // `count` ordinary numbers as users write them: integers, decimals,
    // exponents, signs, spaces after commas.
    std::string plainNumbers(std::size_t count);

    // `count` fields of a sparse list: numbers as plainNumbers writes them
    // and, at random among them, runs of up to six empty fields and fields
    // of spaces.
    std::string emptyFields(std::size_t count);

    // What a generated table may hold besides plain numbers.
    struct TableShape {
        std::size_t rows = 20;
        std::size_t cols = 5;
        char delimiter = ',';       // ' ': runs of blanks, and no empty fields but ""
        char decimal = '.';         // ',': every number's point written as a comma
        bool crlf = false;          // CR LF line ends
        bool mixedLineEnds = false;  // LF, CR LF, a lone CR and CR CR LF, at random
        bool bom = false;           // a UTF-8 byte order mark first
        std::size_t header = 0;     // header lines
        int emptyPercent = 0;       // empty fields
        int quotedPercent = 0;      // quoted numbers, quoted text with delimiters, line ends and ""
        int hostilePercent = 0;     // fields of mixed() pieces, hard decimals, stray quotes, blanks
        bool ragged = false;        // records of other lengths, empty records and records of blanks
        int commentPercent = 0;     // lines of "# ...", some after blanks
        std::size_t trailingDelimiters = 0;  // delimiters that end every record
        bool hardNumbers = true;    // hard decimals, up to thousands of digits, among
                                    // the numbers; else measurements as instruments
                                    // write them, up to 17 digits
    };

    // A delimited table of `shape`, the last line ending or not at random.
    std::string table(const TableShape& shape);

    // The seed for a test run: TARNSPLIT_SEED from the environment, or the
    // fixed default.
    static std::uint64_t seedFromEnvironment();

private:
    std::string hardDecimal();
    std::string tableField(const TableShape& shape);
    std::string measurement();
    std::string digits(std::size_t n);
    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    std::mt19937_64 random_;
};

#endif
