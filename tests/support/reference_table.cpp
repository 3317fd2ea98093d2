#include "reference_table.h"

#include "c_locale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>

namespace reference {
namespace {

using tarnsplit::table::Options;

struct Field {
    std::string inside;  // what is inside the quotes ("" as one), or the whole field
    std::string tail;    // after the closing quote, blanks at its end left out
    bool quoted = false;
};

bool whitespaceTable(const Options& o) { return o.delimiter == tarnsplit::table::kWhitespace; }

bool delimiter(char c, const Options& o) {
    return !whitespaceTable(o) && (c == o.delimiter || o.moreDelimiters.find(c) != std::string::npos);
}
bool blank(char c, const Options& o) { return (c == ' ' || c == '\t') && !delimiter(c, o); }

bool lineEnd(char c) { return c == '\n' || c == '\r'; }

using Rule = Options::Rule;
bool joined(const Options& o) { return !whitespaceTable(o) && o.consecutiveDelimiters == Rule::Ignore; }
bool leadingIgnored(const Options& o) { return !whitespaceTable(o) && o.leadingDelimiters == Rule::Ignore; }

bool endsField(char c, const Options& o) {
    return lineEnd(c) || (whitespaceTable(o) ? (c == ' ' || c == '\t') : delimiter(c, o));
}

std::string trim(const std::string& s, const Options& o) {
    std::size_t a = 0, b = s.size();
    while (a < b && blank(s[a], o)) ++a;
    while (b > a && blank(s[b - 1], o)) --b;
    return s.substr(a, b - a);
}

// The field's text as the texts output holds it.
std::string textOf(const Field& f, const Options& o) { return f.quoted ? f.inside + f.tail : trim(f.inside, o); }

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar, by
// the well-known civil-date algorithm (eras of 400 years), and back: an
// other way to the day count than the date rule's.
long long daysFromCivil(long long y, long long m, long long d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

void civilFromDays(long long z, long long& y, long long& m, long long& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

// An ISO date or date-time as Octave's datenum of its fields at UTC:
// matched by a regular expression, checked by the day count's round trip.
bool isoDate(const std::string& t, double& value) {
    static const std::regex form(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2}(?:\.\d+)?))?(Z|([+-])(\d{2})(?::?(\d{2}))?)?)?$)");
    std::smatch m;
    if (!std::regex_match(t, m, form)) return false;
    auto number = [&](int k) { return m[k].matched ? std::atoll(m[k].str().c_str()) : 0LL; };
    const long long year = number(1), month = number(2), day = number(3), hour = number(4), minute = number(5);
    const double second = m[6].matched ? cStrtod(m[6].str().c_str(), nullptr) : 0.0;
    if (month < 1 || month > 12 || day < 1) return false;
    long long y, mo, d;
    civilFromDays(daysFromCivil(year, month, day), y, mo, d);
    if (y != year || mo != month || d != day) return false;  // 30 February
    if (minute > 59 || second >= 60 || hour > 24 || (hour == 24 && (minute != 0 || second != 0))) return false;
    long long offset = 0;  // minutes to add to reach UTC
    if (m[8].matched) {
        if (number(9) > 23 || number(10) > 59) return false;
        offset = (m[8].str() == "+" ? -1 : 1) * (number(9) * 60 + number(10));
    }
    const long long minutes = (daysFromCivil(year, month, day) + 719529) * 1440 + hour * 60 + minute + offset;
    if (minutes < 1440 || minutes >= 3652426LL * 1440) return false;  // at UTC, years 0 to 9999 only
    long long utcDay = minutes / 1440, rest = minutes % 1440;
    if (rest < 0) {
        rest += 1440;
        --utcDay;
    }
    long long h = rest / 60, mi = rest % 60;
    if (offset == 0) {  // 24:00 as written: datenum adds the day
        utcDay = daysFromCivil(year, month, day) + 719529;
        h = hour;
        mi = minute;
    }
    value = static_cast<double>(utcDay) + (static_cast<double>(h) + (static_cast<double>(mi) + second / 60) / 60) / 24;
    return true;
}

double plainValue(const Field& f, const Options& o, bool& text, bool& date, bool& empty, double* complexPart);

