// The table's first pass: the header's names, then records, columns and the
// cuts between chunks, on several threads at once.
//
// The data is cut into stretches at the first LF after every chunk's worth
// of bytes, and each stretch is scanned on its own as if a record began
// there. That guess fails only where the LF lies inside a quoted field,
// which the scan of the stretch before it tells: such a stretch is scanned
// again, in order, by that scanner itself. A file of plain numbers is thus
// scanned on every thread; a file whose quoted fields hold line ends costs
// at most one more scan of the stretches they start.
#include "fixed_width.h"
#include "sep_line.h"
#include "table.h"
#include "table_scanner.h"
#include "threads.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

namespace tarnsplit::table {

namespace {

constexpr std::uint64_t kToTheEnd = ~std::uint64_t{0};

// The fields of a header line (its line end left out), as the grammar
// splits a record, each as written (RecordGrammar::appendText). A quote
// left open takes the rest of the line.
std::vector<std::string> headerNames(const std::string& line, const RecordGrammar& grammar) {
    std::vector<std::string> names;
    grammar.eachField(line.c_str(), line.c_str() + line.size(), [&](const RecordGrammar::Field& field) {
        names.emplace_back();
        grammar.appendText(field, names.back());
    });
    return names;
}

// A header line of a table aligned by blanks, split where two blanks or
// more (or a tab) stand between names, which single blanks join ("Temp C",
// as fixed_width.h's singleBlank has it); none where it holds a quote.
std::vector<std::string> wideGapNames(const std::string& line) {
    std::vector<std::string> names;
    if (line.find('"') != std::string::npos) return names;
    std::string name;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (!isFixedBlank(line[i]) || (line[i] == ' ' && singleBlank(line, i))) {
            name += line[i];
        } else if (!name.empty()) {
            names.push_back(std::move(name));
            name.clear();
        }
    }
    if (!name.empty()) names.push_back(std::move(name));
    return names;
}

// How reading the bytes went, where no counts are kept.
struct ReadOutcome {
    Status status = Status::Ok;
    int error = 0;
};

// Reads [from, to) a window at a time, or on to the file's end, handing
// each window to take(data, n, offset) while it asks for more. Returns the
// offset reached; a read error or an interrupt is noted in out.
template <typename Outcome, typename Take>
std::uint64_t readStretch(Source& source, std::uint64_t from, std::uint64_t to, Interrupt* interrupt,
                          const Sizes& sizes, Outcome& out, Take take) {
    // Small stretches need no full window: it grows to one as they go on.
    std::vector<char> buffer(std::min<std::size_t>(sizes.window, 65536));
    std::uint64_t offset = from;
    while (offset < to) {
        if (interrupt && interrupt->requested()) {
            out.status = Status::Interrupted;
            break;
        }
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), to - offset));
        const std::int64_t got = source.read(offset, buffer.data(), want);
        if (got < 0) {
            out.status = Status::ReadError;
            out.error = errno;
            break;
        }
        if (got == 0) break;
        const bool more = take(buffer.data(), static_cast<std::size_t>(got), offset);
        offset += static_cast<std::uint64_t>(got);
        if (!more) break;
        if (static_cast<std::size_t>(got) == buffer.size() && buffer.size() < sizes.window)
            buffer.resize(std::min(buffer.size() * 4, sizes.window));
    }
    return offset;
}

// Scans [from, to), or on to the file's end, with scanner, counting into
// out from here on: a fresh scanner as if a record began at from, else
// going on from where it stopped. Returns the offset reached.
std::uint64_t scanStretch(Scanner& scanner, bool fresh, Source& source, std::uint64_t from, std::uint64_t to,
                          std::uint64_t chunk, Interrupt* interrupt, const Sizes& sizes, Stretch& out) {
    scanner.countInto(out, chunk, to);
    if (fresh) scanner.beginAt(from);
    return readStretch(source, from, to, interrupt, sizes, out,
                       [&scanner](const char* data, std::size_t n, std::uint64_t offset) {
                           scanner.take(data, n, offset);
                           return true;
                       });
}

