// libFuzzer target for the table rule: three bytes pick the options
// (header lines, EmptyValue, dates, any delimiter the rule allows and sometimes a
// second, the rules for consecutive, leading and trailing delimiters and
// empty lines, a first row, decimal comma,
// thousands separators, comments, missing texts, Fortran's exponents,
// chosen columns, or the
// options that detection
// finds) and how the file is read (threads, window and chunk sizes, down to
// one byte); the rest is the file (table_fuzz_options.h). Any sanitizer
// report, or a matrix, names, texts or error that differ from the slow
// reference's, is a finding.
#include "detect.h"
#include "reference_table.h"
#include "table_fuzz_options.h"
#include "table_of.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const unsigned pick = data[0];
    tarnsplit::table::Options options;
    options.headerLines = pick % 3;
    const unsigned threads = 1 + (pick / 3) % 3;
    if (pick & 0x80) options.emptyValue = -1;
    const auto dates = (pick & 0x10) ? tarnsplit::table::Options::Dates::Datenum : tarnsplit::table::Options::Dates::Text;
    options.dates = dates;
    tarnsplit::table::Sizes sizes;
    if (pick & 0x40) {
        sizes.window = 1 + (pick % 7);
        sizes.chunk = 1 + (pick % 5);
    }
    const std::size_t delimiters = fuzzDelimiters().size();
    options.delimiter = fuzzDelimiters()[data[1] % delimiters];
    if (data[1] >= delimiters) {  // a second delimiter, where the rule allows it
        options.moreDelimiters = std::string(1, ",;\t| "[data[1] % 5]);
        if (!tarnsplit::table::optionsValid(options) || options.moreDelimiters[0] == options.delimiter)
            options.moreDelimiters.clear();
    }
    if (pick & 0x20) {  // the record rules, from bytes 1 and 2 together
        using Rule = tarnsplit::table::Options::Rule;
        const unsigned r = data[1] ^ data[2];
        options.consecutiveDelimiters = static_cast<Rule>(r % 3);
        options.leadingDelimiters = static_cast<Rule>(r / 3 % 3);
        options.trailingDelimiters = static_cast<Rule>(r / 9 % 3);
        options.emptyLines = static_cast<Rule>(r / 27 % 3);
        options.firstRow = r / 81;
    }
    const unsigned rules = data[2];
    if ((rules & kFuzzDecimalComma) || options.delimiter == '.') options.decimal = ',';
    if (options.delimiter == ',') options.decimal = '.';
    if (rules & kFuzzHashComments) options.comment = "#";
    if (rules & kFuzzSlashComments) options.comment = "//";
    if (!tarnsplit::table::optionsValid(options)) options.comment.clear();  // the delimiter is in it
    if (rules & kFuzzMissingNumber) options.missing.push_back("-1");
    if (rules & kFuzzThousands) {
        options.thousands = (rules & kFuzzThousandsBlank) ? ' ' : options.decimal == ',' ? '.' : ',';
        if (!tarnsplit::table::optionsValid(options)) options.thousands = '\0';
    }

    if (fuzzFortranExponents(data[1], data[2])) options.exponents = "eEdD";
    options.quotedText = fuzzQuotedText(data[1], data[2]);
    options.trimNonNumeric = fuzzTrimNonNumeric(data[1], data[2]);

    const std::string bytes(reinterpret_cast<const char*>(data + 3), size - 3);
    if (rules & kFuzzDetect) {
        MemorySource source(bytes);
        int error = 0;
        tarnsplit::table::Options found;
        found.dates = dates;
        found.consecutiveDelimiters = options.consecutiveDelimiters;
        found.leadingDelimiters = options.leadingDelimiters;
        found.trailingDelimiters = options.trailingDelimiters;
        found.emptyLines = options.emptyLines;
        found.firstRow = options.firstRow;
        found.exponents = options.exponents;
        found.quotedText = options.quotedText;
        found.trimNonNumeric = options.trimNonNumeric;
        if (tarnsplit::table::detectOptions(source, tarnsplit::table::Given(), found, error) != tarnsplit::table::Status::Ok ||
            !tarnsplit::table::optionsValid(found))
            std::abort();
        options = found;
    } else if (rules & kFuzzColumns) {
        if (reference::table(bytes, options).cols >= 2) options.columns = {1, 0};
    }
    const TableResult got = tableOf(bytes, options, threads, sizes);
    const TableResult want = reference::table(bytes, options);
    if (!reference::sameTable(got, want)) {
        std::fprintf(stderr, "options bytes %u %u %u\n got  %s\n want %s\n", pick, data[1], data[2], reference::describe(got).c_str(),
                     reference::describe(want).c_str());
        std::abort();
    }
    return 0;
}
