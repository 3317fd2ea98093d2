/*
 * Builds random text to try number and table readers on: loose token mixtures, lists of decimals
 * that are hard to round, ordinary numbers, and whole delimited tables. The small makers feed the
 * larger ones: tables are built field by field, and a field is a measurement, a plain number, a
 * hard decimal or a token mixture, as the shape's percentages decide. The random state is a member
 * shared between methods, so an added, dropped or reordered draw changes what the same seed gives
 * afterwards.
 */
#include "text_generator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint64_t kDefaultSeed = 0x7a5e11d5u;

// Each entry is equally likely, so the repeated comma comes up more often than other pieces.
// Fragments such as "e+" or "nan(" may join with whatever is drawn next. 18446744073709551616 is
// 2^64, one more than an unsigned 64-bit integer holds.
const char* const kPieces[] = {
    "0", "1", "5", "9", "42", "007", "123456789", "+", "-", ".", "e", "E", "e+", "e-", "E308", "e-324",
    " ", "\t", "\n", "\v", "\f", "\r", ",", ",", ",", ",,", "x", "abc", "z", ";", "(", ")",
    "inf", "INF", "infinity", "InFiNiTy", "infin", "nan", "NaN", "nan(", "nan()", "nan(12ab_)", "nan(,)",
    "nan(123)", "nan(0x7b)", "NAN(0777)", "nan(08)", "nan(0x)", "nan(18446744073709551616)",
    "0x", "0X1p3", "0x1.8p1", "p", "1e400", "1e-400", "\xff", "\x80", "\xe9", "\xa0",
};

std::string printLongDouble(long double value, int precision) {
    // The 64 spare bytes hold the sign, the leading digit, the point, the exponent and the final
    // zero byte.
    std::vector<char> buf(static_cast<std::size_t>(precision) + 64);
    std::snprintf(buf.data(), buf.size(), "%.*Le", precision, value);
    return buf.data();
}

}  // namespace

// Base 0 lets the variable be decimal, hexadecimal after 0x, or octal after 0. Unset or empty
// gives the default seed, but text without a leading number gives 0.
std::uint64_t TextGenerator::seedFromEnvironment() {
    const char* text = std::getenv("TARNSPLIT_SEED");
    return text && *text ? std::strtoull(text, nullptr, 0) : kDefaultSeed;
}

std::string TextGenerator::mixed(std::size_t pieces) {
    std::string text;
    for (std::size_t i = 0; i < pieces; ++i) {
        // The one index past the table stands for a zero byte, which a C string in kPieces could
        // not carry.
        const std::size_t pick = below(std::size(kPieces) + 1);
        if (pick == std::size(kPieces))
            text += '\0';  // a zero byte ends the tokens, whatever follows
        else
            text += kPieces[pick];
    }
    return text;
}

std::string TextGenerator::digits(std::size_t n) {
    std::string d;
    for (std::size_t i = 0; i < n; ++i) d += static_cast<char>('0' + below(10));
    return d;
}

