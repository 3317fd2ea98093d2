#include "reference_table.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctype.h>
#include <locale.h>

namespace reference {
namespace {

locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

struct Field {
    std::string text;  // what is inside the quotes, or the field
    bool quoted = false;
    bool tail = false;  // something other than blanks after the closing quote
};

bool blank(char c, char delimiter) { return (c == ' ' || c == '\t') && c != delimiter; }

std::string trim(const std::string& s, char delimiter) {
    std::size_t a = 0, b = s.size();
    while (a < b && blank(s[a], delimiter)) ++a;
    while (b > a && blank(s[b - 1], delimiter)) --b;
    return s.substr(a, b - a);
}

double value(const Field& f, const tarnsplit::table::Options& o) {
    if (f.quoted && f.tail) return NAN;
    const std::string t = trim(f.text, o.delimiter);
    if (t.empty()) return o.emptyValue;
    if (t.find('\0') != std::string::npos) return NAN;
    const char* p = t.c_str();
    while (isspace_l(static_cast<unsigned char>(*p), cLocale())) ++p;
    const char* q = p + (*p == '+' || *p == '-');
    if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X')) return NAN;
    char* end;
    const double v = strtod_l(t.c_str(), &end, cLocale());
    return (end != t.c_str() && *end == '\0') ? v : NAN;
}

// Splits a record (or a header line) into fields; false if a quote stays open.
bool split(const std::string& r, char delimiter, std::vector<Field>& fields) {
    std::size_t i = 0;
    for (;;) {
        Field f;
        std::size_t j = i;
        while (j < r.size() && blank(r[j], delimiter)) ++j;
        if (j < r.size() && r[j] == '"') {
            f.quoted = true;
            std::size_t k = j + 1;
            for (;; ++k) {
                if (k >= r.size()) return false;
                if (r[k] == '"') {
                    if (k + 1 < r.size() && r[k + 1] == '"') {
                        f.text += '"';
                        ++k;
                    } else {
                        break;
                    }
                } else {
                    f.text += r[k];
                }
            }
            i = k + 1;
            while (i < r.size() && r[i] != delimiter) {
                if (!blank(r[i], delimiter)) f.tail = true;
                ++i;
            }
        } else {
            std::size_t k = i;
            while (k < r.size() && r[k] != delimiter) ++k;
            f.text = r.substr(i, k - i);
            i = k;
        }
        fields.push_back(f);
        if (i >= r.size()) return true;
        ++i;
    }
}

}  // namespace

TableResult table(const std::string& bytes, const tarnsplit::table::Options& o) {
    TableResult result;
    std::size_t i = (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) ? 3 : 0;
    std::uint64_t line = 1;
    std::string header;
    for (std::uint64_t h = 0; h < o.headerLines && i < bytes.size(); ++h) {
        const std::size_t lf = bytes.find('\n', i);
        header = bytes.substr(i, (lf == std::string::npos ? bytes.size() : lf) - i);
        i = lf == std::string::npos ? bytes.size() : lf + 1;
        if (lf != std::string::npos) ++line;
    }
    if (o.headerLines > 0) {
        if (!header.empty() && header.back() == '\r') header.pop_back();
        std::vector<Field> fields;
        if (!header.empty()) {
            if (!split(header, o.delimiter, fields)) {  // an open quote takes the rest of the line
                fields.clear();
                split(header + '"', o.delimiter, fields);
            }
            for (const Field& f : fields) result.names.push_back(f.quoted ? f.text : trim(f.text, o.delimiter));
        }
    }

    std::vector<std::vector<double>> rows;
    while (i < bytes.size()) {
        // A record: to the first LF outside quotes.
        const std::uint64_t recordLine = line;
        std::size_t k = i;
        bool start = true, inside = false;
        std::uint64_t quoteLine = 0;
        for (; k < bytes.size(); ++k) {
            const char c = bytes[k];
            if (inside) {
                if (c == '"') {
                    if (k + 1 < bytes.size() && bytes[k + 1] == '"') ++k;
                    else inside = false;
                } else if (c == '\n') {
                    ++line;
                }
                continue;
            }
            if (c == '\n') break;
            if (c == o.delimiter) start = true;
            else if (start && c == '"') inside = true, start = false, quoteLine = line;
            else if (!blank(c, o.delimiter)) start = false;
        }
        (void)recordLine;
        if (inside) {
            result.status = tarnsplit::table::Status::UnclosedQuote;
            result.quoteLine = quoteLine;
            return result;
        }
        std::string record = bytes.substr(i, k - i);
        if (k < bytes.size()) ++line;
        i = k + 1;
        if (!record.empty() && record.back() == '\r') record.pop_back();
        if (record.empty()) continue;
        std::vector<Field> fields;
        split(record, o.delimiter, fields);
        std::vector<double> row;
        for (const Field& f : fields) row.push_back(value(f, o));
        rows.push_back(row);
        result.cols = std::max(result.cols, row.size());
    }
    result.rows = rows.size();
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < result.cols; ++c) result.values.push_back(c < row.size() ? row[c] : o.emptyValue);
    }
    return result;
}

bool sameTable(const TableResult& a, const TableResult& b) {
    if (a.status != b.status) return false;
    if (a.status == tarnsplit::table::Status::UnclosedQuote) return a.quoteLine == b.quoteLine;
    if (a.rows != b.rows || a.cols != b.cols || a.names != b.names) return false;
    return a.values.size() == b.values.size() &&
           (a.values.empty() || std::memcmp(a.values.data(), b.values.data(), a.values.size() * sizeof(double)) == 0);
}

std::string describe(const TableResult& t) {
    std::string out = "status " + std::to_string(static_cast<int>(t.status));
    if (t.status == tarnsplit::table::Status::UnclosedQuote) return out + ", quote on line " + std::to_string(t.quoteLine);
    out += ", " + std::to_string(t.rows) + "x" + std::to_string(t.cols) + ", names {";
    for (const std::string& n : t.names) out += "\"" + n + "\" ";
    out += "}\n";
    char buf[64];
    for (std::size_t r = 0; r < t.rows && r < 12; ++r) {
        for (std::size_t c = 0; c < t.cols && c < 12; ++c) {
            std::snprintf(buf, sizeof buf, "%.17g ", t.values[r * t.cols + c]);
            out += buf;
        }
        out += "\n";
    }
    return out;
}

}  // namespace reference