// The byte order mark and the header lines (each ending at LF, CR LF or a
// lone CR): where the data begins, its first line's number, and the names
// of the header record that begins on namesLine, or else of the last one
// (whose quoted fields may span lines).
struct Header {
    std::uint64_t dataStart = 0;
    std::uint64_t line = 1;
    std::vector<std::string> names;
    // Read by runs of blanks, not by positions: the names split where
    // wider gaps stand (wideGapNames), for a header wider than its records.
    std::vector<std::string> wideNames;
};

Header readHeader(Source& source, const Options& options, Interrupt* interrupt, const Sizes& sizes,
                  ReadOutcome& status) {
    Header header;
    char start[10];
    // A read error here is the scan's to report, at its first read.
    const std::int64_t got = readFully(source, 0, start, sizeof start);
    const std::size_t have = got > 0 ? static_cast<std::size_t>(got) : 0;
    if (have >= 3 && std::memcmp(start, "\xEF\xBB\xBF", 3) == 0) header.dataStart = 3;
    // A "sep=X" line is skipped as the byte order mark is: the header
    // lines are those after it, but lines are counted in the file.
    if (const std::size_t sep = sepLineLength(start + header.dataStart, have - header.dataStart)) {
        header.dataStart += sep;
        header.line = 2;
    }
    if (options.headerLines == 0) return header;
    const std::uint64_t firstLine = header.line;

    // The names are the last header record's: a quoted name may hold line
    // ends, so the grammar follows the quotes over the header lines.
    Options plain = options;
    plain.comment.clear();
    const RecordGrammar grammar(plain);
    RecordGrammar::State state = RecordGrammar::kLineStart;
    std::uint64_t left = options.headerLines;
    std::string record;    // the record being read, its line ends in quotes kept
    std::string last;      // the last record that a line end closed
    std::string named;     // the record that began on namesLine, when closed
    bool namedFound = false;
    std::uint64_t recordLine = 1;  // the header line (from 1) the record being read began on
    bool crLast = false;   // the last line ended at a CR: an LF right after it is that line end's
    readStretch(source, header.dataStart, kToTheEnd, interrupt, sizes, status,
                [&](const char* data, std::size_t n, std::uint64_t offset) {
                    std::size_t i = 0;
                    while (i < n) {  // header lines, whatever they hold
                        if (crLast) {
                            crLast = false;
                            if (data[i] == '\n') {
                                if (grammar.step(state, '\n') == RecordGrammar::kLineInQuotes) record += '\n';
                                ++i;
                                continue;
                            }
                        }
                        if (left == 0) break;
                        std::size_t j = i;
                        while (j < n && !RecordGrammar::isLineEnd(data[j])) grammar.step(state, data[j++]);
                        record.append(data + i, j - i);
                        i = j;
                        if (i == n) break;
                        --left;
                        ++header.line;
                        crLast = (data[i] == '\r');
                        if (grammar.step(state, data[i]) == RecordGrammar::kLineInQuotes) {
                            record += data[i];
                        } else {
                            if (recordLine == options.namesLine) {
                                named = record;
                                namedFound = true;
                            }
                            recordLine = header.line - firstLine + 1;
                            last.swap(record);
                            record.clear();
                        }
                        ++i;
                    }
                    header.dataStart = offset + i;
                    return left > 0 || crLast;
                });
    // A record still open (at the file's end, or in a quote that the header
    // lines leave open: it takes their text, not their last line end) is
    // the last.
    if (!record.empty() && record.back() == '\n') record.pop_back();
    if (!record.empty() && record.back() == '\r') record.pop_back();
    if (recordLine == options.namesLine && !record.empty()) {
        named = record;
        namedFound = true;
    }
    const std::string& names = namedFound ? named : record.empty() ? last : record;
    if (!names.empty()) header.names = headerNames(names, grammar);
    if (!names.empty() && grammar.whitespace() && options.fixedStarts.empty()) header.wideNames = wideGapNames(names);
    return header;
}

