#include "workbook_update.h"

#include "cell_ref.h"
#include "entry_stream.h"
#include "part_edit.h"
#include "sheet_merge.h"
#include "text_escape.h"
#include "workbook.h"
#include "workbook_cells.h"
#include "workbook_parts.h"
#include "zip_writer.h"

#include <algorithm>
#include <map>
#include <new>

namespace tarnsplit::sheet {
namespace {

// The most a part read into memory may inflate to: a sheet's XML of a
// few gigabytes is the most any program writes.
constexpr std::uint64_t kPartCap = std::uint64_t{4} << 30;
constexpr std::uint64_t kMost32 = 0xFFFFFFFFu;
constexpr const char* kRelationshipTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kWorksheetType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr const char* kSharedStringsType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";

WriteStatus readFailure(Status s, Status* why) {
    if (why) *why = s;
    switch (s) {
        case Status::Encrypted: return WriteStatus::Encrypted;
        case Status::ReadError: return WriteStatus::ReadError;
        case Status::OutOfMemory: return WriteStatus::OutOfMemory;
        default: return WriteStatus::NotWorkbook;
    }
}

std::string folderOf(const std::string& part) {
    const std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

std::string relsOf(const std::string& part) {
    const std::string folder = folderOf(part);
    return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

// Whether text holds an element named `local` (written either way).
bool hasElement(std::string_view text, std::string_view local) {
    std::size_t pos = 0;
    PartTag tag;
    bool malformed = false;
    while (nextTag(text, pos, tag, malformed))
        if (tag.local == local && tag.kind != PartTag::End) return true;
    return false;
}

// `children` put at the end of the element named `local` (the first
// one, written either as a start and an end tag or as an empty tag). False
// when the part has no such element.
bool appendChildren(std::string& text, std::string_view local, std::string_view children) {
    std::size_t pos = 0;
    PartTag tag;
    bool malformed = false;
    while (nextTag(text, pos, tag, malformed)) {
        if (tag.local != local || tag.kind == PartTag::End) continue;
        if (tag.kind == PartTag::Empty) {
            const std::string open = "<" + std::string(tag.name) + std::string(tag.attrs) + ">";
            const std::string close = "</" + std::string(tag.name) + ">";
            text.replace(tag.begin, tag.end - tag.begin, open + std::string(children) + close);
            return true;
        }
        // Its end: the next end tag of the name at the same depth.
        int depth = 0;
        PartTag inner;
        while (nextTag(text, pos, inner, malformed)) {
            if (inner.local != local) continue;
            if (inner.kind == PartTag::Start) ++depth;
            else if (inner.kind == PartTag::End && depth-- == 0) {
                text.insert(inner.begin, children);
                return true;
            }
        }
        return false;
    }
    return false;
}

// The first start tag named `local`, its attribute `name` set to value (in
// place of the one there, or added).
void setAttribute(std::string& text, std::string_view local, std::string_view name, std::string_view value) {
    std::size_t pos = 0;
    PartTag tag;
    bool malformed = false;
    while (nextTag(text, pos, tag, malformed)) {
        if (tag.local != local || tag.kind == PartTag::End) continue;
        std::string t = "<" + std::string(tag.name) + withoutAttribute(tag.attrs, name) + " " + std::string(name) +
                        "=\"" + std::string(value) + "\"" + (tag.kind == PartTag::Empty ? "/>" : ">");
        text.replace(tag.begin, tag.end - tag.begin, t);
        return;
    }
}

// How many start tags named `local` text holds, and the largest value of
// their numeric attribute `name` (0 when none).
void countTags(std::string_view text, std::string_view local, std::string_view name, std::uint64_t& count,
               std::uint64_t& largest) {
    count = 0;
    largest = 0;
    std::size_t pos = 0;
    PartTag tag;
    bool malformed = false;
    while (nextTag(text, pos, tag, malformed)) {
        if (tag.local != local || tag.kind == PartTag::End) continue;
        ++count;
        std::string_view v;
        if (name.empty() || !rawAttribute(tag.attrs, name, v)) continue;
        std::uint64_t n = 0;
        for (const char c : v) n = (c >= '0' && c <= '9' && n < (std::uint64_t{1} << 40)) ? n * 10 + (c - '0') : n;
        largest = std::max(largest, n);
    }
}

// The cellXfs' count: xf tags inside cellXfs alone (cellStyleXfs holds
// xf too).
std::uint64_t cellFormats(std::string_view styles) {
    std::size_t pos = 0;
    PartTag tag;
    bool malformed = false, in = false;
    std::uint64_t count = 0;
    while (nextTag(styles, pos, tag, malformed)) {
        if (tag.local == "cellXfs") {
            if (tag.kind == PartTag::Start) in = true;
            else if (tag.kind == PartTag::End) in = false;
        } else if (in && tag.local == "xf" && tag.kind != PartTag::End) {
            ++count;
        }
    }
    return count;
}

// The date formats added to styles (its number formats and cell formats):
// the cells' styles set to the new cell formats' indices.
bool addDateStyles(std::string& styles, SheetCells& cells) {
    std::uint64_t formats = 0, largestFormat = 0;
    countTags(styles, "numFmt", "numFmtId", formats, largestFormat);
    const std::uint64_t first = std::max<std::uint64_t>(164, largestFormat + 1);
    const std::string numFmts = "<numFmt numFmtId=\"" + std::to_string(first) +
                                "\" formatCode=\"yyyy-mm-dd hh:mm:ss\"/><numFmt numFmtId=\"" +
                                std::to_string(first + 1) + "\" formatCode=\"yyyy-mm-dd\"/>";
    const std::uint64_t xfs = cellFormats(styles);
    if (xfs == 0 || xfs + 2 > kMost32) return false;
    const std::string newXfs = "<xf numFmtId=\"" + std::to_string(first) +
                               "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
                               "<xf numFmtId=\"" + std::to_string(first + 1) +
                               "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
    if (!appendChildren(styles, "cellXfs", newXfs)) return false;
    setAttribute(styles, "cellXfs", "count", std::to_string(xfs + 2));
    if (formats > 0 || hasElement(styles, "numFmts")) {
        if (!appendChildren(styles, "numFmts", numFmts)) return false;
        setAttribute(styles, "numFmts", "count", std::to_string(formats + 2));
    } else {
        // numFmts is the style sheet's first child.
        std::size_t pos = 0;
        PartTag tag;
        bool malformed = false;
        bool put = false;
        while (nextTag(styles, pos, tag, malformed)) {
            if (tag.local != "styleSheet" || tag.kind != PartTag::Start) continue;
            const std::string prefix(tag.prefix());
            styles.insert(tag.end, "<" + prefix + "numFmts count=\"2\">" + numFmts + "</" + prefix + "numFmts>");
            put = true;
            break;
        }
        if (!put) return false;
    }
    cells.dateTimeStyle = static_cast<std::uint32_t>(xfs);
    cells.dayStyle = static_cast<std::uint32_t>(xfs + 1);
    return true;
}

// A name no entry of the archive holds: stem + n + ".xml", n from 1.
std::string freePart(const ZipArchive& zip, const std::string& stem) {
    for (std::uint64_t n = 1;; ++n) {
        std::string name = stem + std::to_string(n) + ".xml";
        if (!zip.find(name)) return name;
    }
}

// A relationship id the rels part does not hold.
std::string freeId(std::string_view rels) {
    for (std::uint64_t n = 1;; ++n) {
        const std::string id = "rId" + std::to_string(n);
        if (rels.find("\"" + id + "\"") == std::string_view::npos && rels.find("'" + id + "'") == std::string_view::npos)
            return id;
    }
}

// Target as relative to the folder `from` (both within the package).
std::string relativeTo(const std::string& from, const std::string& part) {
    if (part.compare(0, from.size(), from) == 0) return part.substr(from.size());
    return "/" + part;
}

// A new part's relationship from the workbook (type: its last step, as
// "worksheet") and its content type's override; false when rels or types
// has no root to hold them.
bool listPart(std::string& rels, std::string& types, const std::string& id, const char* type,
              const std::string& target, const std::string& part, const char* contentType) {
    return appendChildren(rels, "Relationships",
                          "<Relationship Id=\"" + id + "\" Type=\"" + kRelationshipTypes + "/" + type +
                              "\" Target=\"" + target + "\"/>") &&
           appendChildren(types, "Types",
                          "<Override PartName=\"/" + part + "\" ContentType=\"" + contentType + "\"/>");
}

Status readPartText(const ZipArchive& zip, const std::string& name, std::string& text, bool& present) {
    const ZipEntry* entry = zip.find(name);
    present = entry != nullptr;
    if (!entry) return Status::Ok;
    return readEntry(zip, *entry, kPartCap, text);
}

struct Edits {
    std::map<std::string, std::string> parts;  // by entry name as the archive holds it: the new text
    std::vector<std::pair<std::string, std::string>> added;  // new parts, at the archive's end
};

}  // namespace

WriteStatus updateWorkbook(table::Source& existing, const write::Matrix& matrix, const WorkbookOptions& options,
                           const UpdateOptions& update, write::Output& output, parallel::Interrupt* interrupt,
                           WritePlace* where, Status* why) {
    WritePlace ignored;
    if (!where) where = &ignored;
    Status ignoredWhy = Status::Ok;
    if (!why) why = &ignoredWhy;
    std::uint32_t top = 0, left = 0;
    if (!parseCellRef(options.topLeft, top, left)) return WriteStatus::BadTopLeft;
    if (update.sheetGiven && sheetNameProblem(options.sheetName)) return WriteStatus::BadSheetName;
    try {
        ZipArchive zip;
        if (const Status s = zip.open(existing); s != Status::Ok) return readFailure(s, why);
        for (const ZipEntry& e : zip.entries())
            if (e.encrypted()) return readFailure(Status::Encrypted, why);
        Workbook book;
        if (const Status s = readWorkbook(zip, book); s != Status::Ok) return readFailure(s, why);
        // A binary workbook's main part: not one this writer writes into.
        if (zip.find("xl/workbook.bin")) return readFailure(Status::Unsupported, why);

        // The sheet written: the one named (ASCII case ignored, as the
        // spreadsheet programs match names), else the first; a new one at
        // the end when none has the name.
        const SheetEntry* target = nullptr;
        for (const SheetEntry& s : book.sheets) {
            if (update.sheetGiven ? sameIgnoringCase(s.name, options.sheetName) : true) {
                target = &s;
                break;
            }
        }
        if (target && target->chart) return WriteStatus::NotWorksheet;
        if (target && target->part.empty()) return readFailure(Status::MissingPart, why);
        const std::string newName = update.sheetGiven ? options.sheetName : "Sheet1";
        if (!target && sheetNameProblem(newName)) return WriteStatus::BadSheetName;

        Edits edits;
        std::string sheet;
        if (target) {
            bool present = false;
            if (const Status s = readPartText(zip, target->part, sheet, present); s != Status::Ok)
                return readFailure(s, why);
            if (!present) return readFailure(Status::MissingPart, why);
        } else {
            sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                    "<dimension ref=\"A1\"/><sheetData/></worksheet>";
        }

        // Where the block goes: appended rows below the sheet's data, the
        // header's names only into a sheet holding none.
        bool header = !options.header.empty();
        if (update.mode == UpdateMode::Append) {
            std::uint64_t used = 0;
            if (const Status s = usedRows(sheet, used); s != Status::Ok) return readFailure(s, why);
            if (used > 0) header = false;
            if (used >= kMaxRows) return WriteStatus::TooManyRows;
            top = static_cast<std::uint32_t>(used);
        }

        // The shared strings there: new texts take the indices after them.
        std::string strings;
        bool haveStrings = false;
        if (!book.sharedStringsPart.empty()) {
            if (const Status s = readPartText(zip, book.sharedStringsPart, strings, haveStrings); s != Status::Ok)
                return readFailure(s, why);
        }
        std::uint64_t items = 0, unused = 0;
        if (haveStrings) countTags(strings, "si", "", items, unused);
        if (items >= kMost32) return WriteStatus::TooLarge;
        SharedTable table(static_cast<std::uint32_t>(items));
        SheetCells cells;
        cells.date1904 = book.date1904;
        if (const WriteStatus s = prepareCells(matrix, options, top, left, header, table, cells, *where);
            s != WriteStatus::Ok)
            return s;

        // Date styles, added to the workbook's own.
        const bool dates = std::any_of(cells.styles.begin(), cells.styles.end(),
                                       [](CellStyle s) { return s != CellStyle::Plain; });
        if (dates) {
            std::string styles;
            bool present = false;
            if (!book.stylesPart.empty())
                if (const Status s = readPartText(zip, book.stylesPart, styles, present); s != Status::Ok)
                    return readFailure(s, why);
            if (!present || !addDateStyles(styles, cells)) return readFailure(Status::MissingPart, why);
            edits.parts[zip.find(book.stylesPart)->name] = std::move(styles);
        }

        // The sheet's XML with the block merged in.
        std::string rows;
        if (!blockRowsXml(cells, rows)) return WriteStatus::BadInput;
        BlockArea area;
        area.top = top;
        area.left = left;
        area.rows = matrix.rows + (header ? 1 : 0);
        area.cols = matrix.cols;
        std::string merged;
        bool droppedFormula = false;
        if (const Status s =
                mergeSheet(sheet, rows, area, update.mode != UpdateMode::OverwriteSheet, merged, &droppedFormula);
            s != Status::Ok)
            return readFailure(s, why);
        sheet.clear();
        sheet.shrink_to_fit();

        // The package's lists, where a part is added.
        const std::string& main = book.workbookPart;
        const std::string mainFolder = folderOf(main);
        std::string types, rels;
        bool typesPresent = false, relsPresent = false;
        const bool addSheet = !target, addStrings = !table.strings().empty() && !haveStrings;
        if (addSheet || addStrings || droppedFormula) {
            if (const Status s = readPartText(zip, std::string(kContentTypesPart), types, typesPresent); s != Status::Ok)
                return readFailure(s, why);
            if (const Status s = readPartText(zip, relsOf(main), rels, relsPresent); s != Status::Ok)
                return readFailure(s, why);
            if (!typesPresent || !relsPresent) return readFailure(Status::MissingPart, why);
        }
        // A formula cell replaced: the calculation chain, which would name
        // a cell that holds none (a spreadsheet program then reports the
        // workbook damaged), is dropped; the program makes it anew.
        const ZipEntry* calcChain = nullptr;
        if (droppedFormula) {
            std::string chainPart;
            std::size_t pos = 0;
            PartTag tag;
            bool malformed = false;
            std::string_view type, target;
            while (nextTag(rels, pos, tag, malformed)) {
                if (tag.local == "Relationship" && tag.kind != PartTag::End && rawAttribute(tag.attrs, "Type", type) &&
                    type.size() >= 10 && type.substr(type.size() - 10) == "/calcChain" &&
                    rawAttribute(tag.attrs, "Target", target)) {
                    chainPart = resolveTarget(mainFolder, target);
                    calcChain = zip.find(chainPart);
                    rels.erase(tag.begin, tag.end - tag.begin);
                    break;
                }
            }
            if (calcChain) {
                pos = 0;
                std::string_view name;
                while (nextTag(types, pos, tag, malformed)) {
                    if (tag.local == "Override" && tag.kind == PartTag::Empty && rawAttribute(tag.attrs, "PartName", name) &&
                        sameIgnoringCase(name, "/" + calcChain->name)) {
                        types.erase(tag.begin, tag.end - tag.begin);
                        break;
                    }
                }
            }
        }
        std::string sheetPart = target ? zip.find(target->part)->name : freePart(zip, mainFolder + "worksheets/sheet");
        if (addSheet) {
            const std::string id = freeId(rels);
            if (!listPart(rels, types, id, "worksheet", relativeTo(mainFolder, sheetPart), sheetPart, kWorksheetType))
                return readFailure(Status::BadXml, why);
            std::string workbook;
            bool present = false;
            if (const Status s = readPartText(zip, main, workbook, present); s != Status::Ok) return readFailure(s, why);
            std::uint64_t count = 0, largestId = 0;
            countTags(workbook, "sheet", "sheetId", count, largestId);
            // The relationships' namespace as the workbook's root binds it,
            // else bound on the sheet itself.
            std::string prefix = "r:", declaration;
            PartTag root;
            std::size_t pos = 0;
            bool malformed = false;
            while (nextTag(workbook, pos, root, malformed) && root.kind == PartTag::End) {
            }
            if (!prefixOf(root.attrs, kRelationshipTypes, prefix) || prefix.empty()) {
                prefix = "r:";
                declaration = std::string(" xmlns:r=\"") + kRelationshipTypes + "\"";
            }
            std::string entry = "<" + std::string(root.prefix()) + "sheet name=\"";
            appendAttributeText(newName, entry);
            entry += "\" sheetId=\"" + std::to_string(largestId + 1) + "\" " + prefix + "id=\"" + id + "\"" +
                     declaration + "/>";
            if (!appendChildren(workbook, "sheets", entry)) return readFailure(Status::BadXml, why);
            edits.parts[zip.find(main)->name] = std::move(workbook);
            edits.added.emplace_back(sheetPart, std::move(merged));
        } else {
            edits.parts[sheetPart] = std::move(merged);
        }

        if (!table.strings().empty()) {
            std::string more;
            table.appendItems(0, table.strings().size(), more);
            const std::string total = std::to_string(items + table.strings().size());
            if (haveStrings) {
                if (!appendChildren(strings, "sst", more)) return readFailure(Status::BadXml, why);
                // count (the cells that refer to the table) is left out
                // rather than kept wrong; uniqueCount is the items'.
                std::size_t pos = 0;
                PartTag tag;
                bool malformed = false;
                while (nextTag(strings, pos, tag, malformed)) {
                    if (tag.local != "sst" || tag.kind != PartTag::Start) continue;
                    const std::string t = "<" + std::string(tag.name) +
                                          withoutAttribute(withoutAttribute(tag.attrs, "count"), "uniqueCount") +
                                          " uniqueCount=\"" + total + "\">";
                    strings.replace(tag.begin, tag.end - tag.begin, t);
                    break;
                }
                edits.parts[zip.find(book.sharedStringsPart)->name] = std::move(strings);
            } else {
                const std::string part = mainFolder + "sharedStrings.xml";
                if (zip.find(part)) return readFailure(Status::BadXml, why);
                std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                "uniqueCount=\"" + total + "\">" + more + "</sst>";
                const std::string id = freeId(rels);
                if (!listPart(rels, types, id, "sharedStrings", relativeTo(mainFolder, part), part, kSharedStringsType))
                    return readFailure(Status::BadXml, why);
                edits.added.emplace_back(part, std::move(x));
            }
        }
        if (addSheet || addStrings || calcChain) {
            edits.parts[zip.find(std::string(kContentTypesPart))->name] = std::move(types);
            edits.parts[zip.find(relsOf(main))->name] = std::move(rels);
        }

        // The archive: each entry in its place, changed or copied as it
        // stands; the new parts last.
        ZipWriter out(output, options.level);
        ZipWriter::Status s = ZipWriter::Status::Ok;
        for (const ZipEntry& e : zip.entries()) {
            if (interrupt && interrupt->requested()) return WriteStatus::Interrupted;
            if (&e == calcChain) continue;
            const auto changed = edits.parts.find(e.name);
            if (changed != edits.parts.end()) {
                s = out.begin(e.name, changed->second.size() > kMost32);
                if (s == ZipWriter::Status::Ok) s = out.write(changed->second);
                if (s == ZipWriter::Status::Ok) s = out.end();
            } else {
                std::uint64_t offset = 0;
                if (const Status r = zip.dataOffset(e, offset); r != Status::Ok) return readFailure(r, why);
                s = out.copy(e.name, e.method, e.flags, e.crc, e.compressedSize, e.size, existing, offset);
            }
            if (s != ZipWriter::Status::Ok) return writeStatusOf(s);
        }
        for (const auto& [name, text] : edits.added) {
            s = out.begin(name, text.size() > kMost32);
            if (s == ZipWriter::Status::Ok) s = out.write(text);
            if (s == ZipWriter::Status::Ok) s = out.end();
            if (s != ZipWriter::Status::Ok) return writeStatusOf(s);
        }
        return writeStatusOf(out.finish());
    } catch (const std::bad_alloc&) {
        return WriteStatus::OutOfMemory;
    }
}

}  // namespace tarnsplit::sheet
