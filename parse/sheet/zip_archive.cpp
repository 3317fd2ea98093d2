#include "zip_archive.h"

#include "zip_format.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tarnsplit::sheet {
namespace {

// Little-endian fields, read from bytes whose bounds the caller checked.
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t le64(const unsigned char* p) { return le32(p) | (static_cast<std::uint64_t>(le32(p + 4)) << 32); }

using zip::kCentralSignature;
using zip::kEndSignature;
using zip::kLocalSignature;
using zip::kZip64EndSignature;
using zip::kZip64LocatorSignature;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;

// Exactly n bytes at offset, or Corrupt when the file is shorter.
Status readExact(Source& source, std::uint64_t offset, void* buffer, std::size_t n) {
    const std::int64_t got = table::readFully(source, offset, static_cast<char*>(buffer), n);
    if (got < 0) return Status::ReadError;
    return static_cast<std::size_t>(got) == n ? Status::Ok : Status::Corrupt;
}

std::string_view withoutSlash(std::string_view name) {
    return !name.empty() && name[0] == '/' ? name.substr(1) : name;
}

}  // namespace

Status ZipArchive::open(Source& source, const ZipLimits& limits) {
    source_ = &source;
    entries_.clear();
    size_ = source.size();
    // A compound document (a binary or an encrypted workbook) may hold a
    // zip's end signature among its bytes: its own magic decides first.
    {
        unsigned char head[8] = {};
        const std::int64_t got = table::readFully(source, 0, reinterpret_cast<char*>(head), sizeof head);
        if (got < 0) return Status::ReadError;
        if (got == 8 && le32(head) == 0xE011CFD0u && le32(head + 4) == 0xE11AB1A1u) return classifyCompound(source);
    }
    if (size_ < kEndSize) {
        unsigned char head[4] = {};
        if (size_ >= 4 && readExact(source, 0, head, 4) == Status::Ok && le32(head) == kLocalSignature)
            return Status::Corrupt;
        return size_ == 0 ? Status::NotZip : classifyCompound(source);
    }
    // The end record sits in the last 22 bytes plus a comment of at most
    // 65535: search that tail backwards for its signature, taking the first
    // whose comment length reaches exactly or within the file.
    const std::uint64_t tailSize = std::min<std::uint64_t>(size_, kEndSize + 65535);
    const std::uint64_t tailStart = size_ - tailSize;
    std::vector<unsigned char> tail(static_cast<std::size_t>(tailSize));
    if (const Status s = readExact(source, tailStart, tail.data(), tail.size()); s != Status::Ok) return s;
    std::size_t end = tail.size();
    bool found = false;
    for (std::size_t i = tail.size() - kEndSize + 1; i-- > 0;) {
        if (le32(&tail[i]) == kEndSignature && i + kEndSize + le16(&tail[i + 20]) <= tail.size()) {
            end = i;
            found = true;
            break;
        }
    }
    if (!found) {
        // A zip whose end is cut off still starts with a local header.
        if (le32(tail.data()) == kLocalSignature || (tailStart > 0 && [&] {
                unsigned char head[4] = {};
                return readExact(source, 0, head, 4) == Status::Ok && le32(head) == kLocalSignature;
            }()))
            return Status::Corrupt;
        return classifyCompound(source);
    }
    const unsigned char* e = &tail[end];
    std::uint64_t count = le16(e + 10);
    std::uint64_t dirBytes = le32(e + 12);
    std::uint64_t dirOffset = le32(e + 16);
    const std::uint64_t endOffset = tailStart + end;
    // A zip64 locator right before the end record points at the zip64 end
    // record, which holds the full counts and offsets.
    if (endOffset >= 20) {
        unsigned char locator[20];
        if (const Status s = readExact(source, endOffset - 20, locator, 20); s != Status::Ok) return s;
        if (le32(locator) == kZip64LocatorSignature) {
            const std::uint64_t at = le64(locator + 8);
            unsigned char record[56];
            if (at > endOffset - 20 || endOffset - 20 - at < sizeof record) return Status::Corrupt;
            if (const Status s = readExact(source, at, record, sizeof record); s != Status::Ok) return s;
            if (le32(record) != kZip64EndSignature) return Status::Corrupt;
            count = le64(record + 32);
            dirBytes = le64(record + 40);
            dirOffset = le64(record + 48);
        }
    }
    if (count > limits.maxEntries) return Status::TooManyEntries;
    if (dirBytes > limits.maxDirectoryBytes) return Status::TooManyEntries;
    if (dirOffset > size_ || dirBytes > size_ - dirOffset) return Status::Corrupt;
    // Each entry takes at least a fixed header: a count the bytes cannot hold
    // is a lie, caught before anything is reserved from it.
    if (count > dirBytes / kCentralSize) return Status::Corrupt;
    const Status s = readDirectory(dirOffset, dirBytes, count, limits);
    if (s != Status::Ok) entries_.clear();
    return s;
}

