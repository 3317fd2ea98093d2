// Finding the delimiter, decimal mark, comment lines and header of a table
// from samples of its records (detect.h).
#include "detect.h"

#include "fixed_width.h"

#include "read_number.h"
#include "record_grammar.h"
#include "table_field.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace tarnsplit::table {

namespace {

// How much of the file is sampled: its start, and where larger, as much
// again from its middle and its end.
constexpr std::size_t kHead = 32768;
constexpr std::size_t kPart = 16384;
constexpr std::size_t kMostRecords = 300;  // per sample

// Up to n bytes at offset, fewer at the file's end.
bool readAt(Source& source, std::uint64_t offset, std::size_t n, std::string& out, int& error) {
    out.resize(n);
    const std::int64_t got = readFully(source, offset, &out[0], n);
    if (got < 0) {
        error = errno;
        return false;
    }
    out.resize(static_cast<std::size_t>(got));
    return true;
}

bool isLineEnd(char c) { return RecordGrammar::isLineEnd(c); }

// A sample from the middle of the file: from after its first line end to
// its last one, so that it holds whole lines only.
std::string wholeLines(const std::string& bytes) {
    std::size_t first = 0;
    while (first < bytes.size() && !isLineEnd(bytes[first])) ++first;
    std::size_t last = bytes.size();
    while (last > first && !isLineEnd(bytes[last - 1])) --last;
    if (first >= last) return std::string();
    return bytes.substr(first + 1, last - first - 1);
}

// A sampled field: its text as written, and whether it was quoted.
struct SampledField {
    std::string text;
    bool quoted = false;
    bool tail = false;  // text after its closing quote, or none: a delimiter that splits it ill
};
using Record = std::vector<SampledField>;

// The records of a sample by the grammar (blank and comment lines left
// out), at most kMostRecords; ends: where each one ends.
std::vector<Record> recordsOf(const std::string& sample, const RecordGrammar& grammar, std::vector<std::size_t>* ends) {
    std::vector<Record> records;
    const char* p = sample.c_str();
    const char* const begin = p;
    const char* const end = p + sample.size();
    while (p != end && records.size() < kMostRecords) {
        p = grammar.skipLead(p, end);
        if (p == end) break;
        if (isLineEnd(*p)) {
            ++p;
            continue;
        }
        if (grammar.commentAt(p, end, true) == RecordGrammar::kYes) {
            while (p != end && !isLineEnd(*p)) ++p;
            continue;
        }
        Record record;
        p = grammar.eachField(p, end, [&](const RecordGrammar::Field& field) {
            record.emplace_back();
            grammar.appendText(field, record.back().text);
            record.back().quoted = field.quoted;
            record.back().tail = field.quoted && (field.last == field.end ||  // never closed
                                                  grammar.trimEnd(field.last + 1, field.end) != field.last + 1);
        });
        if (ends) ends->push_back(static_cast<std::size_t>(p - begin));
        records.push_back(std::move(record));
    }
    return records;
}

// What a field is: the first of Blank (empty or a missing text) or Number
// that one of values (each with its decimal mark) makes of it, else Text.
FieldKind kindOf(const std::string& field, const std::vector<FieldValue>& values, const RecordGrammar& grammar) {
    const char* const first = field.c_str();
    const char* const last = first + field.size();
    const RecordGrammar::Field f{first, last, last, true, true};  // quoted: trimmed at both ends
    FieldKind kind = FieldKind::Text;
    for (const FieldValue& value : values) {
        const FieldKind k = value.kindOf(grammar, f);
        if (k != FieldKind::Text) kind = k;
        if (k == FieldKind::Number) break;
    }
    return kind;
}

bool isText(const SampledField& field, const std::vector<FieldValue>& values, const RecordGrammar& grammar) {
    return kindOf(field.text, values, grammar) == FieldKind::Text;
}

// Whether a number's text uses c as its decimal mark: digits on at least
// one side of it, read whole as a number with it.
bool usesDecimal(const std::string& text, char c) {
    const std::size_t at = text.find(c);
    if (at == std::string::npos) return false;
    const char* const first = text.c_str();
    const char* const last = first + text.size();
    double value;
    return number::readNumber(first, last, value, c) == last && text.find(c, at + 1) == std::string::npos;
}

// Whether a number's one comma could as well group its thousands: 1 to 3
// digits before it, the first not 0, and exactly three after it, nothing
// more ("1,234", "-15,678"; not "0,500", "1,5" or "1,2345").
bool couldGroupThousands(const std::string& text) {
    std::size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    const std::size_t lead = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    const std::size_t digits = i - lead;
    if (digits < 1 || digits > 3 || text[lead] == '0' || i == text.size() || text[i] != ',') return false;
    const std::size_t group = text.size() - i - 1;
    if (group != 3) return false;
    for (std::size_t j = i + 1; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9') return false;
    return true;
}

// How well a delimiter splits the samples: the share of records with the
// most common number of fields, that number, the share of fields that are
// numbers, and the share split cleanly: whose quotes close where the field
// ends, and which, when unquoted text, hold no quote and no other delimiter.
struct Fit {
    double consistency = 0;
    std::size_t fields = 0;
    double numeric = 0;
    double clean = 0;
    std::size_t decimalCommas = 0;  // unquoted numbers with a decimal comma: commas this delimiter explains
};

Fit fitOf(const std::vector<std::vector<Record>>& samples, const RecordGrammar& grammar,
          const std::vector<FieldValue>& values) {
    std::vector<std::size_t> counts;  // records by number of fields
    Fit fit;
    std::size_t records = 0, fields = 0, numbers = 0, clean = 0;
    static const char kOthers[] = {',', '\t', ';', '|'};
    // A quote inside an unquoted field: split where it was not written to
    // be; so is a blank inside one, where runs of blanks split too.
    std::string others = grammar.whitespace() ? "\"" : "\" ";
    for (char c : kOthers)
        if (!grammar.isDelimiter(c)) others += c;
    for (const std::vector<Record>& sample : samples) {
        for (const Record& record : sample) {
            if (record.size() >= counts.size()) counts.resize(record.size() + 1, 0);
            ++counts[record.size()];
            ++records;
            for (const SampledField& field : record) {
                ++fields;
                const bool text = isText(field, values, grammar);
                if (!text) ++numbers;
                if (!text && !field.quoted && usesDecimal(field.text, ',')) ++fit.decimalCommas;
                if (!field.tail && !(text && !field.quoted && field.text.find_first_of(others) != std::string::npos))
                    ++clean;
            }
        }
    }
    if (records == 0) return fit;
    std::size_t most = 0;
    for (std::size_t n = 0; n < counts.size(); ++n)
        if (counts[n] > counts[most]) most = n;
    fit.fields = most;
    fit.consistency = static_cast<double>(counts[most]) / static_cast<double>(records);
    fit.numeric = fields ? static_cast<double>(numbers) / static_cast<double>(fields) : 0;
    fit.clean = fields ? static_cast<double>(clean) / static_cast<double>(fields) : 0;
    return fit;
}

// Whether fit splits better than best: more consistently, then more
// cleanly, into more numbers, leaving more decimal commas in them, then
// into more fields - which runs of blanks never win by alone (names hold
// blanks).
bool betterFit(const Fit& fit, const Fit& best, bool runsOfBlanks) {
    const auto key = [](const Fit& f) { return std::tie(f.consistency, f.clean, f.numeric, f.decimalCommas); };
    if (key(fit) != key(best)) return key(fit) > key(best);
    return fit.fields > best.fields && !runsOfBlanks;
}

// The samples as the options so far split them.
std::vector<std::vector<Record>> split(const std::vector<std::string>& samples, const Options& options,
                                       std::vector<std::size_t>* ends) {
    const RecordGrammar grammar(options);
    std::vector<std::vector<Record>> out;
    for (std::size_t k = 0; k < samples.size(); ++k) out.push_back(recordsOf(samples[k], grammar, k == 0 ? ends : nullptr));
    return out;
}

// Line ends in [0, n) of bytes, CR LF as one.
std::uint64_t linesIn(const std::string& bytes, std::size_t n) {
    std::uint64_t lines = 0;
    for (std::size_t i = 0; i < n && i < bytes.size(); ++i)
        if (bytes[i] == '\r' || (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))) ++lines;
    return lines;
}

// The samples' lines that are records: blank and comment lines left out,
// at most kMostRecords a sample.
std::vector<std::string> linesOf(const std::vector<std::string>& samples, const Options& options) {
    const RecordGrammar grammar(options);
    std::vector<std::string> lines;
    for (const std::string& sample : samples) {
        const char* p = sample.c_str();
        const char* const end = p + sample.size();
        for (std::size_t taken = 0; p != end && taken < kMostRecords;) {
            const char* lineEnd = p;
            while (lineEnd != end && !isLineEnd(*lineEnd)) ++lineEnd;
            const char* const first = grammar.skipLead(p, lineEnd);
            if (first != lineEnd && grammar.commentAt(first, lineEnd, true) != RecordGrammar::kYes) {
                lines.emplace_back(p, lineEnd);
                ++taken;
            }
            p = lineEnd == end ? end : lineEnd + 1;
        }
    }
    return lines;
}

// Whether, with dates asked for, every sampled line (a header line aside)
// is one date-time as a whole: a column of them, which runs of blanks
// would split between date and time.
bool oneDateALine(const std::vector<std::string>& samples, const Options& options) {
    if (options.dates == Options::Dates::Text) return false;
    const std::vector<std::string> lines = linesOf(samples, options);
    const RecordGrammar grammar(options);
    const FieldValue value(options);
    std::size_t dates = 0;
    for (const std::string& line : lines) {
        const char* const first = line.c_str();
        const char* const last = first + line.size();
        if (value.kindOf(grammar, {first, last, last, true, true}) == FieldKind::Date) ++dates;
    }
    return dates > 0 && dates + 1 >= lines.size();
}

// Whether sampled record `start` is a header of names: none of its fields
// is a number, and one is a text above a column of numbers, empty fields
// and missing texts, with at most one other text repeated (or the file
// holds that record alone). A quoted number counts as text, unless the
// column below has quoted numbers too: a writer quotes names that would
// read as numbers ("2019"). The records above it are not looked at.
bool recordIsNames(const std::vector<std::vector<Record>>& records, std::size_t start, bool wholeFile,
                   const Options& options) {
    if (records[0].size() <= start) return false;
    const RecordGrammar grammar(options);
    const std::vector<FieldValue> chosen{FieldValue(options)};
    const Record& first = records[0][start];
    const bool alone = wholeFile && records[0].size() == start + 1;
    // Each column below the first record: numbers, empty fields and missing
    // texts, and at most one text besides where numbers are too: the
    // column's own mark for a missing value ("-", "n.a.", a writer's
    // MissingText).
    struct Below {
        std::size_t fields = 0;
        bool numbers = true, anyNumber = false, quotedNumbers = false;
        const std::string* mark = nullptr;
    };
    std::vector<Below> columns(first.size());
    for (std::size_t k = 0; k < records.size(); ++k)
        for (std::size_t r = (k == 0 ? start + 1 : 0); r < records[k].size(); ++r)
            for (std::size_t j = 0; j < first.size() && j < records[k][r].size(); ++j) {
                const SampledField& field = records[k][r][j];
                Below& below = columns[j];
                ++below.fields;
                const FieldKind kind = kindOf(field.text, chosen, grammar);
                if (kind == FieldKind::Number) below.anyNumber = true;
                if (field.quoted && kind == FieldKind::Number) below.quotedNumbers = true;
                if (kind != FieldKind::Text) continue;
                if (below.mark == nullptr) below.mark = &field.text;
                else if (*below.mark != field.text) below.numbers = false;
            }
    bool names = false;
    for (std::size_t j = 0; j < first.size(); ++j) {
        const Below& below = columns[j];
        FieldKind kind = kindOf(first[j].text, chosen, grammar);
        if (first[j].quoted && !below.quotedNumbers && kind == FieldKind::Number) kind = FieldKind::Text;
        if (kind == FieldKind::Number || kind == FieldKind::Date) return false;
        // A mark is no name: "-,-" above "1,2" and "-,3" is a row like them.
        bool mark = false;
        for (const Below& other : columns) mark = mark || (other.mark && *other.mark == first[j].text);
        const bool numbers = below.numbers && below.fields > 0 && (below.mark == nullptr || below.anyNumber);
        if (kind == FieldKind::Text && !mark && (alone || numbers)) names = true;
    }
    return names;
}

// The leading records of a title block ("Station data, March" above the
// header): each holds no number and fills fewer fields (up to its last
// that is not empty) than most of the sampled records do. A header is
// then looked for below them.
std::size_t titleRecords(const std::vector<Record>& records, const Options& options) {
    const RecordGrammar grammar(options);
    const std::vector<FieldValue> chosen{FieldValue(options)};
    auto filled = [](const Record& record) {
        std::size_t n = record.size();
        while (n > 0 && !record[n - 1].quoted && record[n - 1].text.empty()) --n;
        return n;
    };
    std::map<std::size_t, std::size_t> counts;  // records by the fields they fill
    for (const Record& record : records) ++counts[filled(record)];
    std::size_t most = 0, usual = 0;
    for (const auto& [fields, n] : counts)
        if (n >= most) {
            most = n;
            usual = fields;
        }
    std::size_t title = 0;
    while (title < records.size() && filled(records[title]) < usual &&
           std::none_of(records[title].begin(), records[title].end(), [&](const SampledField& field) {
               return kindOf(field.text, chosen, grammar) == FieldKind::Number;
           }))
        ++title;
    return title == records.size() ? 0 : title;
}

}  // namespace

