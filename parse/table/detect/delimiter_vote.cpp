// The delimiter vote (delimiter_vote.h).
#include "delimiter_vote.h"

#include "detect_sample.h"
#include "number_marks.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace tarnsplit::table::detect {

namespace {

// How well a delimiter splits the samples: the share of records of the
// most common width, that width, the share of fields that are
// numbers, and the share split cleanly: whose quotes close where the field
// ends, and which, when unquoted text, hold no quote and no other delimiter.
struct Fit {
    double consistency = 0;
    std::size_t fields = 0;
    double numeric = 0;
    double clean = 0;
    std::size_t decimalCommas = 0;  // unquoted numbers with a decimal comma: commas this delimiter explains
    bool tab = false;
    bool blanks = false;  // runs of blanks
    bool tails = false;   // a quoted field with text after its close, or a quote in an unquoted one
};

// Each field's kind by the first of values is kept in it, for the header
// rule to share where this delimiter wins.
Fit fitOf(Samples& samples, const RecordGrammar& grammar, const std::vector<FieldValue>& values) {
    // A record fits the widths from its fields without the empty ones at
    // its end to all its fields: "4\t\t6\t" is of 3 fields or 4, as
    // writers end some lines with a delimiter and others not.
    std::vector<std::pair<std::size_t, std::size_t>> widths;
    Fit fit;
    fit.tab = grammar.isDelimiter('\t');
    fit.blanks = grammar.whitespace();
    std::size_t records = 0, fields = 0, numbers = 0, clean = 0;
    static const char kOthers[] = {',', '\t', ';', '|'};
    // A quote inside an unquoted field: split where it was not written to
    // be; so is a blank inside one, where runs of blanks split too.
    std::string others = grammar.whitespace() ? "\"" : "\" ";
    for (char c : kOthers)
        if (!grammar.isDelimiter(c)) others += c;
    for (Sample& sample : samples) {
        sample.kindsDecimal = values.front().decimal();
        for (Record& record : sample.records) {
            std::size_t filled = record.size();
            while (filled > 0 && record[filled - 1].text.empty() && !record[filled - 1].quoted) --filled;
            widths.emplace_back(filled, record.size());
            ++records;
            for (SampledField& field : record) {
                ++fields;
                if (field.tail || (!field.quoted && field.text.find('"') != std::string::npos)) fit.tails = true;
                const bool text = kindOf(field.text, values, grammar, &field.kind) == FieldKind::Text;
                if (!text) ++numbers;
                if (!text && !field.quoted && usesDecimal(field.text, ',')) ++fit.decimalCommas;
                if (!field.tail && !(text && !field.quoted && field.text.find_first_of(others) != std::string::npos))
                    ++clean;
            }
        }
    }
    if (records == 0) return fit;
    // The width most records fit (the widest of equals: "1,\n2,\n" is of
    // two fields), counted over the widths' ranges at once. Without
    // trailing empty fields it is the most common number of fields; where
    // it is one, the delimiter splits nothing.
    std::size_t widest = 0;
    for (const auto& w : widths) widest = std::max(widest, w.second);
    std::vector<std::size_t> starts(widest + 2, 0), ends(widest + 2, 0);
    for (const auto& w : widths) {
        ++starts[w.first];
        ++ends[w.second + 1];
    }
    std::size_t most = 0, fitting = 0, open = 0;
    for (std::size_t width = 0; width <= widest; ++width) {
        open += starts[width];
        open -= ends[width];
        if (width >= 1 && open >= fitting) {
            most = width;
            fitting = open;
        }
    }
    fit.fields = most;
    fit.consistency = static_cast<double>(fitting) / static_cast<double>(records);
    fit.numeric = fields ? static_cast<double>(numbers) / static_cast<double>(fields) : 0;
    fit.clean = fields ? static_cast<double>(clean) / static_cast<double>(fields) : 0;
    return fit;
}

bool betterFit(const Fit& fit, const Fit& best) {
    if (fit.consistency != best.consistency) return fit.consistency > best.consistency;
    // The tab first, where it splits quotes where they close.
    const bool tab = fit.tab && !fit.tails, bestTab = best.tab && !best.tails;
    if (tab != bestTab && !fit.blanks && !best.blanks) return tab;
    const auto key = [](const Fit& f) { return std::tie(f.clean, f.numeric, f.decimalCommas); };
    if (key(fit) != key(best)) return key(fit) > key(best);
    return fit.fields > best.fields && !fit.blanks;
}

// Whether every sampled line (a header line aside) is one ISO date-time as
// a whole: a column of them, which runs of blanks would split between date
// and time. Asked whether or not dates are read as numbers, so that the
// column is one column either way.
bool oneDateALine(const std::vector<std::string>& samples, const Options& options) {
    const Options dated = withDates(options);
    const RecordGrammar grammar(dated);
    const FieldValue value(dated);
    // A second line that is no date-time answers: most tables stop there.
    std::size_t dates = 0, others = 0;
    eachRecordLine(samples, dated, [&](const char* first, const char* last) {
        if (value.kindOf(grammar, {first, last, last, true, true}) == FieldKind::Date) ++dates;
        else ++others;
        return others < 2;
    });
    return dates > 0 && others < 2;
}

// Whether c stands in a line of sample (whole lines) before its last
// character other than c, a line end or a blank: within the line, not
// only trailing it.
bool heldWithin(const std::string& sample, char c) {
    std::size_t at = sample.find(c);
    while (at != std::string::npos) {
        std::size_t next = at;
        while (next < sample.size() &&
               (sample[next] == c || sample[next] == ' ' || sample[next] == '\t' || sample[next] == '\r'))
            ++next;
        if (next < sample.size() && sample[next] != '\n') return true;
        at = sample.find(c, next);
    }
    return false;
}

// The delimiter of one column: any the marks leave, one that no sampled
// line holds but at its end where there is one, so that a line does not
// split ("1,234" in a column of numbers).
char oneColumnDelimiter(const std::vector<std::string>& samples, const Options& options) {
    char chosen = '\0';
    bool inLines = true;
    for (const char c : {',', ';', '\t', '|'}) {
        Options trial = options;
        trial.delimiter = c;
        if (!optionsValid(trial)) continue;
        bool held = false;
        for (const std::string& sample : samples) held = held || heldWithin(sample, c);
        if (chosen == '\0' || (inLines && !held)) {
            chosen = c;
            inLines = held;
        }
    }
    return chosen == '\0' ? ',' : chosen;
}

}  // namespace

char voteDelimiter(const std::vector<std::string>& samples, const Options& options,
                   const std::vector<FieldValue>& values, Samples* records) {
    if (records) records->clear();
    static const char kCandidates[] = {',', '\t', ';', '|', kWhitespace};
    char chosen = '\0';
    Fit best;
    for (const char candidate : kCandidates) {
        Options trial = options;
        trial.delimiter = candidate;
        if (!optionsValid(trial)) continue;
        if (candidate == kWhitespace && oneDateALine(samples, options)) continue;
        Samples split = detect::split(samples, trial);
        const Fit fit = fitOf(split, RecordGrammar(trial), values);
        if (fit.fields < 2) continue;
        if (best.fields < 2 || betterFit(fit, best)) {
            best = fit;
            chosen = candidate;
            if (records) *records = std::move(split);
        }
    }
    // None splits: one column, its delimiter looked for only now.
    return best.fields < 2 ? oneColumnDelimiter(samples, options) : chosen;
}

}  // namespace tarnsplit::table::detect
