// Zip archives made in memory for the spreadsheet rule's tests: each entry
// stored or deflated, with any header field overridable so that a test can
// make exactly the damage it is about.
#ifndef TARNSPLIT_TESTS_SUPPORT_ZIP_MAKER_H
#define TARNSPLIT_TESTS_SUPPORT_ZIP_MAKER_H

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zip_maker {

// An override changes only what the headers declare: the body still follows `deflate` and `data`,
// so header and content can be made to disagree. An optional left empty means the true value,
// worked out in makeZip.
struct Entry {
    Entry(std::string n, std::string d, bool deflated = true) : name(std::move(n)), data(std::move(d)), deflate(deflated) {}

    std::string name;
    std::string data;
    bool deflate = true;
    // Written unchanged into both of the entry's headers; no flag alters how the name or body is
    // laid out.
    std::uint16_t flags = 0;
    std::optional<std::uint16_t> method;      // written in place of the real one
    std::optional<std::uint32_t> crc;         // likewise
    std::optional<std::uint32_t> size;        // the declared inflated size
};

inline std::string deflateRaw(const std::string& data) {
    z_stream z{};
    // Negative window bits give a bare deflate stream, without the zlib header and checksum, which
    // is the form a zip entry holds.
    deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bound depends on the stream's settings, so it is asked for after the init; a buffer of
    // that size lets one Z_FINISH call take the whole input.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Low byte first whatever the host's byte order; bits above the sixteenth are dropped.
inline void put16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
// Low half first, so 0x04034b50 comes out as the bytes 50 4b 03 04.
inline void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
inline void put64(std::string& s, std::uint64_t v) {
    put32(s, static_cast<std::uint32_t>(v));
    put32(s, static_cast<std::uint32_t>(v >> 32));
}

// The archive; with zip64, the end record's fields saturated and the real
// ones in a zip64 end record, as writers of large archives do.
inline std::string makeZip(const std::vector<Entry>& entries, bool zip64 = false) {
    // Each entry is written twice in one pass: header and body to `out`, its directory record to
    // `dir`, which can follow only after the last body.
    std::string out, dir;
    for (const Entry& e : entries) {
        const std::string body = e.deflate ? deflateRaw(e.data) : e.data;
        const std::uint16_t method = e.method ? *e.method : (e.deflate ? 8 : 0);
        // Taken over the data before compression, not over `body`.
        const std::uint32_t crc = e.crc ? *e.crc
                                        : static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()),
                                                                           static_cast<uInt>(e.data.size())));
        const std::uint32_t size = e.size ? *e.size : static_cast<std::uint32_t>(e.data.size());
        // Must be read before the local header is appended. A first entry stored as "a" with 3
        // bytes of data takes 30 + 1 + 3 bytes, so the second one's offset is 34.
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, e.flags);
        put16(out, method);
        put32(out, 0);
        put32(out, crc);
        put32(out, static_cast<std::uint32_t>(body.size()));
        put32(out, size);
        put16(out, static_cast<std::uint32_t>(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += body;
        put32(dir, 0x02014b50);
        put16(dir, 20);
        put16(dir, 20);
        put16(dir, e.flags);
        put16(dir, method);
        put32(dir, 0);
        put32(dir, crc);
        put32(dir, static_cast<std::uint32_t>(body.size()));
        put32(dir, size);
        put16(dir, static_cast<std::uint32_t>(e.name.size()));
        put16(dir, 0);
        put16(dir, 0);
        put16(dir, 0);
        put16(dir, 0);
        put32(dir, 0);
        put32(dir, offset);
        dir += e.name;
    }
    // Read before `dir` is appended, while the end of `out` is still where the directory starts.
    const std::uint64_t dirOffset = out.size();
    out += dir;
    if (zip64) {
        // The locator written after this record must point back to its first byte.
        const std::uint64_t at = out.size();
        put32(out, 0x06064b50);
        // The bytes of this record after the size field itself: 2 + 2 + 4 + 4 + 4 * 8 = 44.
        put64(out, 44);
        put16(out, 45);
        put16(out, 45);
        put32(out, 0);
        put32(out, 0);
        put64(out, entries.size());
        put64(out, entries.size());
        put64(out, dir.size());
        put64(out, dirOffset);
        put32(out, 0x07064b50);
        put32(out, 0);
        put64(out, at);
        put32(out, 1);
    }
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // The flag alone decides, not the count, so even a one-entry archive can send a reader to the
    // zip64 record.
    put16(out, zip64 ? 0xFFFF : static_cast<std::uint32_t>(entries.size()));
    put16(out, zip64 ? 0xFFFF : static_cast<std::uint32_t>(entries.size()));
    put32(out, zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(dir.size()));
    put32(out, zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(dirOffset));
    put16(out, 0);
    return out;
}

}  // namespace zip_maker

#endif
