// The options' own rules: which ones can be read by, and which matrix
// column each table column goes to.
#include "date_layout.h"
#include "table.h"

#include <algorithm>
#include <cstring>

namespace tarnsplit::table {

namespace {

bool delimiterValid(char d, const Options& options) {
    // The count of 5 leaves the string's closing NUL out of the search. Equality with the
    // thousands separator is let through for kWhitespace only; optionsValid judges that pair
    // itself.
    return d != options.decimal && (d != options.thousands || d == kWhitespace) && !(d >= '0' && d <= '9') && std::memchr("+-\"\r\n", d, 5) == nullptr;
}

}  // namespace

bool optionsValid(const Options& options) {
    const char d = options.delimiter;
    if (options.decimal != '.' && options.decimal != ',') return false;
    if (!delimiterValid(d, options)) return false;
    for (char more : options.moreDelimiters)
        if (d == kWhitespace || !delimiterValid(more, options)) return false;
    const std::vector<std::uint64_t>& starts = options.fixedStarts;
    if (!starts.empty() && d != kWhitespace) return false;
    // Starts must rise strictly: 0, 5, 5 is refused at k = 2.
    for (std::size_t k = 1; k < starts.size(); ++k)
        if (starts[k] <= starts[k - 1]) return false;
    const char t = options.thousands;
    if (t != '\0' && (std::memchr(",. '", t, 4) == nullptr || t == options.decimal ||
                       (t == ' ' && (d == kWhitespace || options.moreDelimiters.find(' ') != std::string::npos))))
        return false;
    // An empty comment passes. Otherwise no character of it may be a blank, a quote, a line end or
    // a delimiter.
    for (char c : options.comment)
        if (c == ' ' || c == '\t' || c == '"' || c == '\r' || c == '\n' ||
            (d != kWhitespace && c == d) || options.moreDelimiters.find(c) != std::string::npos)
            return false;
    // Both 'e' and 'E' are required, so the option can only add 'd' or 'D': "eEd" passes, "eD"
    // does not.
    if (options.exponents.find('e') == std::string::npos || options.exponents.find('E') == std::string::npos ||
        options.exponents.find_first_not_of("eEdD") != std::string::npos)
        return false;
    std::string why;
    date::DateLayout layout;
    // Compiled only for the verdict; FieldValue compiles the layout again and relies on this
    // refusal.
    return options.dateFormat.empty() || layout.compile(options.dateFormat, why);
}

bool mapColumns(const Options& options, const Scan& scan, ColumnMap& map, std::uint64_t& bad) {
    // Columns that only the header names have no field in any record.
    map.target.assign(std::max(scan.fields, scan.cols), ColumnMap::kNotRead);
    if (options.columns.empty()) {
        for (std::uint64_t c = 0; c < scan.cols; ++c) map.target[c] = c;
        map.cols = map.reach = scan.cols;
        return true;
    }
    for (std::uint64_t k = 0; k < options.columns.size(); ++k) {
        const std::uint64_t c = options.columns[k];
        // A column outside the scan or named twice is refused: {2, 0, 2} fails at k = 2 with bad =
        // 2.
        if (c >= scan.cols || map.target[c] != ColumnMap::kNotRead) {
            bad = c;
            return false;
        }
        map.target[c] = k;
        // The reach ends the sinks' padding loop: from zero, columns {3, 0} give reach 4 but cols
        // 2.
        map.reach = std::max(map.reach, c + 1);
    }
    map.cols = options.columns.size();
    return true;
}

}  // namespace tarnsplit::table
