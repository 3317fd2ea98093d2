// tarnread's third output: the texts of the columns that hold text, or
// every field as a cell. Made from what the reads kept: every field's text
// where the text pass read a column, else the fields the number pass kept
// (those that are no number and not empty).
#ifndef TARNSPLIT_HOST_OCTAVE_TEXT_OUTPUT_H
#define TARNSPLIT_HOST_OCTAVE_TEXT_OUTPUT_H

#include "record_grammar.h"
#include "shared_values.h"
#include "table.h"
#include "table_field.h"

#include <octave/oct.h>
#include <octave/Cell.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Whether a field whose number is NaN was written as a text: not empty,
// not one of the missing texts, by the options the file was read with, in
// a column of that date role (a number is text in a date column given).
class TextTest {
public:
    explicit TextTest(const tarnsplit::table::Options& options) : grammar_(options), value_(options) {}
    // text ends inside its column's bytes, or at their NUL.
    bool operator()(std::string_view text, tarnsplit::table::DateRole role) const {
        const char* const last = text.data() + text.size();
        // A date there is text: a column whose fields are not all dates.
        const tarnsplit::table::FieldKind kind = value_.kindOf(grammar_, {text.data(), last, last, true, true}, role);
        return kind == tarnsplit::table::FieldKind::Text || kind == tarnsplit::table::FieldKind::Date;
    }

private:
    const tarnsplit::table::RecordGrammar grammar_;
    const tarnsplit::table::FieldValue value_;
};

// What the reads kept of the matrix's columns: read[c] where the text pass
// read column c (every field's text), else kept[c].
struct KeptTexts {
    const std::vector<tarnsplit::table::ColumnTexts>& read;
    const std::vector<tarnsplit::table::FieldTexts>& kept;

    bool wasRead(std::size_t c) const { return c < read.size() && read[c].ends.size() > 0; }
};

// One column's texts, row after row: at (r) for r = 0, 1, ... gives row
// r's text, or nullptr where the column has none kept for it (a
// number or an empty field).
class ColumnWalk {
public:
    ColumnWalk(const KeptTexts& texts, std::size_t c)
        : read_(texts.wasRead(c) ? &texts.read[c] : nullptr), kept_(c < texts.kept.size() ? &texts.kept[c] : nullptr) {}

    const std::string_view* at(std::uint64_t r) {
        if (read_) return take(read_->bytes, read_->ends[r]);
        if (!kept_ || piece_ == kept_->pieces.size()) return nullptr;
        const tarnsplit::table::FieldTexts::Piece& piece = kept_->pieces[piece_];
        if (piece.rows[next_] != r) return nullptr;
        const std::string_view* const text = take(piece.bytes, piece.ends[next_]);
        if (++next_ == piece.rows.size()) {  // on to the next piece
            ++piece_;
            next_ = 0;
            start_ = 0;
        }
        return text;
    }

private:
    const std::string_view* take(const std::string& bytes, std::uint64_t end) {
        text_ = std::string_view(bytes.data() + start_, static_cast<std::size_t>(end - start_));
        start_ = end;
        return &text_;
    }

    const tarnsplit::table::ColumnTexts* read_;
    const tarnsplit::table::FieldTexts* kept_;
    std::size_t piece_ = 0;
    std::size_t next_ = 0;
    std::uint64_t start_ = 0;
    std::string_view text_;
};

// The elements read as text for their quotes alone (NumberDetails::
// quotedTexts, in order), asked of element after element in that order.
class QuotedWalk {
public:
    explicit QuotedWalk(const std::vector<std::uint64_t>& elements) : next_(elements.begin()), end_(elements.end()) {}
    bool at(std::uint64_t element) {
        while (next_ != end_ && *next_ < element) ++next_;
        return next_ != end_ && *next_ == element;
    }

private:
    std::vector<std::uint64_t>::const_iterator next_, end_;
};

// The texts of the text columns (marked), a rows-by-1 cell array each; []
// for the others. A row with no text kept is "". With
// numbers (the matrix, rows long a column), a field that is no text (a
// number, empty, a missing text) gets "" too.
inline Cell textOutput(const KeptTexts& texts, const tarnsplit::table::TextColumns& marked, const double* numbers,
                       const tarnsplit::table::Options& options, const std::vector<tarnsplit::table::DateRole>& roles,
                       octave_idx_type rows, const tarnsplit::table::NumberDetails& details) {
    QuotedWalk quoted(details.quotedTexts);
    const octave_value none{std::string()};
    const TextTest isText(options);
    Cell out(1, static_cast<octave_idx_type>(marked.size()));
    SharedTexts shared;
    for (std::size_t c = 0; c < marked.size(); ++c) {
        if (!marked[c]) {
            out(c) = octave_value(Matrix());
            continue;
        }
        const double* const number = numbers ? numbers + c * static_cast<std::size_t>(rows) : nullptr;
        CellBuilder cells(rows, 1);
        ColumnWalk walk(texts, c);
        for (octave_idx_type r = 0; r < rows; ++r) {
            const std::string_view* const text = walk.at(static_cast<std::uint64_t>(r));
            const bool isOne =
                text && (!number || (std::isnan(number[r]) && (quoted.at(c * static_cast<std::uint64_t>(rows) + r) ||
                                                               isText(*text, roles[c]))));
            cells.push(isOne ? shared.of(*text) : none);
        }
        out(c) = octave_value(cells.finish());
    }
    return out;
}

// Every field as a cell: its text where it was a text,
// else its number (NaN or EmptyValue where it was empty or missing), a
// complex one where its field was.
inline Cell cellOutput(const KeptTexts& texts, const tarnsplit::table::TextColumns& marked, const double* numbers,
                       const tarnsplit::table::Options& options, const std::vector<tarnsplit::table::DateRole>& roles,
                       octave_idx_type rows, const tarnsplit::table::NumberDetails& details) {
    QuotedWalk quoted(details.quotedTexts);
    const octave_idx_type cols = static_cast<octave_idx_type>(marked.size());
    CellBuilder out(rows, cols);
    const TextTest isText(options);
    SharedNumbers sharedNumbers;
    SharedTexts sharedTexts;
    for (octave_idx_type c = 0; c < cols; ++c) {
        const double* const number = numbers + c * rows;
        if (!marked[static_cast<std::size_t>(c)]) {
            for (octave_idx_type r = 0; r < rows; ++r) out.push(sharedNumbers.of(number[r]));
            continue;
        }
        ColumnWalk walk(texts, static_cast<std::size_t>(c));
        for (octave_idx_type r = 0; r < rows; ++r) {
            const std::string_view* const text = walk.at(static_cast<std::uint64_t>(r));
            const std::uint64_t element = static_cast<std::uint64_t>(c * rows + r);
            const bool isOne = text && std::isnan(number[r]) &&
                               (quoted.at(element) || isText(*text, roles[static_cast<std::size_t>(c)]));
            out.push(isOne ? sharedTexts.of(*text) : sharedNumbers.of(number[r]));
        }
    }
    // The complex fields' cells, made apart: they are few.
    Cell cells = out.finish();
    for (const tarnsplit::table::NumberDetails::Imaginary& part : details.imaginary)
        cells(static_cast<octave_idx_type>(part.element)) =
            octave_value(Complex(numbers[part.element], part.value));
    return cells;
}

#endif
