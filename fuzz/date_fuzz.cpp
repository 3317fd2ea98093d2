// libFuzzer target for the date rule: the input's first line is a layout,
// the rest a field's text. Any bytes: the text read as an ISO date and by
// the layout (when the layout is one), never past its bounds, and every
// date read is written and read back: to the same double where the text
// is no finer than what is written (six fraction digits for ISO, the
// layout's finest field, FFF to three digits). The value's agreement with
// Octave's datenum formula is the table fuzzer's (against the reference).
#include "date_layout.h"
#include "date_text.h"
#include "iso_date.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using tarnsplit::date::DateValue;

[[noreturn]] void finding(const char* what, const std::string& text, double value, double back) {
    std::fprintf(stderr, "%s: \"%s\" read as %.17g, written and read back as %.17g\n", what, text.c_str(), value, back);
    std::abort();
}

// The digits after the last '.' of text (its seconds' fraction), or 0.
std::size_t fractionDigits(const std::string& text) {
    const std::size_t point = text.rfind('.');
    if (point == std::string::npos) return 0;
    std::size_t n = 0;
    while (point + 1 + n < text.size() && text[point + 1 + n] >= '0' && text[point + 1 + n] <= '9') ++n;
    return n;
}

void isoRoundTrip(const std::vector<char>& field, const std::string& text) {
    for (DateValue kind : {DateValue::Datenum, DateValue::Posix}) {
        double value;
        if (!tarnsplit::date::readIsoDate(field.data(), field.data() + field.size(), kind, value)) return;
        const double values[] = {value};
        bool wholeDays;
        std::size_t bad;
        if (!tarnsplit::date::datesWritable(values, 1, kind, tarnsplit::date::DateLayout(), wholeDays, bad))
            finding("not writable", text, value, 0);
        char out[tarnsplit::date::kIsoDateMost];
        const char* const end = tarnsplit::date::isoDateText(out, value, kind, wholeDays);
        const std::vector<char> written(static_cast<const char*>(out), end);
        double back;
        if (!tarnsplit::date::readIsoDate(written.data(), written.data() + written.size(), kind, back))
            finding("written text is no date", text, value, 0);
        if (back != value && fractionDigits(text) <= 6) finding("ISO round trip", text, value, back);
    }
}

void layoutRoundTrip(const tarnsplit::date::DateLayout& layout, const std::vector<char>& field, const std::string& text) {
    double value;
    if (!layout.read(field.data(), field.data() + field.size(), DateValue::Datenum, value)) return;
    const double values[] = {value};
    bool wholeDays;
    std::size_t bad;
    if (!tarnsplit::date::datesWritable(values, 1, DateValue::Datenum, layout, wholeDays, bad))
        finding("not writable by the layout", text, value, 0);
    std::vector<char> out(tarnsplit::date::layoutTextMost(layout));
    const char* const end = tarnsplit::date::layoutText(out.data(), value, DateValue::Datenum, layout);
    const std::vector<char> written(static_cast<const char*>(out.data()), end);
    double back;
    if (!layout.read(written.data(), written.data() + written.size(), DateValue::Datenum, back))
        finding("written text does not fit the layout", text, value, 0);
    // Exact where the text is no finer than what the layout writes: no
    // more than 3 fraction digits after a point, and no longer than the
    // written text ("PMFFF" takes every digit after "PM" with no point).
    if (back != value && fractionDigits(text) <= 3 && field.size() <= written.size())
        finding("layout round trip", text, value, back);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* const bytes = reinterpret_cast<const char*>(data);
    const char* const newline = static_cast<const char*>(std::memchr(bytes, '\n', size));
    const std::string format = newline ? std::string(bytes, newline) : std::string();
    const char* const first = newline ? newline + 1 : bytes;
    const std::vector<char> field(first, bytes + size);  // exactly its bytes: a read past them is reported
    const std::string text(field.begin(), field.end());
    isoRoundTrip(field, text);
    tarnsplit::date::DateLayout layout;
    std::string why;
    if (layout.compile(format, why)) layoutRoundTrip(layout, field, text);
    return 0;
}
