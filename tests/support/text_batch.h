// Many texts, or many rows, in one file: how a batch of texts reaches a
// program that cannot share memory with the tests (the Windows test host
// under wine) and how its rows come back. Every record is a 32-bit
// little-endian count followed by that many bytes of text, or that many
// doubles in IEEE 754 little-endian form.
#ifndef TARNSPLIT_TESTS_TEXT_BATCH_H
#define TARNSPLIT_TESTS_TEXT_BATCH_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace batch {

inline void writeCount(std::FILE* out, std::size_t n) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                    static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    std::fwrite(bytes, 1, 4, out);
}

inline bool readCount(std::FILE* in, std::size_t& n) {
    unsigned char bytes[4];
    if (std::fread(bytes, 1, 4, in) != 4) return false;
    n = bytes[0] | (std::size_t{bytes[1]} << 8) | (std::size_t{bytes[2]} << 16) | (std::size_t{bytes[3]} << 24);
    return true;
}

// The machines that read and write these files are little-endian x86.
inline void writeRow(std::FILE* out, const std::vector<double>& row) {
    writeCount(out, row.size());
    std::fwrite(row.data(), sizeof(double), row.size(), out);
}

inline void writeText(std::FILE* out, const std::string& text) {
    writeCount(out, text.size());
    std::fwrite(text.data(), 1, text.size(), out);
}

// All records of a file; false when it cannot be read whole.
template <typename Record>
bool readAll(const char* path, std::vector<Record>& records) {
    std::FILE* in = std::fopen(path, "rb");
    if (!in) return false;
    std::size_t n;
    bool whole = true;
    while (whole && readCount(in, n)) {
        Record record(n, typename Record::value_type{});
        whole = std::fread(&record[0], sizeof record[0], n, in) == n || n == 0;
        records.push_back(std::move(record));
    }
    std::fclose(in);
    return whole;
}

}  // namespace batch

#endif