// The value of a field; text set when it is neither empty, missing nor a
// number, nor a date where dates are read (date set); a complex number's
// imaginary part in *imaginary, where given (else it is left alone). With
// trimNonNumeric, a text is read again from its first digit (a decimal mark
// and a sign right before it with it) to its last, where that leaves bytes
// out.
double value(const Field& f, const Options& o, bool& text, bool& date, bool& empty, double* complexPart = nullptr) {
    const double v = plainValue(f, o, text, date, empty, complexPart);
    if (!text || !o.trimNonNumeric || (f.quoted && !f.tail.empty())) return v;
    const std::string t = trim(f.inside, o);
    const std::size_t first = t.find_first_of("0123456789");
    if (first == std::string::npos) return v;
    std::size_t from = first;
    if (from > 0 && t[from - 1] == o.decimal) --from;
    if (from > 0 && (t[from - 1] == '+' || t[from - 1] == '-')) --from;
    const std::size_t to = t.find_last_of("0123456789") + 1;
    if (from == 0 && to == t.size()) return v;
    const std::size_t lead = t.find_first_not_of(" \t\n\v\f\r");
    if (from > lead && (t[lead] == '+' || t[lead] == '-' || t[lead] == '(')) return v;
    // A minus that ends the field after the number, or the Unicode minus
    // before it, blanks between.
    const std::size_t after = t.find_first_not_of(" \t", to);
    if (after != std::string::npos && t[after] == '-' && t.find_first_not_of(" \t", after + 1) == std::string::npos)
        return v;
    const std::size_t before = t.find_last_not_of(" \t", from == 0 ? std::string::npos : from - 1);
    if (from > 0 && before != std::string::npos && before >= 2 && t.compare(before - 2, 3, "\xE2\x88\x92") == 0) return v;
    Field inner;
    inner.inside = t.substr(from, to - from);
    Options plain = o;
    plain.trimNonNumeric = false;
    plain.missing.clear();
    plain.dates = Options::Dates::Text;
    bool innerText = false, innerDate = false, innerEmpty = false;
    const double trimmed = plainValue(inner, plain, innerText, innerDate, innerEmpty, nullptr);
    // Read whole, a complex number is none: it ends in its unit, never a digit.
    if (innerText || innerEmpty) return v;
    text = false;
    return trimmed;
}