// Cases 1 and 2 share a body, so ties come up in two draws of eight; the default is reached by 5
// alone.
std::string TextGenerator::hardDecimal() {
    switch (below(8)) {
        case 0: {  // 16 to 20 significant digits, exponent -30 to 30
            std::string m = digits(static_cast<std::size_t>(between(16, 20)));
            // The point may land before the first digit or after the last, as in ".12" or "12.".
            m.insert(below(m.size() + 1), ".");
            return m + "e" + std::to_string(between(-30, 30));
        }
        case 1:    // exactly halfway between two neighbouring doubles, or just off it
        case 2: {
            // The mantissa has 53 bits with the top one set. Exponent 971 reaches the largest
            // double; near -1130 the product falls below half the smallest subnormal and becomes
            // 0, which the next check replaces by "1".
            const std::uint64_t mantissa = (random_() >> 11) | (std::uint64_t{1} << 52);
            const double low = std::ldexp(static_cast<double>(mantissa), between(-1130, 971));
            if (!std::isfinite(low) || low == 0) return "1";
            // Above the largest double the next step is 2^1024, where the
            // halfway point is the threshold of overflow.
            const double high = std::nextafter(low, INFINITY);
            // A midpoint needs one bit more than a double has, and the overflow one needs 2^1024,
            // so this relies on long double being wider than double.
            const long double middle =
                (static_cast<long double>(low) + (std::isfinite(high) ? high : std::ldexp(1.0L, 1024))) / 2;
            // Enough digits to write the midpoint exactly; dropping or nudging
            // the last ones lands just below or above it.
            std::string exact = printLongDouble(middle, 780);
            // Strips the zeros before the exponent and leaves e at the exponent again:
            // "1.2500e-01" has e = 6, the last nonzero digit at 3, and becomes "1.25e-01" with e =
            // 4.
            std::size_t e = exact.find('e');
            const std::size_t significant = exact.find_last_not_of('0', e - 1) + 1;
            exact.erase(significant, e - significant);
            e = significant;
            // Sometimes zeros past the long-number threshold: they must not
            // count as digits above a tie.
            const std::string gap(below(3) ? 0 : static_cast<std::size_t>(between(800, 2000)), '0');
            // From "1.25e-01" without a gap, the three results are "1.25e-01", "1.251e-01" and
            // "1.2e-01".
            switch (below(3)) {
                case 0: return exact.substr(0, e) + gap + exact.substr(e);  // the tie itself
                case 1:  // just above, sometimes by a digit more than 1024 places on
                    return exact.substr(0, e) + gap + "1" + exact.substr(e);
                default:  // just below
                    return e > 3 ? exact.substr(0, e - 1) + gap + exact.substr(e) : exact;
            }
        }
        case 3: {  // 17 to 800 digits
            std::string m = digits(static_cast<std::size_t>(between(17, 800)));
            m.insert(below(m.size() + 1), ".");
            return m + (below(2) ? "e" + std::to_string(between(-400, 300)) : "");
        }
        // 10^22 is the largest power of ten that a double holds exactly.
        case 6: {  // at most 16 digits times 10^1 .. 10^22: one double multiplication
                   // converts these, and an x87 unit rounds some of them twice
            std::string m = digits(static_cast<std::size_t>(between(1, 16)));
            return m + "e" + std::to_string(between(1, 22));
        }
        case 7: {  // over 1024 characters: leading zeros, then up to 2000 digits, the
                   // exponent mostly bringing the value back into the double range
            const std::size_t leading = below(2) ? static_cast<std::size_t>(between(0, 2000)) : 0;
            const std::string significant = digits(static_cast<std::size_t>(between(1, 2000)));
            const int target = below(4) ? between(-330, 310) : between(-3000, 3000);
            // Adding the count of leading zeros to the exponent cancels them: 3 zeros, digits 25
            // and target 10 give "0.00025e13", which is 0.25 times 10^10.
            return "0." + std::string(leading, '0') + significant + "e" + std::to_string(target + static_cast<int>(leading));
        }
        // Both ranges cross a limit: doubles end near 1.8e308, and the smallest subnormal is about
        // 4.9e-324.
        case 4: {  // near the top of the double range and into the subnormals
            const int exponent = below(2) ? between(295, 315) : between(-345, -300);
            return digits(1) + "." + digits(static_cast<std::size_t>(between(1, 25))) + "e" + std::to_string(exponent);
        }
        default: {  // any double at all, printed to round-trip
            std::uint64_t bits = random_();
            double value;
            std::memcpy(&value, &bits, sizeof value);
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.17g", value);
            return buf;
        }
    }
}

std::string TextGenerator::hardDecimals(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i) text += below(4) ? "," : ", ";
        if (below(4) == 0) text += '-';
        text += hardDecimal();
    }
    return text;
}

std::string TextGenerator::plainNumbers(std::size_t count) {
    std::string text;
    char buf[48];
    for (std::size_t i = 0; i < count; ++i) {
        if (i) text += below(3) ? "," : ", ";
        // The sign is text, not part of the integer, so "-0" can appear.
        const char* sign = below(4) == 0 ? "-" : "";
        switch (below(3)) {
            case 0: std::snprintf(buf, sizeof buf, "%s%d", sign, between(0, 99999)); break;
            // The fraction is padded to three digits, so 5 prints as ".005"; the exponent form
            // below does not pad.
            case 1: std::snprintf(buf, sizeof buf, "%s%d.%0*d", sign, between(0, 9999), 3, between(0, 999)); break;
            default: std::snprintf(buf, sizeof buf, "%s%d.%de%d", sign, between(1, 9), between(0, 99999), between(-20, 20)); break;
        }
        text += buf;
    }
    return text;
}

std::string TextGenerator::emptyFields(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i) text += ',';
        switch (below(8)) {
            // One to six more commas, each an empty field: after "7," two of them give "7,,,8".
            // For the first number they open the text.
            case 0: case 1: case 2: text.append(below(6) + 1, ','); break;
            case 3: text.append(below(3) + 1, ' '); break;
            default: break;
        }
        text += plainNumbers(1);
    }
    return text;
}

