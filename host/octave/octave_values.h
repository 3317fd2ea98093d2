// Checks and conversions of Octave values that the functions' options share.
#ifndef TARNSPLIT_HOST_OCTAVE_OCTAVE_VALUES_H
#define TARNSPLIT_HOST_OCTAVE_OCTAVE_VALUES_H

#include <octave/oct.h>
#include <octave/file-ops.h>
#include <octave/utils.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace octave_values {

inline bool isRealScalar(const octave_value& value) {
    return value.isnumeric() && value.isreal() && value.numel() == 1;
}

inline bool isRowText(const octave_value& value) {
    return value.is_string() && value.ndims() == 2 && (value.rows() == 1 || value.isempty());
}

// A one-character option: a character, or an escape sequence such as '\t'.
inline bool oneCharacter(const octave_value& value, char& c) {
    if (!isRowText(value)) return false;
    std::string text = value.string_value();
    if (text.size() > 1 && text[0] == '\\') text = octave::do_string_escapes(text);
    if (text.size() != 1) return false;
    c = text[0];
    return true;
}

// A FILE argument: a text of one row, "~" expanded. False for anything
// else (each function names the error its own way).
inline bool fileName(const octave_value& value, std::string& file) {
    if (!(value.is_string() && isRowText(value))) return false;
    file = value.isempty() ? std::string() : octave::sys::file_ops::tilde_expand(value.string_value());
    return true;
}

// Texts as a 1-by-n cell array.
inline Cell textRow(const std::vector<std::string>& texts) {
    Cell out(1, static_cast<octave_idx_type>(texts.size()));
    for (std::size_t k = 0; k < texts.size(); ++k) out(k) = octave_value(texts[k]);
    return out;
}

// Columns by number (from 1) into numbers (from 0), or by name (a text or
// a cell array of texts) into names: false where value is neither.
inline bool columnsByNumberOrName(const octave_value& value, std::vector<std::uint64_t>& numbers,
                                  std::vector<std::string>& names) {
    numbers.clear();
    names.clear();
    if (value.iscell() || value.is_string()) {
        const Cell given = value.iscell() ? value.cell_value() : Cell(value);
        for (octave_idx_type k = 0; k < given.numel(); ++k) {
            if (!isRowText(given(k))) return false;
            names.push_back(given(k).string_value());
        }
        return true;
    }
    if (!(value.isnumeric() && value.isreal())) return false;
    const NDArray given = value.array_value();
    for (octave_idx_type k = 0; k < given.numel(); ++k) {
        const double c = given(k);
        if (!(c >= 1 && c == std::trunc(c) && c < 9e15)) return false;
        numbers.push_back(static_cast<std::uint64_t>(c) - 1);
    }
    return true;
}

}  // namespace octave_values

#endif