double plainValue(const Field& f, const Options& o, bool& text, bool& date, bool& empty, double* complexPart) {
    if (f.quoted && !f.tail.empty()) {
        text = true;
        empty = false;
        return NAN;
    }
    std::string t = trim(f.inside, o);
    empty = true;
    if (t.empty()) return o.emptyValue;
    for (const std::string& m : o.missing)
        if (t == m) return o.emptyValue;
    empty = false;
    text = true;
    if (t.find('\0') != std::string::npos) return NAN;
    if (o.dates == Options::Dates::Datenum) {
        std::size_t at = 0;
        while (at < t.size() && cIsSpace(static_cast<unsigned char>(t[at]))) ++at;
        double v;
        if (isoDate(t.substr(at), v)) {
            text = false;
            date = true;
            return v;
        }
    }
    if (o.thousands != '\0' && t.find(o.thousands) != std::string::npos) {
        // Grouped in threes before the decimal mark or an exponent: drop
        // the separators and read what is left.
        std::size_t i = 0;
        while (i < t.size() && cIsSpace(static_cast<unsigned char>(t[i]))) ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t end = i;
        while (end < t.size() && ((t[end] >= '0' && t[end] <= '9') || t[end] == o.thousands)) ++end;
        const std::string integer = t.substr(i, end - i);
        std::vector<std::string> groups;
        for (std::size_t from = 0;;) {
            const std::size_t at = integer.find(o.thousands, from);
            groups.push_back(integer.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (at == std::string::npos) break;
            from = at + 1;
        }
        bool ok = groups.size() > 1 && !groups[0].empty() && groups[0].size() <= 3 &&
                  t.find(o.thousands, end) == std::string::npos;
        for (std::size_t g = 1; g < groups.size(); ++g) ok = ok && groups[g].size() == 3;
        if (!ok) return NAN;
        std::string joined = t.substr(0, i);
        for (const std::string& g : groups) joined += g;
        t = joined + t.substr(end);
    }
    if (o.decimal == ',') {  // strtod in the "C" locale takes '.': a '.' is then no part of a number
        if (t.find('.') != std::string::npos) return NAN;
        for (char& c : t)
            if (c == ',') c = '.';
    }
    // Fortran's exponent letter, where allowed, is an 'e' after a decimal
    // significand and before an exponent's digits.
    static const std::regex fortran("(\\s*[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+))([dD])([+-]?[0-9]+)");
    std::smatch parts;
    if (std::regex_match(t, parts, fortran) && o.exponents.find(parts[2].str()) != std::string::npos)
        t = parts[1].str() + "e" + parts[3].str();
    // A complex number: split before each sign in turn, both parts read as
    // fields alone, the imaginary one ending in a digit before its unit;
    // no blank within.
    const std::size_t lead = t.find_first_not_of(" \t\n\v\f\r");
    const char unit = t.empty() ? '\0' : t.back();
    if (lead != std::string::npos && std::strchr("ijIJ", unit) != nullptr && unit != '\0' && t.size() >= 2 &&
        t[t.size() - 2] >= '0' && t[t.size() - 2] <= '9' &&
        t.find_first_of(" \t\n\v\f\r", lead) == std::string::npos) {
        Options plain = o;
        plain.missing.clear();
        plain.thousands = '\0';
        plain.dates = Options::Dates::Text;
        plain.decimal = '.';  // the text's decimal commas are points by now
        plain.trimNonNumeric = false;
        auto number = [&](const std::string& text, double& v) {
            if (text.empty() || text.find_first_of("xX") != std::string::npos) return false;
            Field part;
            part.inside = text;
            bool partText = false, partDate = false, partEmpty = false;
            v = value(part, plain, partText, partDate, partEmpty);
            return !partText && !partEmpty;
        };
        const std::string body = t.substr(lead, t.size() - lead - 1);
        double real = 0, imaginary = 0;
        if (number(body, imaginary)) {
            text = false;
            if (complexPart) *complexPart = imaginary;
            return 0.0;
        }
        for (std::size_t k = 1; k < body.size(); ++k)
            if ((body[k] == '+' || body[k] == '-') && number(body.substr(0, k), real) &&
                number(body.substr(k), imaginary)) {
                text = false;
                if (complexPart) *complexPart = imaginary;
                return real;
            }
    }
    const char* p = t.c_str();
    while (cIsSpace(static_cast<unsigned char>(*p))) ++p;
    const char* q = p + (*p == '+' || *p == '-');
    if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X')) return NAN;
    char* end;
    const double v = cStrtod(t.c_str(), &end);
    if (end == t.c_str() || *end != '\0') return NAN;
    text = false;
    return v;
}

// Reads records from bytes at i, a character at a time.
struct Reader {
    const std::string& bytes;
    const Options& o;
    std::size_t i = 0;
    std::uint64_t line = 1;
    bool lastCr = false;

    bool atEnd() const { return i >= bytes.size(); }

    // Past blanks and delimiters.
    void skipSeparators() {
        while (!atEnd() && (blank(bytes[i], o) || delimiter(bytes[i], o))) take();
    }

    // Past a line end at i, CR LF as one.
    void takeLineEnd() {
        if (atEnd()) return;
        if (take() == '\r' && !atEnd() && bytes[i] == '\n') take();
    }

    // Takes one byte, counting lines (CR LF as one).
    char take() {
        const char c = bytes[i++];
        if ((c == '\n' && !lastCr) || c == '\r') ++line;
        lastCr = (c == '\r');
        return c;
    }

    // One field at i; false when a quote is never closed (quoteLine set).
    bool field(Field& f, std::uint64_t& quoteLine) {
        while (!atEnd() && blank(bytes[i], o)) take();
        if (!atEnd() && bytes[i] == '"') {
            f.quoted = true;
            quoteLine = line;
            take();
            for (;;) {
                if (atEnd()) return false;
                const char c = take();
                if (c != '"') {
                    f.inside += c;
                } else if (!atEnd() && bytes[i] == '"') {
                    f.inside += take();
                } else {
                    break;
                }
            }
            std::string tail;
            while (!atEnd() && !endsField(bytes[i], o)) tail += take();
            while (!tail.empty() && blank(tail.back(), o)) tail.pop_back();  // kept as written but for blanks at the end
            f.tail = tail;
            return true;
        }
        while (!atEnd() && !endsField(bytes[i], o)) f.inside += take();
        return true;
    }
};

// Whether the line at i starts with a missing text that begins with the
// comment text, as a whole field: then it is no comment.
bool guarded(const std::string& bytes, std::size_t i, const Options& o) {
    for (const std::string& m : o.missing) {
        if (m.size() <= o.comment.size() || m.size() >= 256 || m.compare(0, o.comment.size(), o.comment) != 0) continue;
        if (std::any_of(m.begin(), m.end(), [&](char c) { return endsField(c, o); })) continue;  // never a whole field
        if (bytes.compare(i, m.size(), m) != 0) continue;
        const std::size_t after = i + m.size();
        if (after == bytes.size() || endsField(bytes[after], o) || blank(bytes[after], o)) return true;
    }
    return false;
}

// Whether a quote in text is left open, as the header's records split.
bool quoteOpen(const std::string& text, const Options& o) {
    Reader r{text, o};
    for (;;) {
        while (!r.atEnd() && blank(text[r.i], o)) r.take();
        Field f;
        std::uint64_t ignored;
        if (!r.field(f, ignored)) return true;
        if (r.atEnd()) return false;
        r.take();
    }
}

// Splits a header line into its names (a quote left open takes the rest).
std::vector<std::string> names(const std::string& line, const Options& o) {
    std::vector<std::string> out;
    // Fixed-width columns, where the line fits them.
    for (std::size_t k = 0; k < o.fixedStarts.size(); ++k) {
        const std::size_t from = k == 0 ? 0 : o.fixedStarts[k];
        const std::size_t to = k + 1 < o.fixedStarts.size() ? o.fixedStarts[k + 1] : line.size();
        if (k > 0 && from < line.size() && !blank(line[from - 1], o) && !blank(line[from], o)) {
            out.clear();
            break;
        }
        out.push_back(from < line.size() ? trim(line.substr(from, std::min(to, line.size()) - from), o) : "");
        if (k + 1 == o.fixedStarts.size()) return out;
    }
    Reader r{line, o};
    if (leadingIgnored(o)) {
        r.skipSeparators();
        if (r.atEnd()) return out;
    }
    for (;;) {
        if (whitespaceTable(o)) {
            while (!r.atEnd() && blank(line[r.i], o)) r.take();
            if (r.atEnd()) break;
        }
        Field f;
        std::uint64_t ignored;
        if (!r.field(f, ignored)) f.tail.clear();
        out.push_back(textOf(f, o));
        if (r.atEnd()) break;
        r.take();
        if (joined(o)) {
            r.skipSeparators();
            if (r.atEnd()) {
                out.emplace_back();
                break;
            }
        }
    }
    return out;
}

}  // namespace

