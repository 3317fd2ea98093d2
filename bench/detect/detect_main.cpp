// tarnsplit-detect FILE: detection alone (detectOptions, nothing given) on
// a file's bytes, for instruction counts under valgrind's callgrind
// (bench/detect/detect_cost.sh). Prints what it found, so that two builds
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
    if (argc != 2) {
        std::fputs("usage: tarnsplit-detect FILE\n", stderr);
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
    tarnsplit::table::Options options;
    int error = 0;
    bool header = false;
    if (tarnsplit::table::detectOptions(source, tarnsplit::table::Given(), options, error, &header) !=
        tarnsplit::table::Status::Ok) {
        std::fprintf(stderr, "%s: cannot read (%s)\n", argv[1], std::strerror(error));
        return 1;
    }
    const char d = options.delimiter;
    const std::string delimiter = d == '\t' ? "tab" : d == tarnsplit::table::kWhitespace ? "blanks" : std::string(1, d);
    std::printf("delimiter %s decimal %c comment '%s' headerLines %" PRIu64 " fixed %zu names %d\n", delimiter.c_str(),
                options.decimal, options.comment.c_str(), options.headerLines, options.fixedStarts.size(), header ? 1 : 0);
    return 0;
}
