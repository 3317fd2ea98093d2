// The samples detection looks at: parts of the file as records split by
// the options found so far, with what each field holds as written.
#ifndef TARNSPLIT_PARSE_TABLE_DETECT_SAMPLE_H
#define TARNSPLIT_PARSE_TABLE_DETECT_SAMPLE_H

#include "record_grammar.h"
#include "table.h"
#include "table_field.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnsplit::table::detect {

// At most this many records a sample.
constexpr std::size_t kMostRecords = 300;

// A sampled field: its text as written, and whether it was quoted.
struct SampledField {
    std::string text;
    bool quoted = false;
    bool tail = false;  // text after its closing quote, or none: a delimiter that splits it ill
    // What the delimiter vote read the text as, by the first of its values
    // (Sample::kindsDecimal): the header rule reads it again only where it
    // may differ.
    FieldKind kind = FieldKind::Text;
};
using Record = std::vector<SampledField>;

// One sample's records (blank and comment lines left out), with where each
// begins and ends in the sample and whether a blank line stands right
// above it.
struct Sample {
    std::vector<Record> records;
    std::vector<std::size_t> starts;
    std::vector<std::size_t> ends;
    std::vector<bool> afterBlank;
    // The decimal mark each field's kind was read with, by the options
    // the sample was split with; 0 where they were not read.
    char kindsDecimal = 0;
};
using Samples = std::vector<Sample>;

inline bool isLineEnd(char c) { return RecordGrammar::isLineEnd(c); }

// A sample from the middle of the file: from after its first line end to
// its last one, so that it holds whole lines only.
std::string wholeLines(const std::string& bytes);

// The samples (bytes) as the options split them.
Samples split(const std::vector<std::string>& samples, const Options& options);

// Each of the samples' lines that is a record, as [first, last) of its
// bytes: blank and comment lines left out, at most kMostRecords a sample.
// take returns false to stop.
template <typename Take>
void eachRecordLine(const std::vector<std::string>& samples, const Options& options, Take take) {
    const RecordGrammar grammar(options);
    for (const std::string& sample : samples) {
        const char* p = sample.c_str();
        const char* const end = p + sample.size();
        for (std::size_t taken = 0; p != end && taken < kMostRecords;) {
            const char* lineEnd = p;
            while (lineEnd != end && !isLineEnd(*lineEnd)) ++lineEnd;
            const char* const first = grammar.skipLead(p, lineEnd);
            if (first != lineEnd && grammar.commentAt(first, lineEnd, true) != RecordGrammar::kYes) {
                if (!take(p, lineEnd)) return;
                ++taken;
            }
            p = lineEnd == end ? end : lineEnd + 1;
        }
    }
}

// The samples' lines that are records (eachRecordLine), copied.
std::vector<std::string> linesOf(const std::vector<std::string>& samples, const Options& options);

// Line ends in [0, n) of bytes, CR LF as one.
std::uint64_t linesIn(const std::string& bytes, std::size_t n);

// What a field's text is: the first of Blank (empty or a missing text),
// Number or Date that one of values makes of it, else Text.
// *byFirst, where given, is what the first of values makes of it.
FieldKind kindOf(const std::string& text, const std::vector<FieldValue>& values, const RecordGrammar& grammar,
                 FieldKind* byFirst = nullptr);

// The options with ISO dates read as dates, as detection asks of them
// whether or not the caller reads them as numbers: every caller finds the
// same columns and header.
Options withDates(Options options);

// The number of fields a record fills: up to its last that is not empty.
std::size_t filledFields(const Record& record);

// The number of fields most records of the samples fill (the larger on a
// tie), 0 where there are none.
std::size_t usualWidth(const std::vector<Record>& records);

}  // namespace tarnsplit::table::detect

#endif
