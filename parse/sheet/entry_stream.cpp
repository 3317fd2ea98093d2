/*
 * Turns one zip entry into a stream of inflated bytes, through a plain copy or zlib's raw inflate.
 * open() vets the entry and sets the position, counters and CRC; read() then refills a window from
 * the source, passes it to the decompressor, and counts and checksums what comes out. The closing
 * size and CRC comparison happens only in a call that yields no bytes, so a caller has to read
 * until got is 0, as readEntry() does.
 */
#include "entry_stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace tarnsplit::sheet {
namespace {

class StoredCopy : public Decompressor {
public:
    Status run(const unsigned char* in, std::size_t inSize, std::size_t& used, unsigned char* out,
               std::size_t outSize, std::size_t& made, bool& done) override {
        // The smaller side limits the copy: with 65536 bytes in the window and room for 16384,
        // four calls empty it.
        used = made = std::min(inSize, outSize);
        std::memcpy(out, in, made);
        done = false;  // a stored entry ends where its compressed size does
        return Status::Ok;
    }
};

class ZlibInflate : public Decompressor {
public:
    ZlibInflate() {
        // Zeroed allocator fields make zlib use its own default allocation functions.
        std::memset(&z_, 0, sizeof z_);
        // Negative window bits: raw deflate, as zip entries hold it.
        ok_ = inflateInit2(&z_, -MAX_WBITS) == Z_OK;
    }
    ~ZlibInflate() override {
        // Only a stream that was set up may be ended.
        if (ok_) inflateEnd(&z_);
    }
    Status run(const unsigned char* in, std::size_t inSize, std::size_t& used, unsigned char* out,
               std::size_t outSize, std::size_t& made, bool& done) override {
        // The constructor cannot return a status, so a failed setup is reported here, at the first
        // use.
        if (!ok_) return Status::OutOfMemory;
        // zlib counts in uInt: hand it at most that much at a time.
        const std::size_t cap = std::numeric_limits<uInt>::max();
        z_.next_in = const_cast<unsigned char*>(in);
        z_.avail_in = static_cast<uInt>(std::min(inSize, cap));
        z_.next_out = out;
        z_.avail_out = static_cast<uInt>(std::min(outSize, cap));
        const int r = inflate(&z_, Z_NO_FLUSH);
        used = static_cast<std::size_t>(z_.next_in - in);
        made = static_cast<std::size_t>(z_.next_out - out);
        done = r == Z_STREAM_END;
        // Z_BUF_ERROR only means that no progress was possible with these buffers; read() decides
        // whether more input can still come.
        if (r == Z_OK || r == Z_STREAM_END || r == Z_BUF_ERROR) return Status::Ok;
        return r == Z_MEM_ERROR ? Status::OutOfMemory : Status::Corrupt;
    }

private:
    // zlib's internal state points back at this struct, so the object must stay at one address;
    // makeDecompressor() keeps it on the heap.
    z_stream z_;
    bool ok_ = false;
};

}  // namespace

std::unique_ptr<Decompressor> makeDecompressor(std::uint16_t method) {
    if (method == 0) return std::make_unique<StoredCopy>();
    if (method == 8) return std::make_unique<ZlibInflate>();
    return nullptr;
}

Status EntryStream::open(const ZipArchive& archive, const ZipEntry& entry, std::uint64_t maxInflated,
                         std::size_t window) {
    if (entry.encrypted()) return Status::Encrypted;
    if (entry.size > maxInflated) return Status::TooLarge;
    std::uint64_t offset = 0;
    if (const Status s = archive.dataOffset(entry, offset); s != Status::Ok) return s;
    try {
        decompressor_ = makeDecompressor(entry.method);
        if (!decompressor_) return Status::Unsupported;
        in_.resize(std::max<std::size_t>(window, 64));
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
    // Both pointers are borrowed: the archive's source and the entry must outlive the reading.
    source_ = archive.source();
    entry_ = &entry;
    next_ = offset;
    left_ = entry.compressedSize;
    inAt_ = inEnd_ = 0;
    total_ = 0;
    cap_ = maxInflated;
    crc_ = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    done_ = checked_ = false;
    return Status::Ok;
}

Status EntryStream::read(char* buffer, std::size_t n, std::size_t& got) {
    got = 0;
    if (!entry_) return Status::Corrupt;
    auto* out = reinterpret_cast<unsigned char*>(buffer);
    while (got < n && !done_) {
        // The source is read only once the window is used up, so unconsumed input is never
        // overwritten.
        if (inAt_ == inEnd_ && left_ > 0) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left_, in_.size()));
            const std::int64_t r = table::readFully(*source_, next_, reinterpret_cast<char*>(in_.data()), want);
            if (r < 0) return Status::ReadError;
            if (static_cast<std::size_t>(r) != want) return Status::Corrupt;  // the file shrank
            next_ += want;
            left_ -= want;
            inAt_ = 0;
            inEnd_ = want;
        }
        // Stored data has no end marker: it is over when window and source are both empty.
        if (inAt_ == inEnd_ && entry_->method == 0) {
            done_ = true;
            break;
        }
        std::size_t used = 0, made = 0;
        bool end = false;
        const Status s = decompressor_->run(in_.data() + inAt_, inEnd_ - inAt_, used, out + got, n - got, made, end);
        if (s != Status::Ok) return s;
        inAt_ += used;
        if (made > 0) {
            // total_ never exceeds cap_, so the subtraction cannot wrap. With a cap of 100 and 90
            // bytes counted, a step that makes 11 is refused, and got does not include it.
            if (made > cap_ - total_) return Status::TooLarge;
            if (made > entry_->size - std::min(total_, entry_->size)) return Status::SizeMismatch;
            crc_ = static_cast<std::uint32_t>(crc32(crc_, out + got, static_cast<uInt>(made)));
            total_ += made;
            got += made;
        }
        if (end) done_ = true;
        // No progress with input gone: the deflate stream is cut off.
        else if (used == 0 && made == 0 && inAt_ == inEnd_ && left_ == 0) return Status::Corrupt;
    }
    // Bytes from the last step are handed over first; the next call, finding nothing more, does
    // the comparison, once.
    if (done_ && got == 0 && !checked_) {
        checked_ = true;
        if (total_ != entry_->size) return Status::SizeMismatch;
        if (crc_ != entry_->crc) return Status::CrcMismatch;
    }
    return Status::Ok;
}

Status readEntry(const ZipArchive& archive, const ZipEntry& entry, std::uint64_t maxInflated, std::string& text) {
    EntryStream stream;
    if (const Status s = stream.open(archive, entry, maxInflated); s != Status::Ok) return s;
    // On a failure further on, text keeps the part read so far.
    text.clear();
    char buffer[1 << 14];
    for (;;) {
        std::size_t got = 0;
        if (const Status s = stream.read(buffer, sizeof buffer, got); s != Status::Ok) return s;
        if (got == 0) return Status::Ok;
        try {
            text.append(buffer, got);
        } catch (const std::bad_alloc&) {
            return Status::OutOfMemory;
        }
    }
}

}  // namespace tarnsplit::sheet
