// The header block (header_block.h).
#include "header_block.h"

#include "record_grammar.h"
#include "table_field.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tarnsplit::table::detect {

namespace {

// A number's form: whether it is an integer, and its integer digits.
std::pair<bool, std::size_t> formOf(const char* p, const char* last) {
    while (p != last && (*p == ' ' || *p == '\t' || *p == '+' || *p == '-')) ++p;
    std::size_t digits = 0;
    while (p != last && *p >= '0' && *p <= '9') {
        ++p;
        ++digits;
    }
    while (p != last && (*p == ' ' || *p == '\t')) ++p;
    return {p == last, digits};
}

// Whether a text holds a letter, as a name does and a mark ("-", "?")
// does not; any byte beyond ASCII counts, as a letter of another script.
bool hasLetter(const std::string& text) {
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u | 0x20) >= 'a' && (u | 0x20) <= 'z') return true;
        if (u >= 0x80) return true;
    }
    return false;
}

// What the sampled records below a record hold, column by column.
struct Below {
    std::size_t fields = 0;
    bool numbers = true, anyNumber = false, quotedNumbers = false, dates = false;
    const std::string* mark = nullptr;
    std::set<std::pair<bool, std::size_t>> forms;
};

class Rule {
public:
    // Each sampled field's kind is read once, here: the questions below
    // ask of the same fields many times. Dates are dates here whether or
    // not they are read as numbers, so that every caller finds the same
    // header. Where the delimiter vote read a field's kind with this
    // decimal mark, it stands as read, but for a text that may be a date
    // here; unless a date layout, off in the vote, may read a number as a
    // date.
    Rule(const Samples& samples, const Options& options)
        : samples_(samples), trim_(options.trimNonNumeric), decimal_(options.decimal) {
        const RecordGrammar grammar(options);
        const std::vector<FieldValue> values{FieldValue(withDates(options))};
        const bool sameDates = options.dates != Options::Dates::Text;  // withDates changes nothing
        const bool sameNumbers = sameDates || options.dateFormat.empty();
        kinds_.resize(samples.size());
        for (std::size_t k = 0; k < samples.size(); ++k) {
            const bool read = samples[k].kindsDecimal == options.decimal;
            for (const Record& record : samples[k].records) {
                kinds_[k].emplace_back();
                kinds_[k].back().reserve(record.size());
                for (const SampledField& field : record)
                    kinds_[k].back().push_back(wordOrKind(
                        field.text, read && (sameDates || (sameNumbers && field.kind != FieldKind::Text))
                                        ? field.kind
                                        : kindOf(field.text, values, grammar)));
            }
        }
    }

    // Words are text here, though numbers trimmed of the text around them
    // read their digits: a field that begins with a letter ("SD1", "Q3",
    // "Station 4"), or whose number is less than a third of it ("2011
    // Census - Employed Persons"): names are words, and so are a title's
    // lines. A number with a mark or a unit ("$1.50", "45%", "12 kg")
    // keeps its kind.
    FieldKind wordOrKind(const std::string& text, FieldKind kind) const {
        if (!trim_ || kind != FieldKind::Number) return kind;
        const Span number = numberSpan(text);
        const std::size_t size = static_cast<std::size_t>(number.second - number.first);
        if (size == text.size()) return kind;
        std::size_t i = 0;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const char c = i < text.size() ? text[i] : '\0';
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        return letter || 3 * size < text.size() ? FieldKind::Text : kind;
    }

    // A number's text as the user reads it: where numbers are trimmed of
    // the text around them, without it ("x2" is 2, "$1.50" 1.50).
    using Span = std::pair<const char*, const char*>;
    Span numberSpan(const std::string& text) const {
        Span span{text.c_str(), text.c_str() + text.size()};
        const char* begin;
        const char* end;
        if (trim_ && FieldValue::trimmedNumber(span.first, span.second, decimal_, begin, end)) span = {begin, end};
        return span;
    }
    std::pair<bool, std::size_t> numberForm(const std::string& text) const {
        const Span span = numberSpan(text);
        return formOf(span.first, span.second);
    }