Status ZipArchive::readDirectory(std::uint64_t offset, std::uint64_t bytes, std::uint64_t count,
                                 const ZipLimits& limits) {
    std::vector<unsigned char> dir;
    try {
        dir.resize(static_cast<std::size_t>(bytes));
        entries_.reserve(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
    if (const Status s = readExact(*source_, offset, dir.data(), dir.size()); s != Status::Ok) return s;
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (dir.size() - at < kCentralSize) return Status::Corrupt;
        const unsigned char* h = &dir[at];
        if (le32(h) != kCentralSignature) return Status::Corrupt;
        const std::size_t nameLength = le16(h + 28), extraLength = le16(h + 30), commentLength = le16(h + 32);
        if (dir.size() - at - kCentralSize < nameLength + extraLength + commentLength) return Status::Corrupt;
        if (nameLength > limits.maxNameLength) return Status::NameTooLong;
        ZipEntry entry;
        entry.flags = le16(h + 8);
        entry.method = le16(h + 10);
        entry.crc = le32(h + 16);
        entry.compressedSize = le32(h + 20);
        entry.size = le32(h + 24);
        entry.headerOffset = le32(h + 42);
        entry.name.assign(reinterpret_cast<const char*>(h + kCentralSize), nameLength);
        // Some writers separate folders with '\\'; the package names use '/'.
        std::replace(entry.name.begin(), entry.name.end(), '\\', '/');
        // The zip64 extra field holds, in this order, whichever of the three
        // fields above are saturated.
        const unsigned char* x = h + kCentralSize + nameLength;
        const unsigned char* const xEnd = x + extraLength;
        while (xEnd - x >= 4) {
            const std::uint16_t id = le16(x), n = le16(x + 2);
            if (xEnd - x - 4 < n) return Status::Corrupt;
            if (id == zip::kZip64Extra) {
                const unsigned char* f = x + 4;
                const unsigned char* const fEnd = f + n;
                for (std::uint64_t* field : {&entry.size, &entry.compressedSize, &entry.headerOffset}) {
                    if (*field != 0xFFFFFFFFu) continue;
                    if (fEnd - f < 8) return Status::Corrupt;
                    *field = le64(f);
                    f += 8;
                }
            }
            x += 4 + n;
        }
        if (entry.headerOffset > size_ || entry.compressedSize > size_) return Status::Corrupt;
        entries_.push_back(std::move(entry));
        at += kCentralSize + nameLength + extraLength + commentLength;
    }
    return Status::Ok;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

const ZipEntry* ZipArchive::find(std::string_view name) const {
    name = withoutSlash(name);
    for (const ZipEntry& e : entries_)
        if (sameIgnoringCase(withoutSlash(e.name), name)) return &e;
    return nullptr;
}

Status ZipArchive::dataOffset(const ZipEntry& entry, std::uint64_t& offset) const {
    unsigned char h[kLocalSize];
    if (entry.headerOffset > size_ || size_ - entry.headerOffset < kLocalSize) return Status::Corrupt;
    if (const Status s = readExact(*source_, entry.headerOffset, h, sizeof h); s != Status::Ok) return s;
    if (le32(h) != kLocalSignature) return Status::Corrupt;
    const std::uint64_t start = entry.headerOffset + kLocalSize + le16(h + 26) + le16(h + 28);
    if (start > size_ || entry.compressedSize > size_ - start) return Status::Corrupt;
    offset = start;
    return Status::Ok;
}

Status classifyCompound(Source& source) {
    static const unsigned char kMagic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    unsigned char head[512];
    const std::int64_t got = table::readFully(source, 0, reinterpret_cast<char*>(head), sizeof head);
    if (got < 0) return Status::ReadError;
    if (got < static_cast<std::int64_t>(sizeof head) || std::memcmp(head, kMagic, 8) != 0) return Status::NotZip;
    // Directory slots are 128 bytes, each starting with its UTF-16 name, in
    // sectors after the 512-byte header: checking every slot's start finds
    // the encrypted package's entry without walking the allocation table,
    // and a cell's bytes seldom sit on a slot's start by chance.
    static const char16_t kName[] = u"EncryptedPackage";
    unsigned char want[32];
    for (int i = 0; i < 16; ++i) {
        want[2 * i] = static_cast<unsigned char>(kName[i] & 0xFF);
        want[2 * i + 1] = static_cast<unsigned char>(kName[i] >> 8);
    }
    std::vector<char> chunk(std::size_t{1} << 16);
    const std::uint64_t size = source.size();
    for (std::uint64_t at = 512; at < size; at += chunk.size()) {
        const std::int64_t n = table::readFully(source, at, chunk.data(), chunk.size());
        if (n < 0) return Status::ReadError;
        for (std::int64_t slot = 0; slot + 32 <= n; slot += 128)
            if (std::memcmp(&chunk[static_cast<std::size_t>(slot)], want, 32) == 0) return Status::Encrypted;
        if (n < static_cast<std::int64_t>(chunk.size())) break;
    }
    return Status::Compound;
}

}  // namespace tarnsplit::sheet
