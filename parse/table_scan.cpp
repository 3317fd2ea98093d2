// The table's first pass: records, columns, the header's names, and the
// cuts between chunks, in one quote-aware pass that holds a window of the
// file at a time.
#include "table.h"
#include "table_field.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarnsplit::table {

namespace {

// Where a byte stands. A '"' opens a quoted field only at kFieldStart; a
// '"' inside one either closes it or, doubled, stands for itself.
enum State : unsigned char { kFieldStart, kUnquoted, kQuoted, kQuoteInQuoted };

class Scanner {
public:
    Scanner(const Options& options, const Sizes& sizes, Scan& scan) : options_(options), sizes_(sizes), scan_(scan) {}

    void begin(std::uint64_t offset, std::uint64_t line) {
        line_ = line;
        scan_.cuts.push_back({offset, 0, false});
        nextCut_ = offset + sizes_.chunk;
    }

    // Takes the bytes [data, data + n), which begin at offset in the file.
    void take(const char* data, std::size_t n, std::uint64_t offset) {
        std::size_t i = 0;
#if defined(__SSE2__)
        while (n - i >= 64) {
            if (state_ == kQuoted || state_ == kQuoteInQuoted || !takeBlock(data + i, offset + i)) {
                for (std::size_t end = i + 64; i < end; ++i) step(data[i], offset + i);
            } else {
                i += 64;
            }
        }
#endif
        for (; i < n; ++i) step(data[i], offset + i);
    }

    // After the last byte, at offset end.
    void finish(std::uint64_t end) {
        if (state_ == kQuoted) {
            scan_.status = Status::UnclosedQuote;
            scan_.quoteLine = quoteLine_;
            return;
        }
        countRecord();  // a CR at the very end is dropped like one before an LF
        scan_.cuts.back().quotes = chunkQuotes_;
        scan_.cuts.push_back({end, scan_.rows, false});
    }

private:
    // The record just ended is a row unless nothing is in it but, at most,
    // the CR that goes with its line end.
    void countRecord() {
        if (recordBytes_ == 0 || (recordBytes_ == 1 && last_ == '\r')) return;
        ++scan_.rows;
        scan_.cols = std::max(scan_.cols, fields_ + 1);
    }

    // An LF outside quotes ends the record; the next one begins at next.
    void endRecord(std::uint64_t next) {
        countRecord();
        fields_ = 0;
        recordBytes_ = 0;
        state_ = kFieldStart;
        ++line_;
        if (next >= nextCut_) {
            scan_.cuts.back().quotes = chunkQuotes_;
            scan_.cuts.push_back({next, scan_.rows, false});
            chunkQuotes_ = false;
            nextCut_ = next + sizes_.chunk;
        }
    }

    void step(char c, std::uint64_t offset) {
        if (state_ == kQuoted) {
            if (c == '"') state_ = kQuoteInQuoted;
            else if (c == '\n') ++line_;
            ++recordBytes_;
            last_ = c;
            return;
        }
        if (state_ == kQuoteInQuoted) {
            if (c == '"') {  // "" inside quotes
                state_ = kQuoted;
                ++recordBytes_;
                last_ = c;
                return;
            }
            state_ = kUnquoted;  // closed; c is outside quotes
        }
        if (c == '\n') {
            endRecord(offset + 1);
            last_ = c;
            return;
        }
        ++recordBytes_;
        if (c == options_.delimiter) {
            ++fields_;
            state_ = kFieldStart;
        } else if (state_ == kFieldStart) {
            if (c == '"') {
                state_ = kQuoted;
                quoteLine_ = line_;
                chunkQuotes_ = true;
            } else if (!isBlank(c, options_.delimiter)) {
                state_ = kUnquoted;
            }
        }
        last_ = c;
    }

#if defined(__SSE2__)
    static std::uint64_t mask64(const char* p, char c) {
        const __m128i wanted = _mm_set1_epi8(c);
        std::uint64_t mask = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))))
                    << (16 * k);
        }
        return mask;
    }

    static std::uint64_t bitsFrom(unsigned from) { return from >= 64 ? 0 : ~std::uint64_t{0} << from; }

    // Sixty-four bytes outside quotes at once, when none of them is a '"':
    // the delimiters are counted between line ends by their bit masks.
    // Returns false, having done nothing, when a '"' is among them.
    bool takeBlock(const char* p, std::uint64_t offset) {
        if (mask64(p, '"') != 0) return false;
        const std::uint64_t delimiters = mask64(p, options_.delimiter);
        std::uint64_t lines = mask64(p, '\n');
        std::uint64_t blanks = 0;
        for (char blank : {' ', '\t'})
            if (blank != options_.delimiter) blanks |= mask64(p, blank);

        unsigned from = 0;
        for (; lines != 0; lines &= lines - 1) {
            const unsigned at = static_cast<unsigned>(__builtin_ctzll(lines));
            const std::uint64_t span = bitsFrom(from) & ~bitsFrom(at);
            fields_ += static_cast<std::uint64_t>(__builtin_popcountll(delimiters & span));
            recordBytes_ += at - from;
            if (at > 0) last_ = p[at - 1];
            endRecord(offset + at + 1);
            last_ = '\n';
            from = at + 1;
        }
        const std::uint64_t tail = bitsFrom(from);
        fields_ += static_cast<std::uint64_t>(__builtin_popcountll(delimiters & tail));
        recordBytes_ += 64 - from;
        if (from < 64) last_ = p[63];
        // The state after the block: that of its last byte that is no blank.
        const std::uint64_t marked = ~blanks & tail;
        if (marked != 0) {
            const unsigned at = 63 - static_cast<unsigned>(__builtin_clzll(marked));
            state_ = (p[at] == options_.delimiter) ? kFieldStart : kUnquoted;
        }
        return true;
    }
