// tarnsplit-detect FILE [DATES [DATEFORMAT]]: detection alone
// (detectOptions, nothing given) on a file's bytes, for instruction counts
// under valgrind's callgrind (bench/detect/detect_cost.sh). DATES: text (as
// the options are by default), datenum (as tarnread reads by default) or
// posix; DATEFORMAT a date layout. Prints what it found, so that two builds
// can be seen to agree. Built against a tree's table rule alone, so that
// the same program measures an older tree too.
#include "detect.h"
#include "table.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class BytesSource : public tarnsplit::table::Source {
public:
    explicit BytesSource(const std::string& bytes) : bytes_(bytes) {}
    std::int64_t read(std::uint64_t offset, char* buffer, std::size_t n) override {
        if (offset >= bytes_.size()) return 0;
        const std::size_t got = bytes_.size() - offset < n ? static_cast<std::size_t>(bytes_.size() - offset) : n;
        std::memcpy(buffer, bytes_.data() + offset, got);
        return static_cast<std::int64_t>(got);
    }
    std::uint64_t size() override { return bytes_.size(); }

private:
    const std::string& bytes_;
};

}  // namespace

int main(int argc, char** argv) {
    using Dates = tarnsplit::table::Options::Dates;
    tarnsplit::table::Options options;
    const std::string dates = argc >= 3 ? argv[2] : "text";
    options.dates = dates == "datenum" ? Dates::Datenum : dates == "posix" ? Dates::Posix : Dates::Text;
    if (argc >= 4) options.dateFormat = argv[3];
    if (argc < 2 || argc > 4 || (options.dates == Dates::Text && dates != "text")) {
        std::fputs("usage: tarnsplit-detect FILE [text|datenum|posix [DATEFORMAT]]\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::perror(argv[1]);
        return 2;
    }
    std::ostringstream all;
    all << in.rdbuf();
    const std::string bytes = all.str();
    BytesSource source(bytes);
    int error = 0;
    bool header = false;
    if (tarnsplit::table::detectOptions(source, tarnsplit::table::Given(), options, error, &header) !=
        tarnsplit::table::Status::Ok) {
        std::fprintf(stderr, "%s: cannot read (%s)\n", argv[1], std::strerror(error));
        return 1;
    }
    const char d = options.delimiter;
    const std::string delimiter = d == '\t' ? "tab" : d == tarnsplit::table::kWhitespace ? "blanks" : std::string(1, d);
    std::printf("delimiter %s decimal %c comment '%s' headerLines %" PRIu64 " names %d fixed", delimiter.c_str(),
                options.decimal, options.comment.c_str(), options.headerLines, header ? 1 : 0);
    for (const std::uint64_t start : options.fixedStarts) std::printf(" %" PRIu64, start);
    std::printf("\n");
    return 0;
}