// Where stretches begin: at dataStart, then after the first LF at or after
// every chunk's worth of bytes, up to size (the file's size when the scan
// began), for `threads` threads. No stretch begins at size or beyond: the last one runs on to the
// file's end, however long it is by then. Each search reads at most a
// chunk: a line longer than that joins the stretches it spans.
std::vector<std::uint64_t> stretchStarts(Source& source, std::uint64_t dataStart, std::uint64_t size,
                                         std::uint64_t chunk, unsigned threads, Interrupt* interrupt,
                                         bool& interrupted) {
    std::vector<std::uint64_t> starts{dataStart};
    if (threads < 2) return starts;
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(chunk, 4096)));
    for (std::uint64_t from = dataStart + chunk - 1; from < size; from += chunk) {
        if (interrupt && interrupt->requested()) {
            interrupted = true;
            return starts;
        }
        const std::uint64_t limit = std::min(from + chunk, size);
        for (std::uint64_t at = from; at < limit;) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), limit - at));
            const std::int64_t got = source.read(at, buffer.data(), want);
            if (got <= 0) return starts;  // the file is shorter now, or unreadable: the scan will tell
            const void* lf = std::memchr(buffer.data(), '\n', static_cast<std::size_t>(got));
            if (lf) {
                const std::uint64_t next = at + static_cast<std::uint64_t>(static_cast<const char*>(lf) - buffer.data()) + 1;
                if (next < size) starts.push_back(next);
                break;
            }
            at += static_cast<std::uint64_t>(got);
        }
    }
    return starts;
}

// One name for every column: a header one name short of every record
// names the columns from the second on (the first holds the rows' names,
// named ""); a longer
// one gives the table a column for every name (padded with the empty
// value); a shorter one is padded with "".
void alignNames(Scan& scan) {
    if (scan.names.empty()) return;
    if (scan.names.size() + 1 == scan.cols && scan.fewest == scan.fields && scan.cols > 1) scan.names.insert(scan.names.begin(), std::string());
    if (scan.names.size() > scan.cols) scan.cols = scan.names.size();
    scan.names.resize(scan.cols);
}

// The table's columns, from the records' fields and the header's names:
// a header that runs of blanks split into more names than any record has
// fields is split at its wider gaps where that names every field.
void settleColumns(Scan& scan, std::uint64_t filled, const Options& options, const Header& header) {
    if (scan.names.size() > scan.fields && scan.fields > 1 && header.wideNames.size() == scan.fields)
        scan.names = header.wideNames;
    // The empty columns at the end that delimiters ending the records make
    // ("1,2,,") are no columns: those that no record fills and the header
    // does not name.
    std::uint64_t named = scan.names.size();
    while (named > 0 && scan.names[named - 1].empty()) --named;
    // (A header alone keeps every name.)
    scan.cols = scan.fields;
    const bool records = scan.rows + scan.skipped > 0;  // those skipped shape the table too
    if (records) {
        scan.cols = std::min(scan.fields, std::max({filled, named, std::uint64_t{1}}));
        if (scan.names.size() > std::max(scan.cols, named)) scan.names.resize(std::max(scan.cols, named));
    }
    // Fixed-width columns: every record has them all.
    if (!options.fixedStarts.empty() && records) scan.fields = scan.cols = options.fixedStarts.size();
    alignNames(scan);
}

// A refusal in the stretch, whose scanner began on line `first`: the
// scan's status (the first refusal in the file is in the first stretch that
// has one).
bool refused(Scan& scan, const Stretch& stretch, std::uint64_t first) {
    if (stretch.refused == Refusal::None) return false;
    scan.status = Status::Refused;
    scan.refused = stretch.refused;
    scan.refusedLine = first + stretch.refusedLine - 1;
    return true;
}

