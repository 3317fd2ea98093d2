// tarnsplit-sheet-inflate FILE [ROUNDS]: the time of inflating a workbook's
// first sheet part alone, read from FILE as tarnread reads it (its
// FileSource's positioned reads, the entry stream's windows), the best of
// ROUNDS (5). The bytes go nowhere: what is left of a whole read beside it
// is the scan and the table.
// Prints "inflate SECONDS INFLATED-BYTES".
#include "entry_stream.h"
#include "file_source.h"
#include "workbook.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>

using namespace tarnsplit::sheet;

namespace {

// The inflated bytes of the entry, or -1 when it cannot be read.
double inflateAll(const ZipArchive& zip, const ZipEntry& entry, std::vector<char>& buffer) {
    EntryStream stream;
    if (stream.open(zip, entry, std::uint64_t{1} << 34) != Status::Ok) return -1;
    double bytes = 0;
    for (std::size_t got = 1; got;) {
        if (stream.read(buffer.data(), buffer.size(), got) != Status::Ok) return -1;
        bytes += static_cast<double>(got);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tarnsplit-sheet-inflate FILE [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const int fd = ::open(argv[1], O_RDONLY);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    FileSource file(fd);
    ZipArchive zip;
    Workbook book;
    if (zip.open(file) != Status::Ok || readWorkbook(zip, book) != Status::Ok || book.sheets.empty()) {
        std::fprintf(stderr, "%s: not a workbook that can be read\n", argv[1]);
        return 1;
    }
    const ZipEntry* entry = zip.find(book.sheets[0].part);
    if (entry == nullptr) {
        std::fprintf(stderr, "%s: no part %s\n", argv[1], book.sheets[0].part.c_str());
        return 1;
    }
    // The window tarnread's scan takes at a time.
    std::vector<char> buffer(std::size_t{1} << 16);
    double best = 1e300, bytes = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        bytes = inflateAll(zip, *entry, buffer);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (bytes < 0) {
            std::fprintf(stderr, "%s: the sheet part does not inflate\n", argv[1]);
            return 1;
        }
    }
    std::printf("inflate %.6f %.0f\n", best, bytes);
    return 0;
}