#endif

    const Options& options_;
    const Sizes& sizes_;
    Scan& scan_;
    State state_ = kFieldStart;
    std::uint64_t fields_ = 0;       // delimiters outside quotes in this record so far
    std::uint64_t recordBytes_ = 0;  // its bytes so far, its LF not counted
    char last_ = '\n';               // the byte before the current one
    std::uint64_t line_ = 1;
    std::uint64_t quoteLine_ = 0;
    std::uint64_t nextCut_ = 0;
    bool chunkQuotes_ = false;
};

// The fields of a header line, split and unquoted as a record's are. A
// quote left open takes the rest of the line.
std::vector<std::string> headerNames(const std::string& line, char delimiter) {
    std::vector<std::string> names;
    std::size_t i = 0;
    const std::size_t n = line.size();
    for (;;) {
        while (i < n && isBlank(line[i], delimiter)) ++i;
        std::string name;
        if (i < n && line[i] == '"') {
            for (++i; i < n; ++i) {
                if (line[i] != '"') {
                    name += line[i];
                } else if (i + 1 < n && line[i + 1] == '"') {
                    name += '"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            while (i < n && line[i] != delimiter) ++i;  // what follows the closing quote is no part of the name
        } else {
            const std::size_t start = i;
            while (i < n && line[i] != delimiter) ++i;
            std::size_t end = i;
            while (end > start && isBlank(line[end - 1], delimiter)) --end;
            name.assign(line, start, end - start);
        }
        names.push_back(name);
        if (i >= n) break;
        ++i;  // the delimiter
    }
    return names;
}

}  // namespace

Scan scanTable(Source& source, const Options& options, Interrupt* interrupt, const Sizes& sizes) {
    Scan scan;
    Scanner scanner(options, sizes, scan);
    // Small files need no full window: it grows to one as the file goes on.
    std::vector<char> buffer(sizes.window < 65536 ? sizes.window : 65536);
    std::uint64_t offset = 0;
    std::uint64_t headerLeft = options.headerLines;
    std::uint64_t line = 1;
    std::string header;  // the last header line read: its names, should it be the last one
    bool headerEnded = false;
    bool started = false;

    // A UTF-8 byte order mark at the very start.
    char bom[3];
    std::size_t have = 0;
    while (have < 3) {
        const std::int64_t got = source.read(have, bom + have, 3 - have);
        if (got <= 0) break;
        have += static_cast<std::size_t>(got);
    }
    if (have == 3 && std::memcmp(bom, "\xEF\xBB\xBF", 3) == 0) offset = 3;

    for (;;) {
        if (interrupt && interrupt->requested()) {
            scan.status = Status::Interrupted;
            return scan;
        }
        const std::int64_t got = source.read(offset, buffer.data(), buffer.size());
        if (got < 0) {
            scan.status = Status::ReadError;
            scan.error = errno;
            return scan;
        }
        if (got == 0) break;
        if (static_cast<std::size_t>(got) == buffer.size() && buffer.size() < sizes.window)
            buffer.resize(buffer.size() * 4 < sizes.window ? buffer.size() * 4 : sizes.window);
        const char* data = buffer.data();
        std::size_t n = static_cast<std::size_t>(got);
        std::uint64_t at = offset;
        offset += n;

        while (headerLeft > 0 && n > 0) {  // header lines, whatever they hold
            const char* lf = static_cast<const char*>(std::memchr(data, '\n', n));
            const std::size_t taken = lf ? static_cast<std::size_t>(lf - data) + 1 : n;
            if (headerEnded) header.clear();
            headerEnded = (lf != nullptr);
            header.append(data, lf ? taken - 1 : taken);
            data += taken;
            n -= taken;
            at += taken;
            if (lf) {
                --headerLeft;
                ++line;
            }
        }
        if (headerLeft > 0) continue;
        if (!started) {
            started = true;
            scanner.begin(at, line);
        }
        scanner.take(data, n, at);
    }
    if (!started) scanner.begin(offset, line);
    scanner.finish(offset);
    if (options.headerLines > 0) {
        if (!header.empty() && header.back() == '\r') header.pop_back();
        if (!header.empty()) scan.names = headerNames(header, options.delimiter);
    }
    return scan;
}

}  // namespace tarnsplit::table