// The first options.rows records alone, scanned in order from the data's
// start by one scanner, which stops at the last of them: one chunk, from
// the record options.firstRow on.
Scan scanFirstRows(Source& source, const Options& options, const Header& header, Interrupt* interrupt,
                   const Sizes& sizes, Scan scan) {
    Scanner scanner(options);
    Stretch stretch;
    scanner.countInto(stretch, kToTheEnd, kToTheEnd);
    scanner.beginAt(header.dataStart);
    scanner.stopAfter(options.rows);
    if (options.firstRow > 0) scanner.markAfter(options.firstRow);
    std::uint64_t end = header.dataStart;
    if (options.rows > 0) {
        end = readStretch(source, header.dataStart, kToTheEnd, interrupt, sizes, stretch,
                          [&scanner](const char* data, std::size_t n, std::uint64_t offset) {
                              scanner.take(data, n, offset);
                              return !scanner.stopped();
                          });
        if (stretch.status == Status::Ok && !scanner.stopped() && !scanner.finish()) {
            if (refused(scan, stretch, header.line)) return scan;  // above the quote
            scan.status = Status::UnclosedQuote;
            scan.quoteLine = header.line + scanner.quoteLine() - 1;
            return scan;
        }
        if (scanner.stopped()) end = scanner.stoppedAt();
    }
    scan.stopped = options.rows == 0 || scanner.stopped();
    if (stretch.status != Status::Ok) {
        scan.status = stretch.status;
        scan.error = stretch.error;
        return scan;
    }
    if (refused(scan, stretch, header.line)) return scan;
    // The records before the first read: the chunk begins after them (past
    // the LF of a CR LF, which its reader would take for an empty line).
    std::uint64_t start = header.dataStart;
    if (options.firstRow > 0) {
        start = scanner.marked() ? scanner.markedAt() : end;
        char next = 0;
        if (scanner.marked() && scanner.markedAfterCr() && start < end && readFully(source, start, &next, 1) == 1 &&
            next == '\n')
            ++start;
        scan.skipped = std::min(options.firstRow, stretch.rows);
    }
    scan.rows = stretch.rows - scan.skipped;
    scan.fields = stretch.fields;
    scan.fewest = stretch.rows == 0 ? 0 : stretch.fewest;
    scan.cuts = {{start, 0}, {end, scan.rows}};
    settleColumns(scan, stretch.filled, options, header);
    return scan;
}

}  // namespace

Status rowLines(Source& source, const Options& options, std::vector<std::uint64_t>& lines, Interrupt* interrupt,
                int& error, const Sizes& sizes) {
    lines.clear();
    ReadOutcome headerStatus;
    const Header header = readHeader(source, options, interrupt, sizes, headerStatus);
    if (headerStatus.status != Status::Ok) {
        error = headerStatus.error;
        return headerStatus.status;
    }
    Scanner scanner(options);
    Stretch stretch;
    scanner.countInto(stretch, kToTheEnd, kToTheEnd);
    scanner.beginAt(header.dataStart);
    scanner.stopAfter(options.rows);
    scanner.recordLines(&lines);
    if (options.rows > 0) {
        readStretch(source, header.dataStart, kToTheEnd, interrupt, sizes, stretch,
                    [&scanner](const char* data, std::size_t n, std::uint64_t offset) {
                        scanner.take(data, n, offset);
                        return !scanner.stopped();
                    });
        if (stretch.status != Status::Ok) {
            error = stretch.error;
            return stretch.status;
        }
        if (!scanner.stopped() && !scanner.finish()) return Status::UnclosedQuote;
    }
    // Counted from the scanner's first line, the data's; the records
    // before the first row read are no rows of the matrix.
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(options.firstRow, lines.size())));
    for (std::uint64_t& line : lines) line += header.line - 1;
    return Status::Ok;
}

