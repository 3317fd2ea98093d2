// The writer's options checked, and the header line.
#include "write_table.h"

#include <cctype>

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

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

bool needsQuotes(const std::string& name, char delimiter) {
    if (name.empty()) return delimiter == ' ';
    if (blank(name.front()) || blank(name.back()) || name.front() == '#' || name.front() == '%') return true;
    for (char c : name) {
        if (c == delimiter || c == '"' || c == '\r' || c == '\n' || (blank(delimiter) && blank(c))) return true;
    }
    return false;
}

}  // namespace

std::string headerLine(const std::vector<std::string>& names, const WriteOptions& options) {
    std::string line;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0) line += options.delimiter;
        const std::string& name = names[k];
        if (!needsQuotes(name, options.delimiter)) {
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

}  // namespace tarnsplit::write