TableResult table(const std::string& bytes, const Options& o) {
    TableResult result;
    Reader r{bytes, o};
    r.i = (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) ? 3 : 0;
    // A first line "sep=X" is skipped as the byte order mark is: no record,
    // no header line, but a line of the file.
    const std::string start = bytes.substr(r.i, 6);
    if (start.size() >= 5 && start.compare(0, 4, "sep=") == 0 && !lineEnd(start[4]) &&
        (start.size() == 5 || lineEnd(start[5]))) {
        for (int k = 0; k < 5; ++k) r.take();
        r.takeLineEnd();
    }
    // The header lines, joined into records where a quote runs over a line
    // end; the names are those of the record that begins on line
    // namesLine, or else of the last.
    std::string record, last, namesRecord;
    bool namedFound = false;
    std::uint64_t begins = 1;  // the line the record being joined began on
    for (std::uint64_t h = 0; h < o.headerLines && !r.atEnd(); ++h) {
        if (record.empty()) begins = h + 1;
        std::string line, end;
        while (!r.atEnd() && !lineEnd(bytes[r.i])) line += r.take();
        if (!r.atEnd()) end += r.take();
        if (end == "\r" && !r.atEnd() && bytes[r.i] == '\n') end += r.take();
        record += line;
        if (end.empty()) break;
        if (o.fixedStarts.empty() && quoteOpen(record, o)) {
            record += end;
        } else {
            if (begins == o.namesLine) {
                namesRecord = record;
                namedFound = true;
            }
            last = record;
            record.clear();
        }
    }
    // A record the header lines leave open keeps their text, not their last
    // line end.
    if (!record.empty() && record.back() == '\n') record.pop_back();
    if (!record.empty() && record.back() == '\r') record.pop_back();
    if (!record.empty() && begins == o.namesLine) {
        namesRecord = record;
        namedFound = true;
    }
    const std::string& header = namedFound ? namesRecord : record.empty() ? last : record;
    if (o.headerLines > 0 && !header.empty()) result.names = names(header, o);
    std::vector<std::vector<Field>> records;  // an empty line's has no fields
    auto refuse = [&](tarnsplit::table::Refusal why, std::uint64_t line) {
        result.status = tarnsplit::table::Status::Refused;
        result.refused = why;
        result.refusedLine = line;
        return result;
    };
    // An empty line, ended on `line`: true when that is refused.
    auto emptyLine = [&](std::uint64_t line) {
        if (o.emptyLines == Rule::Refuse) {
            refuse(tarnsplit::table::Refusal::EmptyLine, line);
            return true;
        }
        if (o.emptyLines == Rule::Keep) records.emplace_back();
        return false;
    };
    std::size_t filled = 0;  // the most fields a record has up to its last that is not empty
    // Fixed-width columns: each line that is not blank or a comment is a
    // record of all of them, its bytes from one start to the next, trimmed.
    // Records up to o.rows: nothing after the last is read.
    while (!o.fixedStarts.empty() && !r.atEnd() && records.size() < o.rows) {
        std::string line;
        while (!r.atEnd() && !lineEnd(bytes[r.i])) line += r.take();
        const bool ended = !r.atEnd();
        r.takeLineEnd();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) {
            if (ended && emptyLine(r.line - 1)) return result;
            continue;
        }
        if (!o.comment.empty() && line.compare(first, o.comment.size(), o.comment) == 0 && !guarded(line, first, o))
            continue;
        std::vector<Field> fields;
        for (std::size_t k = 0; k < o.fixedStarts.size(); ++k) {
            const std::size_t from = k == 0 ? 0 : o.fixedStarts[k];
            const std::size_t to = k + 1 < o.fixedStarts.size() ? o.fixedStarts[k + 1] : line.size();
            if (k > 0 && from < line.size() && !blank(line[from - 1], o) && !blank(line[from], o)) {
                result.status = tarnsplit::table::Status::Misaligned;
                return result;
            }
            Field f;
            if (from < line.size()) f.inside = line.substr(from, std::min(to, line.size()) - from);
            fields.push_back(f);
        }
        filled = std::max(filled, fields.size());
        records.push_back(fields);
    }
    // Each record takes its own line end; one found at a record's start
    // ends an empty line.
    while (o.fixedStarts.empty() && !r.atEnd() && records.size() < o.rows) {
        while (!r.atEnd() && (blank(bytes[r.i], o) || (leadingIgnored(o) && delimiter(bytes[r.i], o)))) r.take();
        if (r.atEnd()) break;
        if (lineEnd(bytes[r.i])) {
            if (emptyLine(r.line)) return result;
            r.takeLineEnd();
            continue;
        }
        if (!o.comment.empty() && bytes.compare(r.i, o.comment.size(), o.comment) == 0 && !guarded(bytes, r.i, o)) {
            while (!r.atEnd() && !lineEnd(bytes[r.i])) r.take();
            r.takeLineEnd();
            continue;
        }
        if (delimiter(bytes[r.i], o) && o.leadingDelimiters == Rule::Refuse)
            return refuse(tarnsplit::table::Refusal::LeadingDelimiter, r.line);
        std::vector<Field> fields;
        for (;;) {
            Field f;
            std::uint64_t quoteLine = 0;
            if (!r.field(f, quoteLine)) {
                result.status = tarnsplit::table::Status::UnclosedQuote;
                result.quoteLine = quoteLine;
                return result;
            }
            fields.push_back(f);
            if (r.atEnd() || lineEnd(bytes[r.i])) break;
            r.take();  // the delimiter, or a blank
            if (whitespaceTable(o)) {
                while (!r.atEnd() && blank(bytes[r.i], o)) r.take();
                if (r.atEnd() || lineEnd(bytes[r.i])) break;
                continue;
            }
            while (!r.atEnd() && blank(bytes[r.i], o)) r.take();
            if (!r.atEnd() && delimiter(bytes[r.i], o)) {
                if (o.consecutiveDelimiters == Rule::Refuse)
                    return refuse(tarnsplit::table::Refusal::ConsecutiveDelimiters, r.line);
                if (joined(o)) r.skipSeparators();
            }
            if (r.atEnd() || lineEnd(bytes[r.i])) {
                if (o.trailingDelimiters == Rule::Refuse)
                    return refuse(tarnsplit::table::Refusal::TrailingDelimiter, r.line);
                fields.push_back(Field());
                break;
            }
        }
        r.takeLineEnd();
        // Up to the last field that is quoted or holds more than blanks.
        std::size_t upTo = fields.size();
        while (!whitespaceTable(o) && upTo > 0 && !fields[upTo - 1].quoted && trim(fields[upTo - 1].inside, o).empty())
            --upTo;
        filled = std::max(filled, upTo);
        records.push_back(fields);
    }

    std::size_t width = 0;
    for (const auto& f : records) width = std::max(width, f.size());
    // Empty columns at the end that no record fills and no name names are
    // no columns (one column at least).
    std::size_t named = result.names.size();
    while (named > 0 && result.names[named - 1].empty()) --named;
    std::size_t tableCols = width;
    if (!records.empty()) {
        tableCols = std::min(width, std::max({filled, named, std::size_t{1}}));
        if (result.names.size() > std::max(tableCols, named)) result.names.resize(std::max(tableCols, named));
    }
    // One name a column: one short of every record names the columns from
    // the second on; more widen the table; fewer are padded.
    std::size_t fewest = width;
    for (const auto& f : records)
        if (!f.empty()) fewest = std::min(fewest, f.size());
    if (!result.names.empty()) {
        if (result.names.size() + 1 == tableCols && tableCols > 1 && fewest == width)
            result.names.insert(result.names.begin(), std::string());
        tableCols = std::max(tableCols, result.names.size());
        result.names.resize(tableCols);
    }
    // The records before the first read shaped the table, and are no rows.
    records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(o.firstRow, records.size())));
    std::vector<std::size_t> chosen;
    if (o.columns.empty()) {
        for (std::size_t c = 0; c < tableCols; ++c) chosen.push_back(c);
    } else {
        for (std::uint64_t c : o.columns) chosen.push_back(static_cast<std::size_t>(c));
    }
    result.rows = records.size();
    result.cols = chosen.size();
    result.textColumns.assign(chosen.size(), 0);
    result.texts.assign(chosen.size(), {});
    std::vector<std::vector<std::string>> texts(chosen.size());
    std::vector<char> kinds;  // each field's: a date, empty (or missing) or other
    // Options::quotedText: the quoted fields that are text for their quotes
    // alone, and whether a field neither empty nor missing was read unquoted.
    bool quotedTexts = false, unquoted = false;
    for (const auto& fields : records) {
        for (std::size_t k = 0; k < chosen.size(); ++k) {
            const std::size_t c = chosen[k];
            bool text = false, date = false, empty = true;
            double imaginary = NAN;  // NaN: no complex number (its part never is)
            result.values.push_back(c < fields.size() ? value(fields[c], o, text, date, empty, &imaginary)
                                                      : o.emptyValue);
            if (o.quotedText && c < fields.size() && !fields[c].quoted) {
                unquoted = unquoted || !empty;  // a number, a date or a text
            } else if (o.quotedText && c < fields.size() && !text) {
                // What is kept as text: a number where dates given are
                // elsewhere, a date where they are found or given here; a
                // missing text.
                const bool dated = o.dates != Options::Dates::Text && !o.dateColumns.empty();
                const bool here = dated && std::find(o.dateColumns.begin(), o.dateColumns.end(), c) != o.dateColumns.end();
                const bool counts = date ? !dated || here : !empty && !here;
                const Field& f = fields[c];
                const std::string t = trim(f.inside, o);
                bool protects = false;
                for (char ch : t) protects = protects || endsField(ch, o) || (ch == ',' && o.decimal != ',') || (o.thousands && ch == o.thousands);
                if ((counts || (empty && !t.empty())) && f.tail.empty() && !protects) {
                    quotedTexts = true;
                    imaginary = NAN;
                    result.values.back() = NAN;
                    text = true;
                    date = false;
                    empty = false;
                }
            }
            if (text) result.textColumns[k] = 1;
            // In the matrix's column order: sorted below.
            if (!std::isnan(imaginary))
                result.details.imaginary.push_back({k * records.size() + (result.values.size() - 1) / chosen.size(), imaginary});
            const bool nan = !text && !empty && !date && std::isnan(result.values.back());  // "NaN": a missing date
            kinds.push_back(date ? 'd' : empty || nan ? 'e' : 'o');
            texts[k].push_back(c < fields.size() ? textOf(fields[c], o) : std::string());
        }
    }
    std::sort(result.details.imaginary.begin(), result.details.imaginary.end(),
              [](const auto& a, const auto& b) { return a.element < b.element; });
    if (quotedTexts && !unquoted) {  // a file that quotes every field: quotes change no value
        Options plain = o;
        plain.quotedText = false;
        return table(bytes, plain);
    }
    // A date column: dates, empty fields, missing texts and NaN only. Elsewhere
    // a date is text.
    result.dateColumns.assign(chosen.size(), 0);
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        bool dates = false, others = false;
        for (std::size_t r = 0; r < result.rows; ++r) {
            dates = dates || kinds[r * chosen.size() + k] == 'd';
            others = others || kinds[r * chosen.size() + k] == 'o';
        }
        if (!o.dateColumns.empty()) {  // given: those, whatever they hold, any other field text
            const bool given = o.dates != Options::Dates::Text &&
                               std::find(o.dateColumns.begin(), o.dateColumns.end(), chosen[k]) != o.dateColumns.end();
            result.dateColumns[k] = given;
            if (given) {
                auto& parts = result.details.imaginary;  // a number there is text: no complex one
                parts.erase(std::remove_if(parts.begin(), parts.end(),
                                           [&](const auto& p) { return p.element / result.rows == k; }),
                            parts.end());
                for (std::size_t r = 0; r < result.rows; ++r) {
                    if (kinds[r * chosen.size() + k] != 'o') continue;
                    result.values[r * chosen.size() + k] = NAN;
                    result.textColumns[k] = 1;
                }
                continue;
            }
            others = true;
        } else {
            result.dateColumns[k] = dates && !others;
        }
        if (!dates || !others) continue;
        result.textColumns[k] = 1;
        for (std::size_t r = 0; r < result.rows; ++r)
            if (kinds[r * chosen.size() + k] == 'd') result.values[r * chosen.size() + k] = NAN;
    }
    for (std::size_t k = 0; k < chosen.size(); ++k)
        if (result.textColumns[k]) result.texts[k] = texts[k];
    return result;
}