std::string TextGenerator::tableField(const TableShape& shape) {
    // One draw is split into bands. With 5, 10 and 20 percent, 0 to 4 is empty, 5 to 14 quoted, 15
    // to 34 hostile, and the rest a number.
    const int pick = static_cast<int>(below(100));
    if (pick < shape.emptyPercent) return below(4) ? "" : std::string(below(3) + 1, ' ');
    if (pick < shape.emptyPercent + shape.quotedPercent) {
        switch (below(5)) {
            case 0: return "\"" + plainNumbers(1) + "\"";
            case 1: return " \" " + (shape.hardNumbers ? hardDecimal() : measurement()) + " \" ";
            case 2: return std::string("\"text, with ") + shape.delimiter + " and \"\"quotes\"\"\"";
            case 3: return shape.crlf ? "\"two\r\nlines\"" : "\"two\nlines\"";
            default: return "\"5\"x";  // more after the closing quote
        }
    }
    if (pick < shape.emptyPercent + shape.quotedPercent + shape.hostilePercent) {
        switch (below(4)) {
            case 0: {
                std::string field = mixed(1 + below(4));
                // Blanks replace what would split the field or open a quote; carriage returns and
                // zero bytes stay.
                for (char& c : field)
                    if (c == '\n' || c == shape.delimiter || c == '"') c = ' ';
                return field;
            }
            case 1: return "5\"x";  // a quote not at the start is ordinary
            case 2: return std::string(below(3), ' ') + hardDecimal() + std::string(below(3), '\t');
            default: return "NA";
        }
    }
    if (!shape.hardNumbers) return measurement();
    if (below(8)) return plainNumbers(1);
    // Numbers only, as a table of measurements holds: the hard decimals'
    // printed random doubles may spell inf or nan.
    const std::string hard = hardDecimal();
    // Both inf and nan contain an n, and no finite decimal does.
    return hard.find_first_of("nN") == std::string::npos ? hard : plainNumbers(1);
}

std::string TextGenerator::table(const TableShape& shape) {
    std::string text = shape.bom ? "\xEF\xBB\xBF" : "";
    const bool whitespace = shape.delimiter == ' ';
    auto lineEnd = [&]() -> std::string {
        if (shape.mixedLineEnds) {
            static const char* const kEnds[] = {"\n", "\r\n", "\r", "\r\r\n"};
            return kEnds[below(4)];
        }
        return shape.crlf ? "\r\n" : "\n";
    };
    auto separator = [&]() -> std::string {
        if (!whitespace) return std::string(1, shape.delimiter);
        std::string run;
        for (std::size_t n = 1 + below(3); n > 0; --n) run += below(3) ? ' ' : '\t';
        return run;
    };
    // The last header line carries three names whatever the number of columns, one with a comma
    // inside quotes.
    for (std::size_t h = 0; h < shape.header; ++h) {
        if (h + 1 < shape.header) text += "# about the table" + lineEnd();
        else text += "a" + separator() + "\"b, c\"" + separator() + "d" + lineEnd();
    }
    for (std::size_t r = 0; r < shape.rows; ++r) {
        // A comment line uses up a row, as does an empty record below, so the table may hold fewer
        // records than shape.rows.
        if (static_cast<int>(below(100)) < shape.commentPercent) {
            text += std::string(below(2), ' ') + "# a comment, \"with\" a quote" + lineEnd();
            continue;
        }
        std::size_t cols = shape.cols;
        if (shape.ragged) {
            if (below(10) == 0) {
                text += below(2) ? lineEnd() : " \t" + lineEnd();  // an empty record, or one of blanks
                continue;
            }
            // With 4 columns a ragged record has 1 to 6 fields.
            cols = 1 + below(shape.cols + 2);
        }
        if (whitespace && below(3) == 0) text += separator();  // blanks before the first field
        for (std::size_t c = 0; c < cols; ++c) {
            if (c) text += separator();
            std::string field = tableField(shape);
            // Between runs of blanks an empty field would vanish and shift the later ones left, so
            // it is written as an empty quoted field.
            if (whitespace && field.find_first_not_of(" \t") == std::string::npos) field = "\"\"";
            // Quoted fields keep their points. The delimiter must not be a comma here, or 1.5
            // would become two fields.
            if (shape.decimal == ',' && field.find('"') == std::string::npos)
                for (char& ch : field)
                    if (ch == '.') ch = ',';
            text += field;
        }
        for (std::size_t k = 0; k < shape.trailingDelimiters; ++k) text += separator();
        // The last row goes without its line end about half the time.
        if (r + 1 < shape.rows || below(2)) text += lineEnd();
    }
    return text;
}

std::string TextGenerator::measurement() {
    char buf[40];
    // 53 random bits scaled by 2^-53 lie in [0, 1), then are stretched: 2^52 gives 0.5, hence 0.
    const double unit = std::ldexp(static_cast<double>(random_() >> 11), -53) * 2 - 1;  // in [-1, 1)
    switch (below(5)) {
        case 0: std::snprintf(buf, sizeof buf, "%d", between(-5000, 5000)); break;
        case 1: std::snprintf(buf, sizeof buf, "%.3f", unit * 1000); break;
        case 2: std::snprintf(buf, sizeof buf, "%.6e", unit * 1e10); break;
        case 3: std::snprintf(buf, sizeof buf, "%.9g", unit / 7); break;
        default: std::snprintf(buf, sizeof buf, "%.17g", unit * 1e3); break;  // a double to the last bit
    }
    return buf;
}
