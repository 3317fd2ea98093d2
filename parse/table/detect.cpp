// Finding the delimiter, decimal mark, comment lines and header of a table
// from samples of its records (detect.h): the questions in turn, each in
// its own file under detect/.
#include "detect.h"

#include "comment_lines.h"
#include "delimiter_vote.h"
#include "detect_sample.h"
#include "fixed_width.h"
#include "header_block.h"
#include "number_marks.h"
#include "sep_line.h"

#include <cerrno>
#include <string>
#include <vector>

namespace tarnsplit::table {

namespace {

using namespace detect;

// How much of the file is sampled: its start, and where larger, as much
// again from its middle and its end.
constexpr std::size_t kHead = 32768;
constexpr std::size_t kPart = 16384;

// Up to n bytes at offset, fewer at the file's end.
bool readAt(Source& source, std::uint64_t offset, std::size_t n, std::string& out, int& error) {
    out.resize(n);
    const std::int64_t got = readFully(source, offset, &out[0], n);
    if (got < 0) {
        error = errno;
        return false;
    }
    out.resize(static_cast<std::size_t>(got));
    return true;
}

}  // namespace

Status detectOptions(Source& source, const Given& given, Options& options, int& error, bool* headerFound) {
    if (given.delimiter && given.decimal && given.comment && given.headerLines) return Status::Ok;
    std::string head;
    if (!readAt(source, 0, kHead + 3, head, error)) return Status::ReadError;
    std::size_t start = head.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // The head, to its last line end unless it is the whole file.
    const std::uint64_t size = source.size();
    const bool wholeFile = head.size() >= size;
    if (head.size() < size) {
        std::size_t last = head.size();
        while (last > start && !isLineEnd(head[last - 1])) --last;
        if (last > start) head.resize(last);
    }
    head.erase(0, start);

    // "sep=X" on the first line: the delimiter, where none is given; the
    // line is none of the header lines.
    bool delimiterFound = given.delimiter;
    if (const std::size_t sep = sepLineLength(head.data(), head.size())) {
        Options named = options;
        named.delimiter = head[4];
        if (!given.delimiter && optionsValid(named)) {
            options.delimiter = named.delimiter;
            delimiterFound = true;
        }
        head.erase(0, sep);
    }

    std::vector<std::string> samples{head};
    if (size > 3 * kHead) {
        for (std::uint64_t at : {size / 2, size - kPart}) {
            std::string part;
            if (!readAt(source, at, kPart, part, error)) return Status::ReadError;
            samples.push_back(wholeLines(part));
        }
    }

    // A field is a number with either decimal mark, unless one is given.
    std::vector<FieldValue> values{FieldValue(options)};
    if (!given.decimal) {
        Options comma = options;
        comma.decimal = options.decimal == '.' ? ',' : '.';
        values.emplace_back(comma);
    }

    // Comment lines, which never vote on the delimiter; a mark is kept only
    // where its lines are unlike the table's records, and the vote is taken
    // again without it otherwise.
    CommentMark mark;
    if (!given.comment) {
        mark = findCommentMark(head, options);
        options.comment = mark.text;
    }
    Samples voted;  // the samples as the chosen delimiter splits them, where the vote chose one
    if (!delimiterFound) options.delimiter = voteDelimiter(samples, options, values, &voted);
    // A mark on the first line stands but in a table of one column, whose
    // values may begin with it ("#FF0000").
    auto unlike = [&] {
        const std::size_t width = usualWidth(split({head}, options)[0].records);
        return (mark.leading && width > 1) || commentLinesUnlikeRecords(head, options, width);
    };
    if (!mark.text.empty() && !unlike()) {
        options.comment.clear();
        if (!delimiterFound) options.delimiter = voteDelimiter(samples, options, values, &voted);
    }

    // Columns aligned by spaces whose cells may be empty or hold blanks:
    // read by their positions, where the sampled lines line up.
    if (!delimiterFound && !given.fixedStarts && options.delimiter == kWhitespace)
        options.fixedStarts = fixedColumns(linesOf(samples, options));

    // The records by the delimiter now known (the decimal mark and the
    // comment text found so far do not move their fields): the vote's own,
    // with their fields' kinds, unless fixed columns split them otherwise.
    const Samples records = !voted.empty() && options.fixedStarts.empty() ? std::move(voted) : split(samples, options);
    if (!given.decimal && !given.thousands && pointsGroupThousands(records, options)) {
        options.decimal = ',';
        options.thousands = '.';
    } else if (!given.decimal) {
        options.decimal = findDecimal(records, options);
    }

    if (!given.headerLines && given.namesLine) {
        // The names' line given: the units are the record right under it,
        // where the units rule finds them there.
        options.headerLines = options.namesLine;
        options.unitsLine = 0;
        const Sample& first = records[0];
        for (std::size_t r = 0; r < first.records.size(); ++r) {
            const std::uint64_t line = linesIn(head, first.starts[r]) + 1;
            if (line > options.namesLine) break;
            if (line < options.namesLine) continue;
            if (unitsUnder(records, r, wholeFile, options)) {
                options.unitsLine = linesIn(head, first.starts[r + 1]) + 1;
                const std::size_t end = first.ends[r + 1];
                options.headerLines = linesIn(head, end + 1) + (end >= head.size() ? 1 : 0);
            }
            break;
        }
    } else if (!given.headerLines) {
        const HeaderBlock block = findHeaderBlock(records, wholeFile, options);
        // Every line up to the block's last record's own line end.
        options.headerLines = 0;
        if (block.records > 0) {
            const std::size_t end = records[0].ends[block.records - 1];
            options.headerLines += linesIn(head, end + 1) + (end >= head.size() ? 1 : 0);
        }
        // With units under the names, the names' line is told.
        options.namesLine = options.unitsLine = 0;
        if (block.units) {
            options.namesLine = linesIn(head, records[0].starts[block.namesRecord]) + 1;
            options.unitsLine = linesIn(head, records[0].starts[block.namesRecord + 1]) + 1;
        }
        if (headerFound) *headerFound = block.names;
    }
    return Status::Ok;
}

}  // namespace tarnsplit::table
