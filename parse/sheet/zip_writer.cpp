/*
 * Builds a zip archive as one forward stream. An entry goes through begin, any mix of write and
 * writeDeflated, then end, or through a single copy; each adds a record of its CRC, sizes and
 * offset, and finish turns those records into the central directory. Bytes reach the output
 * through emit, which counts them, so the running offset gives both the local header positions and
 * the directory's start. The first failure stays in the status and is what later calls return, so
 * a caller may check once at the end. PieceDeflater stands apart from that state: it makes runs of
 * deflate blocks, with their CRCs, that writeDeflated can splice into an open entry.
 */
#include "zip_writer.h"

#include "zip_format.h"

#include <zlib.h>

#include <algorithm>
#include <new>

namespace tarnsplit::sheet {
namespace {

using namespace zip;
// The largest 32-bit value doubles as zip's mark for "see the zip64 field", so the tests for
// saturating a header field use >= and not >.
constexpr std::uint64_t kMax32 = 0xFFFFFFFFu;
// Sizes and CRC follow the data (bit 3): the output is never sought back.
constexpr std::uint16_t kFlags = 0x0008;
constexpr std::uint16_t kDeflate = 8;
// 1980-01-01 00:00, the zip epoch: the archive's bytes depend on its
// contents alone, as the spreadsheet programs' own archives do.
constexpr std::uint16_t kDosTime = 0;
// Years since 1980 from bit 9, the month from bit 5, the day in the low five bits: 0, 1 and 1 give
// 0x0021. Month and day count from 1, so a plain zero would be no valid date.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr std::size_t kOutWindow = std::size_t{1} << 16;

// Low byte first, as zip stores its numbers, whatever the machine's own order. Bits above the low
// 16 are dropped, so callers check lengths beforehand.
void put16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
// Low half first: kLocalSignature, 0x04034b50, goes out as the bytes 50 4B 03 04, "PK" and then 3
// and 4.
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
void put64(std::string& s, std::uint64_t v) {
    put32(s, static_cast<std::uint32_t>(v));
    put32(s, static_cast<std::uint32_t>(v >> 32));
}
// For the end record: a value of 5 GiB becomes 0xFFFFFFFF, which sends the reader to the zip64 end
// record for the true one.
std::uint32_t clamp32(std::uint64_t v) { return v >= kMax32 ? static_cast<std::uint32_t>(kMax32) : static_cast<std::uint32_t>(v); }

}  // namespace

ZipWriter::ZipWriter(write::Output& out, int level) : out_(out), level_(level) {}

// Frees zlib's state and no more. The central directory is written by finish alone, so an archive
// dropped before that call has none.
ZipWriter::~ZipWriter() {
    if (z_) {
        deflateEnd(z_);
        delete z_;
    }
}

// The offset moves only after the write succeeds, and it counts from the writer's first byte, not
// from any position the output had before. Empty data never reaches the output.
ZipWriter::Status ZipWriter::emit(const void* bytes, std::size_t size) {
    if (status_ != Status::Ok) return status_;
    if (size > 0 && !out_.write(static_cast<const char*>(bytes), size)) return fail(Status::WriteError);
    offset_ += size;
    return Status::Ok;
}

// A second begin before end, an empty name or one too long for the 16-bit length field counts as
// misuse, and like other failures that stops the whole archive, not just this entry.
ZipWriter::Status ZipWriter::begin(std::string_view name, bool mayPass4GiB) {
    if (status_ != Status::Ok) return status_;
    if (open_ || name.empty() || name.size() > 0xFFFF) return fail(Status::Misuse);
    try {
        // One zlib state and one output buffer serve all entries; a reset for each later entry
        // spares allocating them again.
        if (!z_) {
            z_ = new z_stream();
            // Negative window bits ask zlib for raw deflate, without its own header and checksum,
            // which is the form zip entries hold.
            if (deflateInit2(z_, level_, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
                delete z_;
                z_ = nullptr;
                return fail(Status::OutOfMemory);
            }
            buffer_.resize(kOutWindow);
        } else if (deflateReset(z_) != Z_OK) {
            return fail(Status::OutOfMemory);
        }
        // The offset is taken before the header goes out, since the central directory must point
        // at the header's first byte.
        current_ = Record{std::string(name), 0, 0, 0, offset_, mayPass4GiB};
        dirty_ = false;
        std::string h;
        put32(h, kLocalSignature);
        // The version a reader needs, times ten: 4.5 for zip64, 2.0 for deflate.
        put16(h, mayPass4GiB ? 45 : 20);
        put16(h, kFlags);
        put16(h, kDeflate);
        put16(h, kDosTime);
        put16(h, kDosDate);
        put32(h, 0);  // CRC and sizes: in the descriptor
        put32(h, mayPass4GiB ? static_cast<std::uint32_t>(kMax32) : 0);
        put32(h, mayPass4GiB ? static_cast<std::uint32_t>(kMax32) : 0);
        put16(h, static_cast<std::uint32_t>(name.size()));
        // The extra field's whole length: 2 bytes of id, 2 of length and two 8-byte sizes, 20 in
        // all. The length inside the field leaves out its first 4 bytes, hence 16 there.
        put16(h, mayPass4GiB ? 20 : 0);
        h.append(name.data(), name.size());
        if (mayPass4GiB) {
            // The zip64 extra, its sizes zero until the descriptor: what
            // tells a reader that the descriptor's sizes are 8 bytes each.
            put16(h, kZip64Extra);
            put16(h, 16);
            put64(h, 0);
            put64(h, 0);
        }
        open_ = true;
        return emit(h.data(), h.size());
    } catch (const std::bad_alloc&) {
        return fail(Status::OutOfMemory);
    }
}

// Feeds the entry's zlib stream and emits what comes out, adding it to the compressed size. The
// loop runs at least once, so a call with no input still carries out its flush or finish.
ZipWriter::Status ZipWriter::deflateSome(const unsigned char* in, std::size_t size, int flush) {
    // zlib counts in uInt: a larger piece goes in slices.
    constexpr std::size_t kSlice = std::size_t{1} << 30;
    do {
        const std::size_t slice = size < kSlice ? size : kSlice;
        // The caller's flush goes with the last slice alone: 2.5 GiB to finish is fed as 1, 1 and
        // 0.5 GiB, and an earlier Z_FINISH would close the stream with input left over.
        const int f = slice == size ? flush : Z_NO_FLUSH;
        z_->next_in = const_cast<unsigned char*>(in);
        z_->avail_in = static_cast<uInt>(slice);
        for (;;) {
            z_->next_out = buffer_.data();
            z_->avail_out = static_cast<uInt>(buffer_.size());
            const int r = deflate(z_, f);
            if (r == Z_STREAM_ERROR) return fail(Status::OutOfMemory);
            const std::size_t made = buffer_.size() - z_->avail_out;
            current_.compressed += made;
            if (const Status s = emit(buffer_.data(), made); s != Status::Ok) return s;
            if (r == Z_BUF_ERROR) break;  // nothing to do: a flush with nothing pending
            // A full buffer may mean zlib holds more output, so the call is repeated until room is
            // left over. Finishing has its own sign, Z_STREAM_END, which must be seen before the
            // stream is complete.
            if (f == Z_FINISH ? r == Z_STREAM_END : (z_->avail_in == 0 && z_->avail_out != 0)) break;
        }
        in += slice;
        size -= slice;
    } while (size > 0);
    return Status::Ok;
}

ZipWriter::Status ZipWriter::write(const char* bytes, std::size_t size) {
    if (status_ != Status::Ok) return status_;
    if (!open_) return fail(Status::Misuse);
    if (size == 0) return Status::Ok;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    dirty_ = true;
    current_.size += size;
    // Tested before any of this piece is deflated. The entry's local header has already gone out
    // without the zip64 extra, so it cannot be widened now.
    if (!current_.zip64 && current_.size > kMax32) return fail(Status::TooLarge);
    // crc32 too counts in uInt.
    for (std::size_t at = 0; at < size;) {
        const std::size_t slice = size - at < (std::size_t{1} << 30) ? size - at : (std::size_t{1} << 30);
        current_.crc = static_cast<std::uint32_t>(crc32(current_.crc, in + at, static_cast<uInt>(slice)));
        at += slice;
    }
    return deflateSome(in, size, Z_NO_FLUSH);
}

// Splices ready-made blocks into the open entry, past its zlib state. The size and CRC are taken
// on trust from the caller, so a wrong value ends up in the descriptor and the directory.
ZipWriter::Status ZipWriter::writeDeflated(const unsigned char* bytes, std::size_t size, std::uint32_t crc,
                                           std::uint64_t inflated) {
    if (status_ != Status::Ok) return status_;
    if (!open_) return fail(Status::Misuse);
    // Needed only after write: runs of pieces given one after another join directly, with no flush
    // between them.
    if (dirty_) {
        // What the entry's own stream holds goes out first, ending on a
        // byte, its history dropped: nothing after refers back past the
        // piece.
        if (const Status s = deflateSome(nullptr, 0, Z_FULL_FLUSH); s != Status::Ok) return s;
        dirty_ = false;
    }
    current_.size += inflated;
    if (!current_.zip64 && current_.size > kMax32) return fail(Status::TooLarge);
    // Joins the two checksums from the second one's inflated length, without the bytes themselves,
    // so the pieces must arrive in their order within the entry.
    current_.crc = static_cast<std::uint32_t>(crc32_combine(current_.crc, crc, static_cast<z_off_t>(inflated)));
    // Added by hand, since these bytes do not pass through deflateSome, which counts its own.
    current_.compressed += size;
    return emit(bytes, size);
}

ZipWriter::Status ZipWriter::end() {
    if (status_ != Status::Ok) return status_;
    if (!open_) return fail(Status::Misuse);
    static const unsigned char none = 0;
    // Closes the deflate stream with its final block. This matters after writeDeflated too, whose
    // pieces end on a flush and not on a last block.
    if (const Status s = deflateSome(&none, 0, Z_FINISH); s != Status::Ok) return s;
    // Data that does not compress grows a little under deflate, so the compressed size can pass
    // the limit where the inflated one did not.
    if (!current_.zip64 && current_.compressed > kMax32) return fail(Status::TooLarge);
    try {
        std::string d;
        put32(d, kDescriptorSignature);
        put32(d, current_.crc);
        if (current_.zip64) {
            put64(d, current_.compressed);
            put64(d, current_.size);
        } else {
            put32(d, static_cast<std::uint32_t>(current_.compressed));
            put32(d, static_cast<std::uint32_t>(current_.size));
        }
        // Recorded after the finish, when the CRC and both sizes have their final values.
        records_.push_back(current_);
        open_ = false;
        return emit(d.data(), d.size());
    } catch (const std::bad_alloc&) {
        return fail(Status::OutOfMemory);
    }
}

ZipWriter::Status ZipWriter::add(std::string_view name, std::string_view data) {
    if (const Status s = begin(name); s != Status::Ok) return s;
    if (const Status s = write(data.data(), data.size()); s != Status::Ok) return s;
    return end();
}

ZipWriter::Status ZipWriter::copy(std::string_view name, std::uint16_t method, std::uint16_t flags, std::uint32_t crc,
                                   std::uint64_t compressed, std::uint64_t size, table::Source& from,
                                   std::uint64_t offset) {
    if (status_ != Status::Ok) return status_;
    if (open_ || name.empty() || name.size() > 0xFFFF) return fail(Status::Misuse);
    try {
        // Bits 1-2 (deflate's options) and 11 (a UTF-8 name) describe the
        // bytes copied; the descriptor's bit 3 does not apply, the sizes
        // being known.
        const std::uint16_t kept = static_cast<std::uint16_t>(flags & 0x0806);
        // Unlike begin, no hint is needed: both sizes are known before the header is written, so
        // the zip64 form is chosen from them.
        const bool zip64 = compressed >= kMax32 || size >= kMax32;
        Record record{std::string(name), crc, compressed, size, offset_, zip64, method, kept};
        std::string h;
        put32(h, kLocalSignature);
        put16(h, zip64 ? 45 : 20);
        put16(h, kept);
        put16(h, method);
        put16(h, kDosTime);
        put16(h, kDosDate);
        put32(h, crc);
        put32(h, zip64 ? static_cast<std::uint32_t>(kMax32) : static_cast<std::uint32_t>(compressed));
        put32(h, zip64 ? static_cast<std::uint32_t>(kMax32) : static_cast<std::uint32_t>(size));
        put16(h, static_cast<std::uint32_t>(name.size()));
        put16(h, zip64 ? 20 : 0);
        h.append(name.data(), name.size());
        if (zip64) {
            put16(h, kZip64Extra);
            put16(h, 16);
            // Inflated size first, then compressed: the zip64 extra reverses the order of the
            // header's 32-bit fields and of the descriptor.
            put64(h, size);
            put64(h, compressed);
        }
        if (const Status s = emit(h.data(), h.size()); s != Status::Ok) return s;
        std::vector<char> window(std::min<std::uint64_t>(compressed, kOutWindow) + 1);
        for (std::uint64_t at = 0; at < compressed;) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(compressed - at, window.size()));
            const std::int64_t got = table::readFully(from, offset + at, window.data(), n);
            // A short read counts as failure too. The header has already promised the full length,
            // so the archive cannot go on from here.
            if (got != static_cast<std::int64_t>(n)) return fail(Status::ReadError);
            if (const Status s = emit(window.data(), n); s != Status::Ok) return s;
            at += n;
        }
        records_.push_back(std::move(record));
        return Status::Ok;
    } catch (const std::bad_alloc&) {
        return fail(Status::OutOfMemory);
    }
}

