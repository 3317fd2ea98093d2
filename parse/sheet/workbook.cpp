/*
 * Finds a workbook's parts by following relationships: the package's lead to the main part, and
 * the main part's to the sheets, shared strings and styles. readWorkbook must go in that order,
 * because the sheets in the main part's XML carry only relationship ids, which are looked up in
 * the list read before. Parts are read whole into memory before parsing. A failure returns at once
 * and may leave the workbook partly filled.
 */
#include "workbook.h"

#include "entry_stream.h"
#include "xml_reader.h"

#include <new>

namespace tarnsplit::sheet {
namespace {

struct Relationship {
    std::string id, type, target;
};

// Relationship types are compared by their tail because the strict and transitional forms of the
// format use different URI prefixes before the same last word.
bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The slash is kept so that a name can be joined on directly: "xl/workbook.xml" gives "xl/", and a
// part at the root gives an empty string.
std::string folderOf(std::string_view part) {
    const std::size_t slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// An absent part is not an error here: the status is Ok with present false, and the caller decides
// whether it can do without.
Status readPart(const ZipArchive& archive, std::string_view name, std::string& text, bool& present) {
    const ZipEntry* entry = archive.find(name);
    present = entry != nullptr;
    if (!entry) return Status::Ok;
    return readEntry(archive, *entry, kSmallPartCap, text);
}

// The relationships of `part` (from its "_rels/NAME.rels"), targets
// resolved; none when it has no such part.
Status readRelationships(const ZipArchive& archive, std::string_view part, std::vector<Relationship>& out) {
    // "xl/workbook.xml" leads to "xl/_rels/workbook.xml.rels"; an empty part leads to
    // "_rels/.rels", the package's own list.
    const std::string folder = folderOf(part);
    const std::string relsName = folder + "_rels/" + std::string(part.substr(folder.size())) + ".rels";
    std::string text;
    bool present = false;
    if (const Status s = readPart(archive, relsName, text, present); s != Status::Ok || !present) return s;
    XmlReader xml(fillFrom(text));
    for (;;) {
        XmlToken t;
        if (const Status s = xml.next(t); s != Status::Ok) return s;
        if (t.kind == XmlToken::Eof) return Status::Ok;
        if (t.kind != XmlToken::Start || t.name != "Relationship") continue;
        // The cap counts relationships kept in out; those skipped below do not add to it.
        if (out.size() >= kMaxSheets * 4) return Status::TooLarge;
        std::string_view id, type, target, mode;
        if (!attribute(t.attrs, "Id", id) || !attribute(t.attrs, "Target", target)) continue;
        attribute(t.attrs, "Type", type);
        // An external target names something outside the package, so it must not be resolved as an
        // archive entry.
        if (attribute(t.attrs, "TargetMode", mode) && mode == "External") continue;
        Relationship r;
        if (const Status s = appendDecoded(id, r.id); s != Status::Ok) return s;
        if (const Status s = appendDecoded(type, r.type); s != Status::Ok) return s;
        std::string raw;
        if (const Status s = appendDecoded(target, raw); s != Status::Ok) return s;
        r.target = resolveTarget(folder, raw);
        out.push_back(std::move(r));
    }
}

bool isTrue(std::string_view v) { return v == "1" || v == "true"; }

}  // namespace

// "xl/" with "../media/a.xml" gives "media/a.xml". A ".." with nothing left to remove is dropped,
// so the result cannot climb above the root, and empty steps from doubled slashes vanish.
std::string resolveTarget(std::string_view folder, std::string_view target) {
    std::string path = !target.empty() && target[0] == '/' ? std::string(target.substr(1))
                                                           : std::string(folder) + std::string(target);
    std::vector<std::string> steps;
    std::size_t i = 0;
    // The last step sets slash to the path's size and so i to one past it, which ends the loop; an
    // empty path takes one round and adds nothing.
    while (i <= path.size()) {
        std::size_t slash = path.find('/', i);
        if (slash == std::string::npos) slash = path.size();
        const std::string step = path.substr(i, slash - i);
        if (step == "..") {
            if (!steps.empty()) steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        i = slash + 1;
    }
    std::string out;
    for (const std::string& s : steps) out += (out.empty() ? "" : "/") + s;
    return out;
}

Status readWorkbook(const ZipArchive& archive, Workbook& workbook) {
    workbook = Workbook();
    try {
        // This name stands when the package relationships are absent or list no main part.
        std::string main = "xl/workbook.xml";
        std::vector<Relationship> root;
        if (const Status s = readRelationships(archive, "", root); s != Status::Ok) return s;
        for (const Relationship& r : root)
            if (endsWith(r.type, "/officeDocument")) main = r.target;
        std::string text;
        bool present = false;
        if (const Status s = readPart(archive, main, text, present); s != Status::Ok) return s;
        // content.xml is the main content of an OpenDocument file, so such an archive is reported
        // as a format not supported rather than as a workbook lacking its part.
        if (!present) return archive.find("content.xml") ? Status::Unsupported : Status::MissingPart;
        workbook.workbookPart = main;
        std::vector<Relationship> rels;
        if (const Status s = readRelationships(archive, main, rels); s != Status::Ok) return s;
        for (const Relationship& r : rels) {
            if (endsWith(r.type, "/sharedStrings")) workbook.sharedStringsPart = r.target;
            else if (endsWith(r.type, "/styles")) workbook.stylesPart = r.target;
        }
        // Writers that leave the relationships out still use these names.
        const std::string folder = folderOf(main);
        if (workbook.sharedStringsPart.empty() && archive.find(folder + "sharedStrings.xml"))
            workbook.sharedStringsPart = folder + "sharedStrings.xml";
        if (workbook.stylesPart.empty() && archive.find(folder + "styles.xml"))
            workbook.stylesPart = folder + "styles.xml";

        XmlReader xml(fillFrom(text));
        // Points into workbook.names, whose growth can move the elements, so it is taken afresh
        // after each emplace_back and must not be kept across one.
        DefinedName* inName = nullptr;
        for (;;) {
            XmlToken t;
            if (const Status s = xml.next(t); s != Status::Ok) return s;
            if (t.kind == XmlToken::Eof) break;
            std::string_view v;
            if (t.kind == XmlToken::Start && t.name == "workbookPr") {
                if (attribute(t.attrs, "date1904", v)) workbook.date1904 = isTrue(v);
            } else if (t.kind == XmlToken::Start && t.name == "sheet") {
                if (workbook.sheets.size() >= kMaxSheets) return Status::TooLarge;
                SheetEntry sheet;
                if (attribute(t.attrs, "name", v))
                    if (const Status s = appendDecoded(v, sheet.name); s != Status::Ok) return s;
                // Any state but "visible" counts as hidden, "veryHidden" included.
                if (attribute(t.attrs, "state", v)) sheet.hidden = v != "visible";
                if (attribute(t.attrs, "id", v)) {
                    std::string id;
                    if (const Status s = appendDecoded(v, id); s != Status::Ok) return s;
                    // With no match the part stays empty, but the sheet is still listed, so that
                    // positions keep agreeing with the localSheetId of names. If an id occurs
                    // twice, the last relationship wins.
                    for (const Relationship& r : rels) {
                        if (r.id != id) continue;
                        sheet.part = r.target;
                        sheet.chart = endsWith(r.type, "/chartsheet");
                    }
                }
                workbook.sheets.push_back(std::move(sheet));
            } else if (t.kind == XmlToken::Start && t.name == "definedName" && !t.empty) {
                if (workbook.names.size() >= kMaxNames) return Status::TooLarge;
                workbook.names.emplace_back();
                inName = &workbook.names.back();
                if (attribute(t.attrs, "name", v))
                    if (const Status s = appendDecoded(v, inName->name); s != Status::Ok) return s;
                if (attribute(t.attrs, "localSheetId", v)) {
                    long id = 0;
                    // A non-digit or an overlong number ends at 100000 or more, past the position
                    // of any sheet kMaxSheets allows, so the name is tied to no listed sheet
                    // instead of a wrong one. "12" gives 12; "1x2" goes 1, 100000, 100000. The
                    // value never passes 999999, so a 32-bit long holds it.
                    for (const char c : v) id = (c >= '0' && c <= '9' && id < 100000) ? id * 10 + (c - '0') : 100000;
                    inName->localSheet = id;
                }
            } else if (t.kind == XmlToken::Text && inName) {
                // Appended, so a formula that arrives as several text tokens is joined in order.
                if (const Status s = appendDecoded(t.text, inName->formula); s != Status::Ok) return s;
            } else if (t.kind == XmlToken::End && t.name == "definedName") {
                inName = nullptr;
            }
        }
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
    return Status::Ok;
}

}  // namespace tarnsplit::sheet