bool sameTable(const TableResult& a, const TableResult& b) {
    if (a.status != b.status) return false;
    if (a.status == tarnsplit::table::Status::UnclosedQuote) return a.quoteLine == b.quoteLine;
    if (a.status == tarnsplit::table::Status::Refused) return a.refused == b.refused && a.refusedLine == b.refusedLine;
    if (a.status == tarnsplit::table::Status::Misaligned) return true;
    if (a.rows != b.rows || a.cols != b.cols || a.names != b.names) return false;
    if (a.textColumns != b.textColumns || a.texts != b.texts || a.dateColumns != b.dateColumns) return false;
    if (a.details.imaginary.size() != b.details.imaginary.size()) return false;
    for (std::size_t k = 0; k < a.details.imaginary.size(); ++k)
        if (a.details.imaginary[k].element != b.details.imaginary[k].element ||
            std::memcmp(&a.details.imaginary[k].value, &b.details.imaginary[k].value, sizeof(double)) != 0)
            return false;
    return a.values.size() == b.values.size() &&
           (a.values.empty() || std::memcmp(a.values.data(), b.values.data(), a.values.size() * sizeof(double)) == 0);
}

std::string describe(const TableResult& t) {
    std::string out = "status " + std::to_string(static_cast<int>(t.status));
    if (t.status == tarnsplit::table::Status::UnclosedQuote) return out + ", quote on line " + std::to_string(t.quoteLine);
    if (t.status == tarnsplit::table::Status::Refused)
        return out + ", refused " + std::to_string(static_cast<int>(t.refused)) + " on line " + std::to_string(t.refusedLine);
    out += ", " + std::to_string(t.rows) + "x" + std::to_string(t.cols) + ", names {";
    for (const std::string& n : t.names) out += "\"" + n + "\" ";
    out += "}, text columns {";
    for (std::size_t c = 0; c < t.textColumns.size(); ++c)
        if (t.textColumns[c]) out += std::to_string(c) + " ";
    out += "}, date columns {";
    for (std::size_t c = 0; c < t.dateColumns.size(); ++c)
        if (t.dateColumns[c]) out += std::to_string(c) + " ";
    out += "}\n";
    char buf[64];
    for (std::size_t r = 0; r < t.rows && r < 40; ++r) {
        for (std::size_t c = 0; c < t.cols && c < 12; ++c) {
            std::snprintf(buf, sizeof buf, "%.17g ", t.values[r * t.cols + c]);
            out += buf;
        }
        out += "\n";
    }
    return out;
}

}  // namespace reference
