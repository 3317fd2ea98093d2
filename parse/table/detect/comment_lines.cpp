// Comment lines (comment_lines.h).
#include "comment_lines.h"

#include "detect_sample.h"
#include "record_grammar.h"

namespace tarnsplit::table::detect {

namespace {

// Each line of head, as [first, last) with its leading blanks skipped.
template <typename Take>
void eachLine(const std::string& head, Take take) {
    const char* p = head.c_str();
    const char* const end = p + head.size();
    while (p != end) {
        const char* lineEnd = p;
        while (lineEnd != end && !isLineEnd(*lineEnd)) ++lineEnd;
        const char* first = p;
        while (first != lineEnd && (*first == ' ' || *first == '\t')) ++first;
        if (first != lineEnd && !take(first, lineEnd)) return;
        p = lineEnd == end ? end : lineEnd + 1;
    }
}

// Whether [first, last) is one word: bytes other than blanks, and no
// blank between them ("FF0000", "2", not "units: mm").
bool oneWord(const char* first, const char* last) {
    while (last != first && (last[-1] == ' ' || last[-1] == '\t' || last[-1] == '\r')) --last;
    if (first == last) return false;
    for (const char* p = first; p != last; ++p)
        if (*p == ' ' || *p == '\t') return false;
    return true;
}

}  // namespace

CommentMark findCommentMark(const std::string& head, const Options& options) {
    CommentMark mark;
    // Most heads hold neither mark: two memchr passes spare a walk of
    // every line.
    if (head.find('#') == std::string::npos && head.find('%') == std::string::npos) return mark;
    bool firstLine = true;
    eachLine(head, [&](const char* first, const char* last) {
        if (*first == '#' || *first == '%') {
            Options commented = options;
            commented.comment = std::string(1, *first);
            if (optionsValid(commented) &&
                RecordGrammar(commented).commentAt(first, last, true) == RecordGrammar::kYes) {
                mark.text = commented.comment;
                mark.leading = firstLine;
                return false;
            }
        }
        firstLine = false;
        return true;
    });
    return mark;
}

bool commentLinesUnlikeRecords(const std::string& head, const Options& options, std::size_t width) {
    const RecordGrammar commented(options);
    Options plain = options;
    plain.comment.clear();
    const RecordGrammar grammar(plain);
    bool unlike = true;
    eachLine(head, [&](const char* first, const char* last) {
        if (commented.commentAt(first, last, true) != RecordGrammar::kYes) return true;
        if (width <= 1) {
            unlike = !oneWord(first + 1, last);
            return unlike;
        }
        std::size_t fields = 0;
        grammar.eachField(first, last, [&](const RecordGrammar::Field&) { ++fields; });
        if (fields == width) unlike = false;
        return unlike;
    });
    return unlike;
}

}  // namespace tarnsplit::table::detect
