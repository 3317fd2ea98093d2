// Which cell styles show a number as a date or time, as a duration
// (elapsed time: "[h]:mm"), or as a plain number: what tells a date cell
// from a number cell, since a sheet stores both as the same serial number.
#ifndef TARNSPLIT_PARSE_SHEET_STYLES_H
#define TARNSPLIT_PARSE_SHEET_STYLES_H

#include "xml_reader.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tarnsplit::sheet {

enum class NumberFormat : std::uint8_t { Plain, Date, Duration };

// A format code's kind: date letters (d m y h s) outside quotes, escapes
// and brackets make a date; an elapsed-time bracket ([h], [mm], [ss]) a
// duration.
NumberFormat classifyFormatCode(std::string_view code);
// The kind of a built-in format id (those a workbook uses without
// defining them).
NumberFormat builtinFormat(unsigned id);

struct Styles {
    // By cell style index (a cell's `s`).
    std::vector<NumberFormat> cellFormats;
    // The workbook's date system (workbook.h): the serial that a date held
    // as ISO text (a cell of type "d") stands for.
    bool date1904 = false;

    // A style the table lacks reads as plain, as a missing styles part does.
    NumberFormat of(std::uint32_t style) const {
        return style < cellFormats.size() ? cellFormats[style] : NumberFormat::Plain;
    }
};

// From the styles part: the custom formats (numFmts) and the cell formats
// (cellXfs) that use them.
Status readStyles(XmlReader& xml, Styles& styles);

}  // namespace tarnsplit::sheet

#endif