Scan scanTable(Source& source, const Options& options, unsigned threads, Interrupt* interrupt, const Sizes& sizes) {
    Scan scan;
    ReadOutcome headerStatus;
    const Header header = readHeader(source, options, interrupt, sizes, headerStatus);
    if (headerStatus.status != Status::Ok) {
        scan.status = headerStatus.status;
        scan.error = headerStatus.error;
        return scan;
    }
    scan.names = header.names;
    if (options.rows != std::numeric_limits<std::uint64_t>::max() || options.firstRow > 0)
        return scanFirstRows(source, options, header, interrupt, sizes, std::move(scan));

    const std::uint64_t chunk = std::max<std::uint64_t>(sizes.chunk, 1);
    // Two chunks of data at least, or one stretch does.
    const std::uint64_t size = source.size();
    threads = parallel::threadsFor(threads, size > header.dataStart && (size - header.dataStart) / 2 >= chunk);
    bool interrupted = false;  // seen outside the stretches' scans
    const std::vector<std::uint64_t> starts =
        stretchStarts(source, header.dataStart, size, chunk, threads, interrupt, interrupted);
    if (interrupted) {
        scan.status = Status::Interrupted;
        return scan;
    }
    const std::size_t count = starts.size();
    auto endOf = [&](std::size_t k) { return k + 1 < count ? starts[k + 1] : kToTheEnd; };

    // Every stretch scanned at once, each as if a record began at its start.
    std::vector<Stretch> stretches(count);
    std::vector<Scanner> scanners(count, Scanner(options));
    std::uint64_t fileEnd = header.dataStart;
    auto scanOne = [&](std::size_t k) {
        // The scanner and its counts live on this thread's stack while they
        // change byte by byte: side by side in the vectors, two threads'
        // would share cache lines (that made two threads slower than one).
        Scanner scanner(options);
        Stretch stretch;
        try {  // no exception may leave a thread
            const std::uint64_t reached =
                scanStretch(scanner, true, source, starts[k], endOf(k), chunk, interrupt, sizes, stretch);
            if (k + 1 == count) fileEnd = reached;
            else if (reached != endOf(k) && stretch.status == Status::Ok) stretch.status = Status::Changed;  // shortened
        } catch (const std::bad_alloc&) {
            stretch.status = Status::OutOfMemory;
            stretch.error = ENOMEM;
        } catch (const std::length_error&) {
            stretch.status = Status::OutOfMemory;
            stretch.error = ENOMEM;
        }
        stretches[k] = std::move(stretch);
        scanners[k] = scanner;
        scanners[k].countInto(stretches[k], chunk, endOf(k));  // not the stack's, gone when this returns
    };
    // An interrupt seen here, on the calling thread, stops the scan even
    // when every stretch is past its last check.
    auto poll = [interrupt, &interrupted] {
        if (interrupt && interrupt->requested()) interrupted = true;
    };
    parallel::runPieces(threads, count, scanOne, poll);
    if (interrupted) {
        scan.status = Status::Interrupted;
        return scan;
    }

    // In order: each guess checked against the scan of the stretch before
    // it; a stretch that begins inside quotes is scanned again by that
    // scanner, which goes on from where it stopped.
    Scanner* live = nullptr;
    std::uint64_t filled = 0;  // the most fields a record has up to its last that is not empty
    std::uint64_t fewest = ~std::uint64_t{0};
    std::uint64_t liveFirstLine = header.line;  // the line on which the live scanner began
    std::uint64_t line = header.line;           // the line on which stretch k begins
    for (std::size_t k = 0; k < count; ++k) {
        if (live == nullptr || !live->inQuotes()) {
            live = &scanners[k];
            liveFirstLine = line;
        } else {
            Stretch again;
            const std::uint64_t reached = scanStretch(*live, false, source, starts[k], endOf(k), chunk, interrupt, sizes, again);
            if (k + 1 == count) fileEnd = reached;
            else if (reached != endOf(k) && again.status == Status::Ok) again.status = Status::Changed;
            stretches[k] = std::move(again);
        }
        const Stretch& stretch = stretches[k];
        if (stretch.status != Status::Ok) {
            scan.status = stretch.status;
            scan.error = stretch.error;
            return scan;
        }
        if (refused(scan, stretch, liveFirstLine)) return scan;
        for (const Cut& cut : stretch.cuts) scan.cuts.push_back({cut.offset, scan.rows + cut.record});
        scan.rows += stretch.rows;
        scan.fields = std::max(scan.fields, stretch.fields);
        fewest = std::min(fewest, stretch.fewest);
        filled = std::max(filled, stretch.filled);
        line += stretch.lines;
    }

    // The record that no LF ended belongs to the last stretch.
    Stretch last;
    live->countInto(last, chunk, kToTheEnd);
    if (!live->finish()) {
        scan.status = Status::UnclosedQuote;
        scan.quoteLine = liveFirstLine + live->quoteLine() - 1;
        return scan;
    }
    if (refused(scan, last, liveFirstLine)) return scan;
    scan.rows += last.rows;
    scan.fields = std::max(scan.fields, last.fields);
    scan.fewest = std::min(fewest, last.fewest);
    if (scan.rows == 0) scan.fewest = 0;
    filled = std::max(filled, last.filled);
    scan.cuts.push_back({fileEnd, scan.rows});

    settleColumns(scan, filled, options, header);
    return scan;
}

}  // namespace tarnsplit::table
