// The writer's options checked, and the lines before the rows.
#include "write_table.h"

#include "quote_rule.h"
#include "iso_date.h"
#include "read_number.h"
#include "record_grammar.h"
#include "table_field.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace tarnsplit::write {

const char* optionsProblem(const WriteOptions& options) {
    const char d = options.delimiter;
    const unsigned char u = static_cast<unsigned char>(d);
    if (std::isalnum(u) || d == '+' || d == '-' || d == '.' || d == '"' || d == '\r' || d == '\n' || d == '\0' ||
        d == options.number.decimal)
        return "Delimiter must be one character, not a digit, a letter, '+', '-', '.', '\"', CR, LF or the "
               "DecimalSeparator";
    if (options.number.decimal != '.' && options.number.decimal != ',') return "DecimalSeparator must be \".\" or \",\"";
    if (options.missing.find_first_of(std::string{d, '"', '\r', '\n'}) != std::string::npos)
        return "MissingText must hold no delimiter, quote, CR or LF";
    // Runs of spaces are one delimiter to a reader: an empty field would vanish.
    if (d == ' ' && options.missing.empty()) return "MissingText must not be empty with Delimiter \" \"";
    if (options.lineEnd != "\n" && options.lineEnd != "\r\n") return "LineEnd must be \"\\n\" or \"\\r\\n\"";
    if (options.number.precision < kShortest || options.number.precision > kMostDigits)
        return "Precision must be an integer from 1 to 17";
    return nullptr;
}

table::FieldKind readAs(const char* text, std::size_t size, char decimal, double& value) {
    table::Options options;
    options.decimal = decimal;
    options.delimiter = decimal == ',' ? ';' : ',';
    const table::RecordGrammar grammar(options);
    const char* const last = text + size;
    table::NumberText number;
    const table::FieldKind kind = table::FieldValue(options).read(grammar, {text, last, last, false, true}, value, &number);
    if (number.complex) value = std::numeric_limits<double>::quiet_NaN();  // no real element's text
    return kind;
}

table::FieldKind readAs(const std::string& text, char decimal) {
    double value;
    return readAs(text.c_str(), text.size(), decimal, value);
}

table::Options ReadsAsValue::optionsOf(char decimal, const std::string& missing) {
    table::Options options;
    options.decimal = decimal;
    options.delimiter = decimal == ',' ? ';' : ',';
    options.exponents = "eEdD";
    options.dates = table::Options::Dates::Datenum;
    if (!missing.empty()) options.missing.push_back(missing);
    return options;
}

ReadsAsValue::ReadsAsValue(const std::string& missing)
    : point_(optionsOf('.', missing)), comma_(optionsOf(',', missing)), pointGrammar_(point_),
      commaGrammar_(comma_), pointValue_(point_), commaValue_(comma_) {
    // What may start a value, from the rules that read them: a number with
    // either mark, an ISO date, or the blanks strtod skips before a number.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (number::isCSpace(c) || number::mayStartNumber(c, '.') || number::mayStartNumber(c, ',') ||
            date::mayStartIsoDate(c))
            start_[b] = ((b | 0x20) >= 'a' && (b | 0x20) <= 'z') ? kWord : kValue;
    }
    for (int b = 0; b < 256; ++b)
        if (number::maySecondInNumberWord(static_cast<char>(b))) second_[b] = kWord;
    // What a value's text may hold: a number's bytes with either mark, an
    // ISO date's, the blanks strtod skips before a number, and a thousands
    // separator where the options group digits. A date layout or numbers
    // trimmed of what is around them would take other bytes.
    valueBytes_ = point_.dateFormat.empty() && !point_.trimNonNumeric;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool inValue = number::isCSpace(c) || number::mayBeInNumber(c, '.') ||
                             number::mayBeInNumber(c, ',') || date::mayBeInIsoDate(c) ||
                             (c != '\0' && (c == point_.thousands || c == comma_.thousands));
        bytes_[b] = static_cast<unsigned char>((inValue ? 0 : kNoValue) | (c == '(' ? kParenthesis : 0) |
                                               (c == point_.decimal || c == comma_.decimal ? kMark : 0));
    }
    for (const std::string& text : point_.missing) {
        if (text.empty()) continue;
        start_[static_cast<unsigned char>(text[0])] |= kMissing;
        missingSizes_ |= std::uint64_t{1} << sizeBit(text.size());
    }
}

