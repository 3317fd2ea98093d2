// A new zip archive written front to back into an Output (a file target,
// a memory buffer), never sought back into: each entry deflated through
// zlib as its bytes come, its CRC and sizes in a data descriptor after its
// data and in the central directory at the end.
//
// Past 4 GiB: an entry opened as possibly large carries the zip64 fields
// (a zip64 extra in its local header, 8-byte sizes in its descriptor);
// one that was not, and grows past 4 GiB, stops the archive with TooLarge.
// Offsets and counts past the 32-bit fields take the zip64 end records.
#ifndef TARNSPLIT_PARSE_SHEET_ZIP_WRITER_H
#define TARNSPLIT_PARSE_SHEET_ZIP_WRITER_H

#include "table.h"
#include "write_table.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct z_stream_s;

namespace tarnsplit::sheet {

class ZipWriter {
public:
    enum class Status { Ok, WriteError, TooLarge, OutOfMemory, Misuse, ReadError };

    // level: zlib's 1 (fastest) to 9.
    explicit ZipWriter(write::Output& out, int level = 1);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Starts an entry (the one before must be ended). mayPass4GiB: its
    // inflated size may pass 0xFFFFFFFF bytes, so it takes the zip64 form.
    Status begin(std::string_view name, bool mayPass4GiB = false);
    // Some of the entry's bytes, deflated into the output as zlib gives them.
    Status write(const char* bytes, std::size_t size);
    Status write(std::string_view text) { return write(text.data(), text.size()); }
    // Bytes deflated elsewhere (PieceDeflater): a run of raw deflate blocks
    // that refer to nothing before them and end on a byte, given with the
    // CRC-32 and size of what they inflate to.
    Status writeDeflated(const unsigned char* bytes, std::size_t size, std::uint32_t crc, std::uint64_t inflated);
    Status end();
    // The central directory and end records; no entry may be open.
    Status finish();
    // A whole small entry at once.
    Status add(std::string_view name, std::string_view data);
    // An entry of another archive as it stands: its compressed bytes
    // (`compressed` of them at `offset` in `from`) copied, never inflated or
    // deflated again, under its method, CRC and sizes, which the local
    // header then holds (no descriptor follows). flags: the entry's own
    // general-purpose flags, of which the name's UTF-8 mark and the deflate
    // option bits are kept.
    Status copy(std::string_view name, std::uint16_t method, std::uint16_t flags, std::uint32_t crc,
                std::uint64_t compressed, std::uint64_t size, table::Source& from, std::uint64_t offset);

    std::uint64_t written() const { return offset_; }

private:
    struct Record {
        std::string name;
        std::uint32_t crc;
        std::uint64_t compressed, size, offset;
        bool zip64;
        std::uint16_t method = 8, flags = 0x0008;
    };

    Status emit(const void* bytes, std::size_t size);
    Status deflateSome(const unsigned char* in, std::size_t size, int flush);
    Status fail(Status s) {
        if (status_ == Status::Ok) status_ = s;
        return status_;
    }

    write::Output& out_;
    int level_;
    bool dirty_ = false;  // the entry's own stream took bytes since it last started afresh
    z_stream_s* z_ = nullptr;
    std::vector<unsigned char> buffer_;
    std::vector<Record> records_;
    std::uint64_t offset_ = 0;
    bool open_ = false;
    Record current_{};
    Status status_ = Status::Ok;
};

// Pieces of an entry deflated apart (on other threads), for
// ZipWriter::writeDeflated: each its own run of blocks, ended by a sync
// flush, so that the runs joined in order are one deflate stream.
class PieceDeflater {
public:
    explicit PieceDeflater(int level = 1) : level_(level) {}
    ~PieceDeflater();
    PieceDeflater(const PieceDeflater&) = delete;
    PieceDeflater& operator=(const PieceDeflater&) = delete;

    // in deflated into out (resized to fit), with in's CRC-32. False when
    // zlib cannot start (memory).
    bool deflatePiece(const char* in, std::size_t size, std::vector<unsigned char>& out, std::uint32_t& crc);

private:
    int level_;
    z_stream_s* z_ = nullptr;
};

}  // namespace tarnsplit::sheet

#endif
