// Samples as records (detect_sample.h).
#include "detect_sample.h"

#include <map>

namespace tarnsplit::table::detect {

// Cuts sampled bytes into records and answers the small questions the delimiter vote and the
// header rule ask of them. split walks each sample with one RecordGrammar, and recordsOf adds to
// starts, ends and afterBlank with each record, so that one index serves all four lists. kindOf
// reads a field's text by a list of values, and usualWidth counts records by filledFields, so that
// empty fields at a record's end do not widen a table.
std::string wholeLines(const std::string& bytes) {
    std::size_t first = 0;
    while (first < bytes.size() && !isLineEnd(bytes[first])) ++first;
    std::size_t last = bytes.size();
    while (last > first && !isLineEnd(bytes[last - 1])) --last;
    // Without a line end both meet at the size, where first + 1 would be out of range for substr.
    // "ab\ncd\nef" has first 2 and last 6, which leaves "cd\n".
    if (first >= last) return std::string();
    return bytes.substr(first + 1, last - first - 1);
}

namespace {

Sample recordsOf(const std::string& bytes, const RecordGrammar& grammar) {
    Sample sample;
    const char* p = bytes.c_str();
    const char* const begin = p;
    const char* const end = p + bytes.size();
    bool blank = false;       // a blank line since the last record
    bool lineStart = true;    // p is at a line's start
    while (p != end && sample.records.size() < kMostRecords) {
        const char* const at = p;
        p = grammar.skipLead(p, end);
        if (p == end) break;
        if (isLineEnd(*p)) {
            // A line of nothing but blanks; the LF of a CR LF is none.
            if (lineStart && !(*p == '\n' && at != begin && at == p && at[-1] == '\r')) blank = true;
            ++p;
            lineStart = true;
            continue;
        }
        if (grammar.commentAt(p, end, true) == RecordGrammar::kYes) {
            while (p != end && !isLineEnd(*p)) ++p;
            lineStart = false;  // its line end ends no blank line
            continue;
        }
        Record record;
        // As many fields as the record before, most often: room made once.
        record.reserve(sample.records.empty() ? 8 : sample.records.back().size());
        // Taken from before skipLead, so that the record's leading blanks lie within its range.
        sample.starts.push_back(static_cast<std::size_t>(at - begin));
        p = grammar.eachField(p, end, [&](const RecordGrammar::Field& field) {
            record.emplace_back();
            grammar.appendText(field, record.back().text);
            record.back().quoted = field.quoted;
            // Blanks after the closing quote are no tail, other text is: "a" followed by b has
            // one.
            record.back().tail = field.quoted && (field.last == field.end ||  // never closed
                                                  grammar.trimEnd(field.last + 1, field.end) != field.last + 1);
        });
        sample.ends.push_back(static_cast<std::size_t>(p - begin));
        // A blank line above the first record does not count, nor does the LF left where
        // wholeLines cut a CR LF.
        sample.afterBlank.push_back(blank && !sample.records.empty());
        sample.records.push_back(std::move(record));
        blank = false;
        // The line end that closes this record is no blank line: in "a\n\nb" only the second LF
        // sets blank.
        lineStart = false;
    }
    return sample;
}

}  // namespace

Samples split(const std::vector<std::string>& samples, const Options& options) {
    const RecordGrammar grammar(options);
    Samples out;
    for (const std::string& sample : samples) out.push_back(recordsOf(sample, grammar));
    return out;
}

// Cuts at each line end whatever the quotes, where split leaves a record's end to eachField.
std::vector<std::string> linesOf(const std::vector<std::string>& samples, const Options& options) {
    std::vector<std::string> lines;
    eachRecordLine(samples, options, [&](const char* first, const char* last) {
        lines.emplace_back(first, last);
        return true;
    });
    return lines;
}

// A CR LF counts at its CR, so an n that falls between the two still counts it, once.
std::uint64_t linesIn(const std::string& bytes, std::size_t n) {
    std::uint64_t lines = 0;
    for (std::size_t i = 0; i < n && i < bytes.size(); ++i)
        if (bytes[i] == '\r' || (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))) ++lines;
    return lines;
}

FieldKind kindOf(const std::string& text, const std::vector<FieldValue>& values, const RecordGrammar& grammar,
                 FieldKind* byFirst) {
    const char* const first = text.c_str();
    const char* const last = first + text.size();
    const RecordGrammar::Field f{first, last, last, true, true};  // quoted: trimmed at both ends
    FieldKind kind = FieldKind::Text;
    for (const FieldValue& value : values) {
        const FieldKind k = value.kindOf(grammar, f);
        if (byFirst && &value == &values.front()) *byFirst = k;
        // Text never replaces an earlier answer, while a later Blank or Date does; a Number ends
        // the search.
        if (k != FieldKind::Text) kind = k;
        if (k == FieldKind::Number) break;
    }
    return kind;
}

Options withDates(Options options) {
    if (options.dates == Options::Dates::Text) options.dates = Options::Dates::Datenum;
    return options;
}

// A quoted empty field counts as filled: a,"", has three fields and fills two.
std::size_t filledFields(const Record& record) {
    std::size_t n = record.size();
    while (n > 0 && !record[n - 1].quoted && record[n - 1].text.empty()) --n;
    return n;
}

std::size_t usualWidth(const std::vector<Record>& records) {
    std::map<std::size_t, std::size_t> counts;  // records by the fields they fill
    for (const Record& record : records) ++counts[filledFields(record)];
    std::size_t most = 0, usual = 0;
    // The map runs from narrow to wide, so >= gives a tie to the wider: two records of 2 fields
    // and two of 3 give 3.
    for (const auto& [fields, n] : counts)
        if (n >= most) {
            most = n;
            usual = fields;
        }
    return usual;
}

}  // namespace tarnsplit::table::detect