// Builds the directory and the end records in memory and emits them together. Directory entries
// follow the order in which the archive's entries were completed.
ZipWriter::Status ZipWriter::finish() {
    if (status_ != Status::Ok) return status_;
    if (open_) return fail(Status::Misuse);
    try {
        const std::uint64_t start = offset_;
        std::string dir;
        for (const Record& r : records_) {
            // The zip64 extra holds, in this order, the fields the header
            // saturates.
            const bool sizes64 = r.zip64;
            const bool offset64 = r.offset >= kMax32;
            std::string extra;
            if (sizes64 || offset64) {
                put16(extra, kZip64Extra);
                // A small entry that starts past 4 GiB has just its offset here: 8 bytes of data,
                // 12 with the id and length.
                put16(extra, (sizes64 ? 16 : 0) + (offset64 ? 8 : 0));
                if (sizes64) {
                    put64(extra, r.size);
                    put64(extra, r.compressed);
                }
                if (offset64) put64(extra, r.offset);
            }
            put32(dir, kCentralSignature);
            put16(dir, (sizes64 || offset64) ? 45 : 20);  // made by: MS-DOS attributes
            put16(dir, (sizes64 || offset64) ? 45 : 20);
            put16(dir, r.flags);
            put16(dir, r.method);
            put16(dir, kDosTime);
            put16(dir, kDosDate);
            put32(dir, r.crc);
            put32(dir, sizes64 ? static_cast<std::uint32_t>(kMax32) : static_cast<std::uint32_t>(r.compressed));
            put32(dir, sizes64 ? static_cast<std::uint32_t>(kMax32) : static_cast<std::uint32_t>(r.size));
            put16(dir, static_cast<std::uint32_t>(r.name.size()));
            put16(dir, static_cast<std::uint32_t>(extra.size()));
            put16(dir, 0);  // comment
            put16(dir, 0);  // disk
            put16(dir, 0);  // internal attributes
            put32(dir, 0);  // external attributes
            put32(dir, offset64 ? static_cast<std::uint32_t>(kMax32) : static_cast<std::uint32_t>(r.offset));
            dir += r.name;
            dir += extra;
        }
        const std::uint64_t count = records_.size();
        // Taken before the end records are appended to the same string, as it must cover the
        // directory entries alone.
        const std::uint64_t size = dir.size();
        // One value out of range is enough to add the zip64 records; the plain end record below is
        // written either way, with only the values that do not fit saturated.
        if (start >= kMax32 || size >= kMax32 || count >= 0xFFFF) {
            // Where the zip64 end record starts, right behind the directory. The locator gives
            // this position, so nothing may be put between the two.
            const std::uint64_t end64 = start + size;
            put32(dir, kZip64EndSignature);
            put64(dir, 44);  // the record's size after this field
            put16(dir, 45);
            put16(dir, 45);
            put32(dir, 0);
            put32(dir, 0);
            put64(dir, count);
            put64(dir, count);
            put64(dir, size);
            put64(dir, start);
            put32(dir, kZip64LocatorSignature);
            put32(dir, 0);
            put64(dir, end64);
            put32(dir, 1);
        }
        put32(dir, kEndSignature);
        put16(dir, 0);
        put16(dir, 0);
        put16(dir, count >= 0xFFFF ? 0xFFFF : static_cast<std::uint32_t>(count));
        put16(dir, count >= 0xFFFF ? 0xFFFF : static_cast<std::uint32_t>(count));
        put32(dir, clamp32(size));
        put32(dir, clamp32(start));
        put16(dir, 0);
        return emit(dir.data(), dir.size());
    } catch (const std::bad_alloc&) {
        return fail(Status::OutOfMemory);
    }
}

