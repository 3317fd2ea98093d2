// The decimal mark (number_marks.h).
#include "number_marks.h"

#include "field_number.h"
#include "read_number.h"
#include "table_field.h"

namespace tarnsplit::table::detect {

bool usesDecimal(const std::string& text, char c) {
    const std::size_t at = text.find(c);
    if (at == std::string::npos) return false;
    const char* const first = text.c_str();
    const char* const last = first + text.size();
    double value, imaginary;
    if (number::readNumber(first, last, value, c) == last) return text.find(c, at + 1) == std::string::npos;
    // A complex number, a mark in either part ("1,5-0,25i").
    return number::readComplex(first, last, value, imaginary, c, number::ExponentLetters());
}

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

namespace {

// Digits grouped by points as groupsByPointsBeforeComma says, the comma
// and its digits after them needed or, where commaOptional, none either.
bool groupedByPoints(const std::string& text, bool commaOptional) {
    std::size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    const std::size_t lead = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i - lead < 1 || i - lead > 3 || text[lead] == '0') return false;
    std::size_t groups = 0;
    while (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        if (j - i - 1 != 3) return false;
        i = j;
        ++groups;
    }
    if (groups == 0) return false;
    if (i == text.size()) return commaOptional;
    if (text[i] != ',') return false;
    std::size_t j = i + 1;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    return j > i + 1 && j == text.size();
}

}  // namespace

bool groupsByPointsBeforeComma(const std::string& text) { return groupedByPoints(text, false); }

bool pointsGroupThousands(const Samples& samples, const Options& options) {
    if (options.delimiter == ',') return false;
    Options german = options;
    german.decimal = ',';
    german.thousands = '.';
    if (!optionsValid(german)) return false;
    bool grouped = false;
    for (const Sample& sample : samples)
        for (const Record& record : sample.records)
            for (const SampledField& field : record) {
                if (field.text.find('.') == std::string::npos) continue;
                if (groupsByPointsBeforeComma(field.text)) grouped = true;
                // "1.234" and "12.345.678" may group thousands too.
                else if (usesDecimal(field.text, '.') && !groupedByPoints(field.text, true)) return false;
            }
    return grouped;
}

char findDecimal(const Samples& samples, const Options& options) {
    const char plain = options.thousands == '.' ? ',' : '.';
    // A thousands separator of ',' or '.' leaves the other mark; one of
    // ' ' or '\'' leaves either, as the fields say (its groups taken out).
    if (options.delimiter == ',' || options.thousands == ',' || options.thousands == '.') return plain;
    const char thousands = options.thousands;
    std::size_t commas = 0, points = 0;
    std::string trimmed;
    // Quoted fields of the first record are names more likely than numbers
    // ("-1.5e3" as a writer quotes it): they do not vote. Nor does a quoted
    // field elsewhere vote for the point: it is a writer's text that looks
    // like a number, or a file that quotes every field, where the point is
    // the mark unless a comma says otherwise.
    for (std::size_t k = 0; k < samples.size(); ++k)
        for (std::size_t r = 0; r < samples[k].records.size(); ++r)
            for (const SampledField& field : samples[k].records[r]) {
                if (k == 0 && r == 0 && field.quoted) continue;
                // Where numbers are trimmed of text around them, the
                // number inside votes ("12,5%").
                const std::string* text = &field.text;
                const char* begin;
                const char* end;
                if (options.trimNonNumeric &&
                    FieldValue::trimmedNumber(field.text.c_str(), field.text.c_str() + field.text.size(), ',', begin,
                                              end)) {
                    trimmed.assign(begin, end);
                    text = &trimmed;
                }
                if (thousands != '\0' && text->find(thousands) != std::string::npos) {
                    std::string ungrouped;
                    for (const char c : *text)
                        if (c != thousands) ungrouped += c;
                    trimmed.swap(ungrouped);
                    text = &trimmed;
                }
                if (usesDecimal(*text, ',') && !couldGroupThousands(*text)) ++commas;
                if (!field.quoted && usesDecimal(*text, '.')) ++points;
            }
    Options comma = options;
    comma.decimal = ',';
    return commas > 0 && points == 0 && optionsValid(comma) ? ',' : plain;
}

}  // namespace tarnsplit::table::detect