    static bool isMissingMark(const SampledField& field, FieldKind kind) {
        return !field.quoted && !field.text.empty() && kind == FieldKind::Blank;
    }

    const std::vector<Record>& head() const { return samples_[0].records; }
    // The kinds of head record r's fields.
    const std::vector<FieldKind>& headKinds(std::size_t r) const { return kinds_[0][r]; }

    // Each sampled record below head record `start`, in order, with its
    // fields' kinds.
    template <typename Take>
    void eachBelow(std::size_t start, Take take) const {
        for (std::size_t k = 0; k < samples_.size(); ++k)
            for (std::size_t r = (k == 0 ? start + 1 : 0); r < samples_[k].records.size(); ++r)
                take(samples_[k].records[r], kinds_[k][r]);
    }

    std::vector<Below> columnsBelow(std::size_t start) const {
        const Record& first = head()[start];
        std::vector<Below> columns(first.size());
        eachBelow(start, [&](const Record& record, const std::vector<FieldKind>& kinds) {
            for (std::size_t j = 0; j < first.size() && j < record.size(); ++j) {
                const SampledField& field = record[j];
                Below& below = columns[j];
                ++below.fields;
                const FieldKind kind = kinds[j];
                if (kind == FieldKind::Number) {
                    below.anyNumber = true;
                    below.forms.insert(numberForm(field.text));
                    if (field.quoted) below.quotedNumbers = true;
                }
                if (kind == FieldKind::Date) below.dates = true;
                if (kind != FieldKind::Text) continue;
                if (below.mark == nullptr) below.mark = &field.text;
                else if (*below.mark != field.text) below.numbers = false;
            }
        });
        return columns;
    }

    // Whether the numbers of record `start` at columns js count up as
    // labels do, as those of no record below do: integers in adjacent
    // columns, in equal steps, three of them at least or two one apart.
    bool countsUp(std::size_t start, const std::vector<std::size_t>& js) const {
        auto steps = [&](const Record& record) {
            if (js.size() < 2 || js.back() >= record.size()) return false;
            double last = 0, step = 0;
            for (std::size_t n = 0; n < js.size(); ++n) {
                if (n > 0 && js[n] != js[n - 1] + 1) return false;
                const Span text = numberSpan(record[js[n]].text);
                if (!formOf(text.first, text.second).first) return false;
                double value = 0;
                if (number::readNumber(text.first, text.second, value, '.') != text.second) return false;
                if (n == 1) step = value - last;
                if (n > 0 && (value - last != step || !(step > 0))) return false;
                last = value;
            }
            return js.size() >= 3 || step == 1;
        };
        if (!steps(head()[start])) return false;
        bool below = false;
        eachBelow(start, [&](const Record& record, const std::vector<FieldKind>&) { below = below || steps(record); });
        return !below;
    }