bool ReadsAsValue::byStart(const char* text, std::size_t size) const {
    const unsigned char start = start_[static_cast<unsigned char>(text[0])];
    if ((start & kMissing) && isMissing(text, size)) return true;
    if (start & kValue) return mayBeValue(text, size);
    return (start & kWord) && number::startsNumberWord(text, text + size) && mayBeValue(text, size);
}

bool ReadsAsValue::byFieldRule(const char* text, std::size_t size) const {
    if (size == 0) return true;
    const char* const last = text + size;
    const table::RecordGrammar::Field field{text, last, last, false, true};
    double value;
    return pointValue_.read(pointGrammar_, field, value) != table::FieldKind::Text ||
           commaValue_.read(commaGrammar_, field, value) != table::FieldKind::Text;
}

bool ReadsAsValue::mayBeValue(const char* text, std::size_t size) const {
    const char* const last = text + size;
    const char* p = text;
    while (p != last && number::isCSpace(*p)) ++p;
    // A number that begins with a letter begins with one of its words.
    if (p != last && !number::mayStartNumber(*p, '.') && !number::mayStartNumber(*p, ',') &&
        !date::mayStartIsoDate(*p))
        return isMissing(text, size);
    if (p != last && ((*p | 0x20) >= 'a' && (*p | 0x20) <= 'z') && !number::startsNumberWord(p, last))
        return isMissing(text, size);  // a word such as "north"
    // One pass over the bytes: a byte no value holds ("3rd", "12 kg"), and
    // no '(' that may open a NaN's payload, leaves only a missing text;
    // without either decimal mark the decimal comma reads the text as the
    // point does (neither reader meets its mark): one read for both.
    unsigned char seen = 0;
    for (const char* q = text; q != last; ++q) seen |= bytes_[static_cast<unsigned char>(*q)];
    if (valueBytes_ && (seen & (kNoValue | kParenthesis)) == kNoValue) return isMissing(text, size);
    const table::RecordGrammar::Field field{text, last, last, false, true};
    double value;
    if (pointValue_.read(pointGrammar_, field, value) != table::FieldKind::Text) return true;
    return (seen & kMark) && commaValue_.read(commaGrammar_, field, value) != table::FieldKind::Text;
}

bool complexWritable(const Matrix& matrix, std::uint64_t& badRow, std::uint64_t& badCol) {
    const std::uint64_t n = matrix.rows * matrix.cols;
    for (std::uint64_t e = 0; e < n; ++e) {
        const bool infinite =
            matrix.type == ElementType::ComplexDouble   ? std::isinf(static_cast<const double*>(matrix.data)[2 * e + 1])
            : matrix.type == ElementType::ComplexSingle ? std::isinf(static_cast<const float*>(matrix.data)[2 * e + 1])
                                                        : false;
        if (infinite) {
            badRow = e % matrix.rows;
            badCol = e / matrix.rows;
            return false;
        }
        if (matrix.type != ElementType::ComplexDouble && matrix.type != ElementType::ComplexSingle) return true;
    }
    return true;
}

namespace {

// A name that a reader may take for a value (ReadsAsValue) or nothing is
// quoted, so that the header reads as names; every name may start the line
// for a reader that finds the columns itself.
bool nameNeedsQuotes(const std::string& name, const QuoteRule& quoteRule, const ReadsAsValue& readsAsValue) {
    if (name.empty() || readsAsValue(name.data(), name.size())) return true;
    return quoteRule.needsQuotes(name.data(), name.size(), true);
}

}  // namespace

std::string headerLine(const std::vector<std::string>& names, const WriteOptions& options) {
    std::string line;
    const ReadsAsValue readsAsValue(options.missing);
    const QuoteRule quoteRule(options.delimiter);
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0) line += options.delimiter;
        const std::string& name = names[k];
        // A reader that finds the delimiter itself must not split a name
        // at another it knows, blanks too (a header alone, or one column,
        // shows no other).
        const bool splits = name.find_first_of(",\t;| ") != std::string::npos;
        if (!splits && !nameNeedsQuotes(name, quoteRule, readsAsValue)) {
            line += name;
            continue;
        }
        line += '"';
        for (char c : name) {
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    return line + options.lineEnd;
}

std::string fileStart(const std::vector<std::string>* names, std::uint64_t cols, const WriteOptions& options) {
    std::string start;
    if (cols == 1 && options.number.decimal == ',') start = std::string("sep=") + options.delimiter + options.lineEnd;
    if (names) start += headerLine(*names, options);
    return start;
}

}  // namespace tarnsplit::write
