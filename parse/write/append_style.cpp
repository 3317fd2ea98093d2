// The style of a file's own records (append_style.h).
#include "append_style.h"

#include "detect.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace tarnsplit::write {

namespace {

// The end of the first line within the file's first bytes: CR LF or LF,
// empty where no LF is found there.
std::string firstLineEnd(table::Source& file) {
    char head[64 * 1024];
    const std::int64_t got = table::readFully(file, 0, head, sizeof head);
    if (got <= 0) return std::string();
    const char* lf = static_cast<const char*>(std::memchr(head, '\n', static_cast<std::size_t>(got)));
    if (lf == nullptr) return std::string();
    return lf > head && lf[-1] == '\r' ? "\r\n" : "\n";
}

}  // namespace

void takeFileStyle(table::Source& file, const StyleGiven& given, WriteOptions& options) {
    if (file.size() == 0 || (given.delimiter && given.decimal && given.lineEnd)) return;
    table::Options found;
    table::Given asked;
    asked.delimiter = given.delimiter;
    if (given.delimiter) found.delimiter = options.delimiter;
    asked.decimal = given.decimal;
    if (given.decimal) found.decimal = options.number.decimal;
    int error = 0;
    if (table::detectOptions(file, asked, found, error) != table::Status::Ok) return;
    WriteOptions styled = options;
    if (!given.delimiter) styled.delimiter = found.delimiter;  // runs of blanks (kWhitespace) as one blank
    if (!given.decimal) styled.number.decimal = found.decimal;
    if (!given.lineEnd) {
        const std::string end = firstLineEnd(file);
        if (!end.empty()) styled.lineEnd = end;
    }
    if (optionsProblem(styled) == nullptr) options = styled;
}

}  // namespace tarnsplit::write
