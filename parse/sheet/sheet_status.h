// What the spreadsheet rule answers when it cannot give a sheet: one status
// for every step (the container, the parts' XML, the cells), so that a caller
// maps each to its own error once.
#ifndef TARNSPLIT_PARSE_SHEET_SHEET_STATUS_H
#define TARNSPLIT_PARSE_SHEET_SHEET_STATUS_H

namespace tarnsplit::sheet {

enum class Status {
    Ok,
    ReadError,      // the source failed to read (errno set)
    NotZip,         // no zip end record: not a workbook of the zip kind
    Compound,       // a compound document without an encrypted package (a binary workbook)
    Encrypted,      // an encrypted package, or an encrypted zip entry
    Corrupt,        // an offset, size or header that does not fit the file; a bad deflate stream
    Unsupported,    // an entry compressed by a method other than stored or deflate
    TooManyEntries, // more entries than the caller allows
    NameTooLong,    // an entry name longer than the caller allows
    TooLarge,       // a part inflating past the caller's cap, or a result past its cell cap
    SizeMismatch,   // an entry's inflated size differs from the size its header declares
    CrcMismatch,    // an entry's inflated bytes do not match its CRC
    MissingPart,    // a part the workbook needs is not in the archive
    BadXml,         // XML that is not well formed where the rule reads it
    Doctype,        // a DOCTYPE (entities are never expanded nor fetched)
    BadCell,        // a cell reference beyond the largest sheet (XFD1048576)
    BadSharedString,// a shared-string index beyond the table
    NoSuchSheet,    // the sheet asked for is not in the workbook
    OutOfMemory,
    Unordered,      // cells not in row order (a scan that needs them so stops; the caller places them)
    SharedFormula,  // a write would replace a shared formula's first cell, which cells it keeps use
    Prefixed,       // a sheet's XML names written with a prefix ("x:c"), which a write does not merge into
};

// A short English phrase for each, for messages and test output.
inline const char* statusText(Status s) {
    switch (s) {
        case Status::Ok: return "ok";
        case Status::ReadError: return "read error";
        case Status::NotZip: return "not a zip archive";
        case Status::Compound: return "a compound document (binary workbook)";
        case Status::Encrypted: return "encrypted";
        case Status::Corrupt: return "corrupt or truncated archive";
        case Status::Unsupported: return "unsupported compression method";
        case Status::TooManyEntries: return "too many archive entries";
        case Status::NameTooLong: return "archive entry name too long";
        case Status::TooLarge: return "part or sheet larger than the limit";
        case Status::SizeMismatch: return "entry size differs from its header";
        case Status::CrcMismatch: return "entry CRC mismatch";
        case Status::MissingPart: return "missing workbook part";
        case Status::BadXml: return "malformed XML";
        case Status::Doctype: return "XML with a DOCTYPE";
        case Status::BadCell: return "cell reference out of range";
        case Status::BadSharedString: return "shared string index out of range";
        case Status::NoSuchSheet: return "no such sheet";
        case Status::OutOfMemory: return "out of memory";
        case Status::Unordered: return "cells out of order";
        case Status::SharedFormula: return "a shared formula's first cell, used by cells outside the range";
        case Status::Prefixed: return "sheet XML whose names carry a prefix";
    }
    return "unknown";
}

}  // namespace tarnsplit::sheet

#endif
