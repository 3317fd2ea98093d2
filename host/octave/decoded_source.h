// A file in another encoding than UTF-8, decoded to UTF-8 in memory and read
// from there by the table rule: every split and every detection sees
// characters, never the bytes of one (a Shift_JIS or Big5 character's
// second byte may be '\' or '|'; every other byte of UTF-16 is a zero).
//
// The file is read a piece at a time, so that only the decoded text is held
// whole: half the file's size for UTF-16 of ASCII text, up to three times
// it for a single-byte encoding whose every byte is above 127.
#ifndef TARNSPLIT_HOST_OCTAVE_DECODED_SOURCE_H
#define TARNSPLIT_HOST_OCTAVE_DECODED_SOURCE_H

#include "table.h"
#include "text_decoder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class DecodedSource : public tarnsplit::table::Source {
public:
    // Why decoding stopped.
    struct Failure {
        enum class Kind { None, Read, Invalid, Interrupted } kind = Kind::None;
        int error = 0;            // Read: errno
        std::uint64_t offset = 0;  // Invalid: the file's byte (from 0) that starts no character
        std::uint64_t line = 0;    // Invalid: the line it is on (from 1)
    };

    // Decodes file from byte from (past a byte order mark) to its end, as
    // its size was when this began.
    // stop, asked between pieces, ends it early. False, with failure
    // saying why, where it did not decode to the end.
    template <typename Stop>
    bool decode(tarnsplit::table::Source& file, std::uint64_t from, decoding::TextDecoder& decoder, Failure& failure,
                Stop stop, std::size_t piece = kPiece) {
        text_.clear();
        const std::uint64_t size = file.size();
        text_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(size > from ? size - from : 0, kMostReserved)));
        std::vector<char> bytes(piece);
        std::size_t held = 0;  // bytes of a character (or Windows' line) cut at the last piece's end
        std::uint64_t at = from;  // the file's offset of bytes[0]
        for (;;) {
            if (stop()) {
                failure.kind = Failure::Kind::Interrupted;
                return false;
            }
            if (bytes.size() < held + piece) bytes.resize(held + piece);
            // No further than the size it had: a file that grows as fast as
            // it is read would never end (the change is found after).
            const std::uint64_t left = size > at + held ? size - (at + held) : 0;
            const std::int64_t got = tarnsplit::table::readFully(file, at + held, bytes.data() + held,
                                                                 left < piece ? static_cast<std::size_t>(left) : piece);
            if (got < 0) {
                failure.kind = Failure::Kind::Read;
                failure.error = errno;
                return false;
            }
            const bool last = static_cast<std::size_t>(got) < piece;
            const std::size_t n = held + static_cast<std::size_t>(got);
            const decoding::Step step = decoder.decode(bytes.data(), n, last, text_);
            if (step.invalid || (last && step.used < n)) {
                failure.kind = Failure::Kind::Invalid;
                failure.offset = at + step.used;
                failure.line = 1 + static_cast<std::uint64_t>(std::count(text_.begin(), text_.end(), '\n'));
                return false;
            }
            if (last) return true;
            held = n - step.used;
            std::memmove(bytes.data(), bytes.data() + step.used, held);
            at += step.used;
        }
    }

    std::int64_t read(std::uint64_t offset, char* buffer, std::size_t n) override {
        if (offset >= text_.size()) return 0;
        const std::size_t have = text_.size() - static_cast<std::size_t>(offset);
        const std::size_t k = n < have ? n : have;
        std::memcpy(buffer, text_.data() + offset, k);
        return static_cast<std::int64_t>(k);
    }

    std::uint64_t size() override { return text_.size(); }

    static constexpr std::size_t kPiece = std::size_t{1} << 20;

private:
    // Reserved up front at most: a larger text grows as it is decoded.
    static constexpr std::uint64_t kMostReserved = std::uint64_t{1} << 30;

    std::string text_;
};

#endif
