// One zip entry's bytes, inflated as they are read: a window of compressed
// bytes at a time from the source, never the whole part in memory. The
// decompressor is a seam (Decompressor): zlib's raw inflate now, a faster
// inflater can take its place for deflate entries later.
//
// Checked while reading: the inflated bytes never pass the caller's cap
// (a zip bomb stops there, having cost one window) nor the size the
// directory declares; at the end, the size and CRC match the directory's.
#ifndef TARNSPLIT_PARSE_SHEET_ENTRY_STREAM_H
#define TARNSPLIT_PARSE_SHEET_ENTRY_STREAM_H

#include "zip_archive.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarnsplit::sheet {

class Decompressor {
public:
    virtual ~Decompressor() = default;
    // Takes what it can of [in, in + inSize) into [out, out + outSize):
    // `used` and `made` say how much; `done` once the stream's end is read.
    virtual Status run(const unsigned char* in, std::size_t inSize, std::size_t& used, unsigned char* out,
                       std::size_t outSize, std::size_t& made, bool& done) = 0;
};

// The decompressor for a zip method: stored (0) or deflate (8); null for
// any other.
std::unique_ptr<Decompressor> makeDecompressor(std::uint16_t method);

class EntryStream {
public:
    // Ready to read `entry` of `archive`, refusing at once what cannot be
    // read: encrypted, another method, a declared size over maxInflated.
    Status open(const ZipArchive& archive, const ZipEntry& entry, std::uint64_t maxInflated,
                std::size_t window = std::size_t{1} << 16);
    // Up to n inflated bytes into buffer; got == 0 with Ok at the end (the
    // size and CRC checked then).
    Status read(char* buffer, std::size_t n, std::size_t& got);
    std::uint64_t inflated() const { return total_; }

private:
    Source* source_ = nullptr;
    const ZipEntry* entry_ = nullptr;
    std::unique_ptr<Decompressor> decompressor_;
    std::vector<unsigned char> in_;
    std::size_t inAt_ = 0, inEnd_ = 0;
    std::uint64_t next_ = 0, left_ = 0;  // compressed bytes not yet read from the source
    std::uint64_t total_ = 0, cap_ = 0;
    std::uint32_t crc_ = 0;
    bool done_ = false, checked_ = false;
};

// A whole small part (workbook, relationships, styles) into `text`.
Status readEntry(const ZipArchive& archive, const ZipEntry& entry, std::uint64_t maxInflated, std::string& text);

}  // namespace tarnsplit::sheet

#endif