Status detectOptions(Source& source, const Given& given, Options& options, int& error, bool* headerFound) {
    if (given.delimiter && given.decimal && given.comment && given.headerLines) return Status::Ok;
    std::string head;
    if (!readAt(source, 0, kHead + 3, head, error)) return Status::ReadError;
    std::size_t start = head.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // The head, to its last line end unless it is the whole file.
    const std::uint64_t size = source.size();
    const bool wholeFile = head.size() >= size;
    if (head.size() < size) {
        std::size_t last = head.size();
        while (last > start && !isLineEnd(head[last - 1])) --last;
        if (last > start) head.resize(last);
    }
    head.erase(0, start);

    // "sep=X" on the first line.
    std::uint64_t skipped = 0;  // lines before the records
    bool delimiterFound = given.delimiter;
    if (head.compare(0, 4, "sep=") == 0 && head.size() >= 5 && (head.size() == 5 || isLineEnd(head[5]))) {
        Options sep = options;
        sep.delimiter = head[4];
        if (!given.delimiter && optionsValid(sep)) {
            options.delimiter = sep.delimiter;
            delimiterFound = true;
        }
        std::size_t n = 5;
        if (n < head.size() && head[n] == '\r') ++n;
        if (n < head.size() && head[n] == '\n') ++n;
        head.erase(0, n);
        skipped = 1;
    }

    // Leading comment lines.
    if (!given.comment) {
        for (std::size_t i = 0; i < head.size();) {
            while (i < head.size() && (head[i] == ' ' || head[i] == '\t')) ++i;
            if (i == head.size()) break;
            if (isLineEnd(head[i])) {
                ++i;
                continue;
            }
            if (head[i] == '#' || head[i] == '%') {
                // Unless a missing text explains the line ("#N/A,1").
                Options commented = options;
                commented.comment = std::string(1, head[i]);
                const char* const at = head.c_str() + i;
                if (optionsValid(commented) &&
                    RecordGrammar(commented).commentAt(at, head.c_str() + head.size(), true) == RecordGrammar::kYes)
                    options.comment = commented.comment;
            }
            break;
        }
    }

    std::vector<std::string> samples{head};
    if (size > 3 * kHead) {
        for (std::uint64_t at : {size / 2, size - kPart}) {
            std::string part;
            if (!readAt(source, at, kPart, part, error)) return Status::ReadError;
            samples.push_back(wholeLines(part));
        }
    }

    // A field is a number with either decimal mark, unless one is given.
    std::vector<FieldValue> values{FieldValue(options)};
    if (!given.decimal) {
        Options comma = options;
        comma.decimal = options.decimal == '.' ? ',' : '.';
        values.emplace_back(comma);
    }

    if (!delimiterFound) {
        static const char kCandidates[] = {',', '\t', ';', '|', kWhitespace};
        Fit best;
        char chosen = options.decimal == ',' ? ';' : ',';  // one column: any that the decimal mark is not
        for (const char candidate : kCandidates) {
            Options trial = options;
            trial.delimiter = candidate;
            if (!optionsValid(trial)) continue;
            if (candidate == kWhitespace && oneDateALine(samples, options)) continue;
            const Fit fit = fitOf(split(samples, trial, nullptr), RecordGrammar(trial), values);
            if (fit.fields < 2) continue;
            if (best.fields < 2 || betterFit(fit, best, candidate == kWhitespace)) {
                best = fit;
                chosen = candidate;
            }
        }
        options.delimiter = chosen;
    }

    // Columns aligned by spaces whose cells may be empty or hold blanks:
    // read by their positions, where the sampled lines line up.
    if (!delimiterFound && !given.fixedStarts && options.delimiter == kWhitespace)
        options.fixedStarts = fixedColumns(linesOf(samples, options));

    // The records by the delimiter now known (the decimal mark and the
    // comment text found so far do not move their fields).
    std::vector<std::size_t> ends;  // of the head's records
    const std::vector<std::vector<Record>> records = split(samples, options, &ends);

    if (!given.decimal) {
        // A comma groups thousands or marks decimals; a decimal comma is
        // taken only where a number shows it beyond doubt ("1,5", not
        // "1,234"), and none shows a decimal point.
        options.decimal = options.thousands == '.' ? ',' : '.';
        if (options.delimiter != ',' && options.thousands == '\0') {
            std::size_t commas = 0, points = 0;
            // Quoted fields of the first record are names more likely than
            // numbers ("-1.5e3" as a writer quotes it): they do not vote.
            for (std::size_t k = 0; k < records.size(); ++k)
                for (std::size_t r = 0; r < records[k].size(); ++r)
                    for (const SampledField& field : records[k][r]) {
                        if (k == 0 && r == 0 && field.quoted) continue;
                        if (usesDecimal(field.text, ',') && !couldGroupThousands(field.text)) ++commas;
                        if (usesDecimal(field.text, '.')) ++points;
                    }
            Options comma = options;
            comma.decimal = ',';
            if (commas > 0 && points == 0 && optionsValid(comma)) options.decimal = ',';
        }
    }

    if (!given.headerLines) {
        // The header: the last record of a title block or the one below it
        // (a header short of the data's width looks like a title line),
        // else the first record.
        std::size_t at = titleRecords(records[0], options);
        bool header = false;
        for (; at > 0; --at) {
            header = recordIsNames(records, at, wholeFile, options);
            if (header) break;
        }
        if (!header) header = recordIsNames(records, 0, wholeFile, options);
        // Every line up to the header's own line end.
        options.headerLines = skipped;
        if (header) options.headerLines += linesIn(head, ends[at] + 1) + (ends[at] >= head.size() ? 1 : 0);
        if (headerFound) *headerFound = header;
    }
    return Status::Ok;
}

}  // namespace tarnsplit::table
