// The style of a file's own records (append_style.h).
#include "append_style.h"

#include "detect.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace tarnsplit::write {

namespace {

// The file's first bytes.
struct Head {
    char bytes[64 * 1024];
    std::size_t size = 0;
    explicit Head(table::Source& file) {
        const std::int64_t got = table::readFully(file, 0, bytes, sizeof bytes);
        size = got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    // UTF-16 and UTF-32 hold zero bytes in ASCII's characters, with a byte
    // order mark or without; UTF-8 text never does.
    bool wide() const {
        const auto* u = reinterpret_cast<const unsigned char*>(bytes);
        if (size >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF))) return true;
        return std::memchr(bytes, '\0', size) != nullptr;
    }
    // The end of the first line: CR LF or LF, empty where no LF is found.
    std::string lineEnd() const {
        const char* lf = static_cast<const char*>(std::memchr(bytes, '\n', size));
        if (lf == nullptr) return std::string();
        return lf > bytes && lf[-1] == '\r' ? "\r\n" : "\n";
    }
};

}  // namespace

const char* takeFileStyle(table::Source& file, const StyleGiven& given, WriteOptions& options) {
    if (file.size() == 0) return nullptr;
    const auto head = std::make_unique<Head>(file);
    if (head->wide()) return "it is no UTF-8 text (UTF-16 or UTF-32), which rows written in UTF-8 would damage";
    if (given.delimiter && given.decimal && given.lineEnd) return nullptr;
    table::Options found;
    table::Given asked;
    asked.delimiter = given.delimiter;
    if (given.delimiter) found.delimiter = options.delimiter;
    asked.decimal = given.decimal;
    if (given.decimal) found.decimal = options.number.decimal;
    int error = 0;
    if (table::detectOptions(file, asked, found, error) != table::Status::Ok) return nullptr;
    if (!given.delimiter && !found.fixedStarts.empty())
        return "its columns are aligned by blanks, which appended rows would not line up with (give Delimiter to "
               "append so all the same)";
    WriteOptions styled = options;
    if (!given.delimiter) styled.delimiter = found.delimiter;  // runs of blanks (kWhitespace) as one blank
    if (!given.decimal) styled.number.decimal = found.decimal;
    if (!given.lineEnd) {
        const std::string end = head->lineEnd();
        if (!end.empty()) styled.lineEnd = end;
    }
    if (const char* problem = optionsProblem(styled)) return problem;
    options = styled;
    return nullptr;
}

}  // namespace tarnsplit::write
