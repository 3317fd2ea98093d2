// Tables aligned in columns by spaces, read by the columns' positions.
//
// Runs of blanks split "4     6" under "a  b  c" into two fields, and
// "John Smith" into two: they cannot tell an empty cell, or a text holding
// blanks, from a column's end. Where every line's fields line up - each
// column a span of positions that some line fills and a run of positions
// blank on every line between columns, each field starting where its
// column starts or ending where it ends - the columns' positions say which
// column a field is in: column k of a line is its bytes from starts[k] up to
// starts[k + 1] (the first from the line's start, the last to its end),
// blanks at both ends left out. A line with a field across a column's start
// does not fit: the reader then goes back to runs of blanks.
#ifndef TARNSPLIT_PARSE_TABLE_FIXED_WIDTH_H
#define TARNSPLIT_PARSE_TABLE_FIXED_WIDTH_H

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnsplit::table {

inline bool isFixedBlank(char c) { return c == ' ' || c == '\t'; }

// Whether the word at line[i] looks like the start of a number: a digit, a
// sign or a point, or inf and nan in any case.
inline bool startsNumber(const std::string& line, std::size_t i) {
    const char c = line[i];
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') return true;
    const std::string word = line.substr(i, 3);
    return word.size() == 3 && (((word[0] | 0x20) == 'i' && (word[1] | 0x20) == 'n' && (word[2] | 0x20) == 'f') ||
                                ((word[0] | 0x20) == 'n' && (word[1] | 0x20) == 'a' && (word[2] | 0x20) == 'n'));
}

// The fields of the line [line, end) (no line end in it), by the columns
// starting at starts, handed to take(first, last) in order, one for every
// column (empty beyond the line's end). Returns false, having handed none,
// when a field crosses a column's start.
template <typename Take>
bool eachFixedField(const char* line, const char* end, const std::vector<std::uint64_t>& starts, Take take) {
    const std::uint64_t length = static_cast<std::uint64_t>(end - line);
    for (std::size_t k = 1; k < starts.size(); ++k) {
        const std::uint64_t s = starts[k];
        if (s < length && !isFixedBlank(line[s - 1]) && !isFixedBlank(line[s])) return false;
    }
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::uint64_t from = k == 0 ? 0 : starts[k];
        const std::uint64_t to = k + 1 < starts.size() ? starts[k + 1] : length;
        const char* first = line + (from < length ? from : length);
        const char* last = line + (to < length ? to : length);
        while (first != last && isFixedBlank(*first)) ++first;
        while (last != first && isFixedBlank(last[-1])) --last;
        take(first, last);
    }
    return true;
}

// Whether line[i] is one blank between two non-blanks: in the first line
// (names, most often) words separated so are one name ("Temp C"); runs of
// two or more blanks separate names.
inline bool singleBlank(const std::string& line, std::size_t i) {
    return isFixedBlank(line[i]) && i > 0 && i + 1 < line.size() && !isFixedBlank(line[i - 1]) &&
           !isFixedBlank(line[i + 1]);
}

// The columns' starts of a table whose sampled lines (their line ends left
// out; blank lines and comment lines already left out) line up, or none:
// where a line holds a quote, where there are fewer than two columns, where
// the first line does not fill every column with one name (words with
// single blanks between them), where a field neither starts nor ends
// with its column, or where runs of blanks would split every line the same
// way anyway.
inline std::vector<std::uint64_t> fixedColumns(const std::vector<std::string>& lines) {
    if (lines.size() < 2) return {};
    std::vector<unsigned char> filled;  // a position some line has a non-blank at
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (line.find('"') != std::string::npos) return {};  // quotes are the grammar's: runs of blanks
        if (line.size() > filled.size()) filled.resize(line.size(), 0);
        for (std::size_t i = 0; i < line.size(); ++i)
            if (!isFixedBlank(line[i]) || (n == 0 && singleBlank(line, i))) filled[i] = 1;
    }
    // The columns: runs of filled positions.
    std::vector<std::uint64_t> starts, ends;
    for (std::size_t i = 0; i < filled.size(); ++i) {
        if (filled[i] && (i == 0 || !filled[i - 1])) starts.push_back(i);
        if (filled[i] && (i + 1 == filled.size() || !filled[i + 1])) ends.push_back(i + 1);
    }
    if (starts.size() < 2) return {};
    bool differs = false;  // a line that runs of blanks would split otherwise
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        std::size_t filledColumns = 0;
        for (std::size_t k = 0; k < starts.size(); ++k) {
            if (starts[k] >= line.size()) {
                differs = differs || n == 0;
                continue;
            }
            // The field: from the column's first non-blank to its last.
            std::uint64_t first = starts[k], last = std::min<std::uint64_t>(ends[k], line.size());
            while (first < last && isFixedBlank(line[first])) ++first;
            while (last > first && isFixedBlank(line[last - 1])) --last;
            if (first == last) {
                differs = true;  // an empty cell
                continue;
            }
            ++filledColumns;
            if (first != starts[k] && last != ends[k]) return {};  // neither aligned left nor right
            bool blanks = false, numbers = false;
            for (std::uint64_t i = first; i < last; ++i) {
                if (isFixedBlank(line[i])) blanks = true;
                else if ((i == first || isFixedBlank(line[i - 1])) && startsNumber(line, i)) numbers = true;
            }
            if (blanks) {
                // A field holding blanks is words ("John Smith", "Temp C"),
                // never numbers that happen to fall in one column.
                if (numbers) return {};
                differs = true;
            }
        }
        if (n == 0 && filledColumns != starts.size()) return {};
    }
    if (!differs) return {};
    return starts;
}

}  // namespace tarnsplit::table

#endif