PieceDeflater::~PieceDeflater() {
    if (z_) {
        deflateEnd(z_);
        delete z_;
    }
}

// Resets zlib for each piece, so no piece refers back to an earlier one, and starts the CRC from
// zero, as crc32_combine expects of its second part. One deflater can serve many pieces in turn,
// but its zlib state allows one call at a time.
bool PieceDeflater::deflatePiece(const char* in, std::size_t size, std::vector<unsigned char>& out, std::uint32_t& crc) {
    if (!z_) {
        z_ = new z_stream();
        if (deflateInit2(z_, level_, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            delete z_;
            z_ = nullptr;
            return false;
        }
    } else if (deflateReset(z_) != Z_OK) {
        return false;
    }
    // A piece is far below zlib's uInt counts (the sheet writer's pieces
    // are megabytes): deflateBound's room, plus the sync flush's marker,
    // takes it in one call; more is made if ever it does not.
    out.resize(deflateBound(z_, static_cast<uLong>(size)) + 16);
    z_->next_in = reinterpret_cast<unsigned char*>(const_cast<char*>(in));
    z_->avail_in = static_cast<uInt>(size);
    std::size_t made = 0;
    for (;;) {
        z_->next_out = out.data() + made;
        z_->avail_out = static_cast<uInt>(out.size() - made);
        // A sync flush ends the output on a byte boundary without marking a last block, so further
        // pieces, or the entry's own stream, can follow.
        const int r = deflate(z_, Z_SYNC_FLUSH);
        if (r != Z_OK && r != Z_BUF_ERROR) return false;
        made = out.size() - z_->avail_out;
        // Done only with the input used up and room left in the output; otherwise the vector
        // doubles and deflate goes on from `made`, keeping what is there.
        if (z_->avail_in == 0 && z_->avail_out != 0) break;
        out.resize(out.size() * 2);
    }
    out.resize(made);
    crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const unsigned char*>(in), static_cast<uInt>(size)));
    return true;
}

}  // namespace tarnsplit::sheet
