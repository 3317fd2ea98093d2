/*
 * Reads an .ods package: checks its type and encryption, then streams content.xml through the
 * inflater and XML reader into the scanner. The public readers differ only in how they fill an
 * OdsScan: no table, an index or a name. All of them go through scanContent(), which runs the
 * package checks first and drains the stream last. Cells reach a DenseBuilder as blocks through a
 * visitor, and names are collected in the scan itself.
 */
#include "ods_read.h"

#include "entry_stream.h"
#include "ods_scan.h"
#include "workbook.h"
#include "xml_reader.h"
#include "xml_value.h"

#include <new>

namespace tarnsplit::sheet {
namespace {

constexpr const char* kContent = "content.xml";

// Whether the manifest lists encryption data for any entry.
Status manifestEncrypted(const ZipArchive& archive, bool& encrypted) {
    encrypted = false;
    const ZipEntry* entry = archive.find("META-INF/manifest.xml");
    // A package without a manifest counts as not encrypted.
    if (!entry) return Status::Ok;
    std::string text;
    if (const Status s = readEntry(archive, *entry, kSmallPartCap, text); s != Status::Ok) return s;
    XmlReader xml(fillFrom(text));
    for (;;) {
        XmlToken t;
        if (const Status s = xml.next(t); s != Status::Ok) return s;
        if (t.kind == XmlToken::Eof) return Status::Ok;
        if (t.kind == XmlToken::Start && t.name == "encryption-data") {
            // One such element settles it; the rest of the manifest need not be parsed, and
            // readEntry() has already checked its CRC.
            encrypted = true;
            return Status::Ok;
        }
    }
}

// Drains the stream, so that its size and CRC are checked though the scan
// stopped at the table it wanted.
Status drain(EntryStream& stream) {
    char buffer[4096];
    for (;;) {
        std::size_t got = 0;
        // Also fine when the scan has already reached the end: a finished stream just gives got ==
        // 0 again.
        if (const Status s = stream.read(buffer, sizeof buffer, got); s != Status::Ok || got == 0) return s;
    }
}

// The content part scanned for `scan`, each cell block to `visit`.
Status scanContent(const ZipArchive& archive, const SheetLimits& limits, OdsScan& scan,
                   const CellBlockVisitor& visit) {
    // Has to come first: it returns MissingPart when there is no content part, so the find()
    // dereferenced below is not null.
    if (const Status s = checkOdsPackage(archive, limits); s != Status::Ok) return s;
    EntryStream stream;
    if (const Status s = stream.open(archive, *archive.find(kContent), limits.maxPartBytes); s != Status::Ok)
        return s;
    // The reader pulls from stream by reference, so stream is declared before it and outlives it.
    XmlReader xml([&stream](char* buffer, std::size_t n, std::size_t& got) { return stream.read(buffer, n, got); },
                  limits.xmlWindow);
    // Spaces that counts ask for may cost what the part could hold written
    // out: no more than its inflated bytes may.
    scan.spaceBudget = limits.maxPartBytes;
    if (const Status s = scanOdsContent(xml, scan, visit); s != Status::Ok) return s;
    return drain(stream);
}

}  // namespace

Status checkOdsPackage(const ZipArchive& archive, const SheetLimits& limits) {
    try {
        if (const ZipEntry* entry = archive.find("mimetype")) {
            std::string type;
            // The entry need only hold a short type string, so one that declares more than 4096
            // bytes is refused as TooLarge before anything is inflated.
            if (const Status s = readEntry(archive, *entry, std::min<std::uint64_t>(limits.maxPartBytes, 4096), type);
                s != Status::Ok)
                return s;
            const std::string_view t = trimmedXml(type);
            if (t != "application/vnd.oasis.opendocument.spreadsheet" &&
                t != "application/vnd.oasis.opendocument.spreadsheet-template")
                return Status::Unsupported;
        }
        bool encrypted = false;
        if (const Status s = manifestEncrypted(archive, encrypted); s != Status::Ok) return s;
        if (encrypted) return Status::Encrypted;
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
    // Tested last, so that a wrong type or encryption is reported in preference to a missing part.
    return archive.find(kContent) ? Status::Ok : Status::MissingPart;
}

Status readOdsSheetNames(const ZipArchive& archive, std::vector<std::string>& names, const SheetLimits& limits) {
    names.clear();
    OdsScan scan;
    const Status s = scanContent(archive, limits, scan, [](const Cell&, std::uint32_t, std::uint32_t) {
        return Status::Ok;  // no table is asked for: never called
    });
    // names was cleared at the start and is filled only on success, so a failed read leaves it
    // empty, not partial.
    if (s == Status::Ok) names.swap(scan.names);
    return s;
}

namespace {

// The sheet `scan` asks for, into `sheet`.
Status readAsked(const ZipArchive& archive, OdsScan& scan, const SheetLimits& limits, DenseSheet& sheet,
                 std::vector<std::string>* names) {
    // Results are reset up front, so that a failed scan leaves nothing from an earlier read in
    // them.
    sheet = DenseSheet();
    if (names) names->clear();
    DenseBuilder builder({}, limits.maxCells);
    // With names wanted, the scanner goes on past the table it found to collect the later ones;
    // otherwise it stops there and drain() reads the rest unparsed.
    scan.allNames = names != nullptr;
    const Status s = scanContent(archive, limits, scan, [&builder](const Cell& cell, std::uint32_t rows,
                                                                   std::uint32_t cols) {
        // One call covers a whole repeated block: a cell repeated over 3 columns in a row repeated
        // twice arrives once, with rows 2 and cols 3.
        return builder.addBlock(cell, rows, cols);
    });
    if (s != Status::Ok) return s;
    // Handed over before the found test, so that a caller told NoSuchSheet can still list what
    // there is.
    if (names) names->swap(scan.names);
    if (!scan.found) return Status::NoSuchSheet;
    return builder.finish(sheet);
}

}  // namespace

Status readOdsSheet(const ZipArchive& archive, std::size_t index, const SheetLimits& limits, DenseSheet& sheet,
                    std::vector<std::string>* names) {
    OdsScan scan;
    scan.table = index;
    return readAsked(archive, scan, limits, sheet, names);
}

Status readOdsSheetNamed(const ZipArchive& archive, const std::string& name, const SheetLimits& limits,
                         DenseSheet& sheet, std::vector<std::string>* names) {
    OdsScan scan;
    // The scan holds only a pointer to the caller's string, which lasts for this call. Once set,
    // it takes precedence over the table index, and the first matching name wins.
    scan.tableName = &name;
    return readAsked(archive, scan, limits, sheet, names);
}

}  // namespace tarnsplit::sheet
