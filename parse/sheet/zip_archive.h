// The zip container a workbook is: its central directory read once, with
// every offset and size checked against the file before it is used, and an
// entry found by name. Reads go through the table rule's Source (positioned
// reads, no mapping), so that any file, pipe-less source or test buffer
// serves.
#ifndef TARNSPLIT_PARSE_SHEET_ZIP_ARCHIVE_H
#define TARNSPLIT_PARSE_SHEET_ZIP_ARCHIVE_H

#include "sheet_status.h"
#include "table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnsplit::sheet {

using table::Source;

// Limits on what the directory may make the reader hold. A workbook has
// tens of entries with short names; these are far above any real one and far
// below what would hurt.
struct ZipLimits {
    std::uint64_t maxEntries = 65536;
    std::size_t maxNameLength = 1024;
    std::uint64_t maxDirectoryBytes = std::uint64_t{64} << 20;
};

struct ZipEntry {
    std::string name;
    std::uint16_t method = 0;  // 0 stored, 8 deflate
    std::uint16_t flags = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;           // declared inflated size
    std::uint64_t headerOffset = 0;   // of the local header

    bool encrypted() const { return (flags & 1) != 0 || method == 99; }
};

class ZipArchive {
public:
    // Reads the central directory (zip64 too). On anything but Ok the
    // archive holds no entries.
    Status open(Source& source, const ZipLimits& limits = ZipLimits());

    const std::vector<ZipEntry>& entries() const { return entries_; }
    // The entry named `name` (ASCII case ignored, as the package names are;
    // a leading '/' ignored), or null.
    const ZipEntry* find(std::string_view name) const;
    // Where the entry's compressed bytes start, checked to lie with all of
    // them inside the file.
    Status dataOffset(const ZipEntry& entry, std::uint64_t& offset) const;
    Source* source() const { return source_; }

private:
    Status readDirectory(std::uint64_t offset, std::uint64_t bytes, std::uint64_t count, const ZipLimits& limits);

    Source* source_ = nullptr;
    std::uint64_t size_ = 0;
    std::vector<ZipEntry> entries_;
};

// Whether two names are the same, ASCII case ignored: as the package's part
// names compare, and sheet names.
bool sameIgnoringCase(std::string_view a, std::string_view b);

// The encrypted-package test for a compound document (the container
// encrypted workbooks come in): Encrypted when a directory slot is named
// "EncryptedPackage", Compound otherwise, NotZip when it is no compound
// document either.
Status classifyCompound(Source& source);

}  // namespace tarnsplit::sheet

#endif