    // Whether head record `start` is a record of names (header_block.h).
    bool isNames(std::size_t start, bool wholeFile) const {
        if (head().size() <= start) return false;
        const Record& first = head()[start];
        const bool alone = wholeFile && head().size() == start + 1;
        const std::vector<Below> columns = columnsBelow(start);
        bool names = false, text = false;
        std::size_t namers = 0;            // texts that name a column of numbers
        std::vector<std::size_t> numbers;  // columns with a number in the record
        for (std::size_t j = 0; j < first.size(); ++j) {
            const Below& below = columns[j];
            FieldKind kind = headKinds(start)[j];
            if (isMissingMark(first[j], kind)) return false;
            if (first[j].quoted && !below.quotedNumbers && kind == FieldKind::Number) kind = FieldKind::Text;
            if (kind == FieldKind::Date) {
                if (below.dates || alone) return false;
                kind = FieldKind::Text;
            }
            if (kind == FieldKind::Number) {
                if (alone) return false;
                numbers.push_back(j);
                continue;
            }
            // A mark is no name: "-,-" above "1,2" and "-,3" is a row like them.
            bool mark = false;
            for (const Below& other : columns) mark = mark || (other.mark && *other.mark == first[j].text);
            const bool numeric = below.numbers && below.fields > 0 && (below.mark == nullptr || below.anyNumber);
            if (kind == FieldKind::Text && !mark) text = true;
            if (kind == FieldKind::Text && !mark && (alone || numeric)) names = true;
            if (kind == FieldKind::Text && !mark && below.numbers && below.fields > 0 && below.mark == nullptr &&
                hasLetter(first[j].text))
                ++namers;
        }
        if (numbers.empty()) return names;
        if (!text) return false;
        if (countsUp(start, numbers)) return true;
        // Words above columns of numbers alone, as many as its numbers at
        // least: names with a number among them ("district,2021" above
        // "1,5230"), where a row of the data would hold one stray text.
        if (names && namers >= numbers.size()) return true;
        bool unlikeForms = true;
        for (std::size_t j : numbers) {
            const auto form = numberForm(first[j].text);
            unlikeForms = unlikeForms && form.first && columns[j].forms.count(form) == 0;
        }
        return names && unlikeForms;
    }

    // Whether head record r + 1 is wider than r, and names: then a title's
    // one field over a record of names is no names with units.
    bool widerNamesBelow(std::size_t r, bool wholeFile) const {
        if (r + 1 >= head().size() || filledFields(head()[r + 1]) <= filledFields(head()[r])) return false;
        // Words alone: a record with a number (a data row under names one
        // short of it) is not asked further.
        const std::vector<FieldKind>& kinds = headKinds(r + 1);
        return std::find(kinds.begin(), kinds.end(), FieldKind::Number) == kinds.end() && isNames(r + 1, wholeFile);
    }

    // Whether head record r could be units under the names in r - 1: no
    // number, date or missing mark, and not empty; no wider than the names
    // (a unit is a named column's); right under them, with no blank line
    // between (names across a blank line are a title's last line above
    // the table's own names). Two texts unlike at least ("s,m,m": "m,m"
    // alone may be a row of one repeated note), each above a column of
    // numbers or dates: a text above a column of texts ("foo" over "bar")
    // is a record of the data, which a units rule must never drop.
    bool isUnits(std::size_t r, bool wholeFile) const {
        if (r + 1 >= head().size() || r == 0 || samples_[0].afterBlank[r]) return false;
        if (filledFields(head()[r]) > filledFields(head()[r - 1])) return false;
        std::set<std::string> texts;
        for (std::size_t j = 0; j < head()[r].size(); ++j) {
            const SampledField& field = head()[r][j];
            const FieldKind kind = headKinds(r)[j];
            if (isMissingMark(field, kind) || kind == FieldKind::Number || kind == FieldKind::Date) return false;
            if (kind == FieldKind::Text) texts.insert(field.text);
        }
        if (texts.size() < 2) return false;
        // The columns below asked only of a record of words (a data row
        // with a number has answered already).
        const std::vector<Below> columns = columnsBelow(r);
        for (std::size_t j = 0; j < head()[r].size(); ++j) {
            const Below& below = columns[j];
            if (headKinds(r)[j] == FieldKind::Text &&
                (below.fields == 0 || !below.numbers || !(below.anyNumber || below.dates)))
                return false;
        }
        return isNames(r, wholeFile);
    }

    // The leading head records with no number that fill fewer fields than
    // most records do.
    std::size_t shortTitle() const {
        const std::size_t usual = usualWidth(head());
        std::size_t title = 0;
        while (title < head().size() && filledFields(head()[title]) < usual &&
               std::find(headKinds(title).begin(), headKinds(title).end(), FieldKind::Number) == headKinds(title).end())
            ++title;
        return title == head().size() ? 0 : title;
    }

