// Writes the table writer fuzzer's seed corpus into a folder: doubles at
// the edges of their forms and range, singles, integers, logicals, each
// behind its options bytes.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

template <typename T>
std::string bytesOf(const std::vector<T>& values) {
    std::string out(values.size() * sizeof(T), '\0');
    std::memcpy(out.data(), values.data(), out.size());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tarnsplit-write-fuzz-seeds FOLDER\n", stderr);
        return 2;
    }
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> doubles = {0, -0.0, 0.1, 1.5e-7, 1e300, 5e-324, 2.2250738585072014e-308,
                                         1.7976931348623157e308, 9007199254740992.0, 9007199254740994.0, 1e16,
                                         123456789012345680000.0, 1234.56, 0.000123, inf, -inf, NAN, 1.0 / 3};
    const std::vector<float> singles = {0.1f, 16777216.0f, 16777218.0f, 1e-45f, 3.4028235e38f, -0.0f, NAN};
    const std::vector<long long> integers = {0, -1, std::numeric_limits<long long>::min(),
                                             std::numeric_limits<long long>::max()};
    // type, options (precision, decimal comma, CR LF, empty missing text),
    // columns and threads, piece size.
    const std::string seeds[] = {
        std::string("\x00\x00\x02\x05", 4) + bytesOf(doubles),
        std::string("\x00\x83\x13\x01", 4) + bytesOf(doubles),
        std::string("\x00\x61\x25\x10", 4) + bytesOf(doubles),
        std::string("\x00\x11\x01\x03", 4) + bytesOf(doubles),
        std::string("\x01\x00\x01\x02", 4) + bytesOf(singles),
        std::string("\x01\x86\x16\x07", 4) + bytesOf(singles),
        std::string("\x08\x00\x01\x01", 4) + bytesOf(integers),
        std::string("\x0a\x40\x02\x01", 4) + std::string("\x01\x00\x01\x01", 4),
    };
    int n = 0;
    for (const std::string& seed : seeds) {
        const std::string path = std::string(argv[1]) + "/write-seed-" + std::to_string(n++);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(seed.data(), 1, seed.size(), f) != seed.size() || std::fclose(f) != 0) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