    // The head records above the last blank line that has only records
    // unlike the table's above it, 0 where there is none.
    std::size_t titleAboveBlank() const {
        const std::vector<Record>& records = head();
        const std::size_t width = usualWidth(records);
        if (width < 1) return 0;
        // Number columns: where most records of the usual width that hold a
        // number hold one. Records of words alone (names, units, a title's
        // lines) are left out, so that in a short table they do not
        // outweigh its few rows.
        std::vector<std::size_t> numbers(width, 0);
        std::size_t usual = 0;
        for (std::size_t r = 0; r < records.size(); ++r) {
            if (filledFields(records[r]) != width) continue;
            if (std::find(headKinds(r).begin(), headKinds(r).end(), FieldKind::Number) == headKinds(r).end()) continue;
            ++usual;
            for (std::size_t j = 0; j < width; ++j)
                if (headKinds(r)[j] == FieldKind::Number) ++numbers[j];
        }
        auto tableLike = [&](std::size_t r) {
            const std::vector<FieldKind>& kinds = headKinds(r);
            // Numbers alone are data, of whatever width.
            bool anyNumber = false, anyText = false;
            for (const FieldKind k : kinds) {
                anyNumber = anyNumber || k == FieldKind::Number;
                anyText = anyText || k == FieldKind::Text || k == FieldKind::Date;
            }
            if (anyNumber && !anyText) return true;
            if (filledFields(records[r]) != width) return false;
            for (std::size_t j = 0; j < width; ++j)
                if (2 * numbers[j] > usual && kinds[j] != FieldKind::Number && kinds[j] != FieldKind::Blank)
                    return false;
            return true;
        };
        std::size_t title = 0;
        for (std::size_t r = 0; r < records.size() && !tableLike(r); ++r)
            if (r + 1 < records.size() && samples_[0].afterBlank[r + 1]) title = r + 1;
        // The table below: records of its width but for a header.
        if (title == 0 || records.size() < title + 2) return 0;
        for (std::size_t r = title + 1; r < records.size(); ++r)
            if (filledFields(records[r]) != width) return 0;
        return title;
    }

private:
    const Samples& samples_;
    bool trim_;
    char decimal_;
    std::vector<std::vector<std::vector<FieldKind>>> kinds_;  // by sample, record and field
};

}  // namespace

HeaderBlock findHeaderBlock(const Samples& samples, bool wholeFile, const Options& options) {
    HeaderBlock block;
    if (samples.empty() || samples[0].records.empty()) return block;
    const Rule rule(samples, options);
    auto namesAt = [&](std::size_t r) {
        if (rule.widerNamesBelow(r, wholeFile)) ++r;
        block.names = true;
        block.namesRecord = r;
        block.units = rule.isUnits(r + 1, wholeFile);
        block.records = r + 1 + (block.units ? 1 : 0);
        return block;
    };
    // A title above a blank line: names right below it, or right above it.
    if (const std::size_t title = rule.titleAboveBlank()) {
        if (rule.isNames(title, wholeFile)) return namesAt(title);
        if (rule.isNames(title - 1, wholeFile)) return namesAt(title - 1);
        block.records = title;
        return block;
    }
    // A short title: names in its last record or the one below it.
    for (std::size_t at = rule.shortTitle(); at > 0; --at)
        if (rule.isNames(at, wholeFile)) return namesAt(at);
    if (rule.isNames(0, wholeFile)) return namesAt(0);
    return block;
}

bool unitsUnder(const Samples& samples, std::size_t namesRecord, bool wholeFile, const Options& options) {
    if (samples.empty() || namesRecord + 1 >= samples[0].records.size()) return false;
    return Rule(samples, options).isUnits(namesRecord + 1, wholeFile);
}

}  // namespace tarnsplit::table::detect
