/*
 * Builds the XML of the small workbook parts as strings, each begun with the same declaration. The
 * parts refer to one another by literal ids and paths: the root relationships lead to the
 * workbook, its sheet entry names rId1, and workbookRelsXml resolves that id to the sheet's part.
 * A path changed here has to be changed in the part names of workbook_parts.h too. contentTypesXml
 * and workbookRelsXml need the same sharedStrings value within one package.
 */
#include "workbook_parts.h"

#include "text_escape.h"

namespace tarnsplit::sheet {
namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves both as the namespace bound to r in workbookXml and as the stem of the relationship
// types, so it ends without a slash and each type adds its own.
constexpr const char* kRelationshipTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

}  // namespace

std::string contentTypesXml(bool sharedStrings, bool macroEnabled) {
    std::string x = kDeclaration;
    x += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"";
    x += macroEnabled ? "application/vnd.ms-excel.sheet.macroEnabled.main+xml"
                      : "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
    x += "\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    // Without this override the part would fall back to the xml extension's default,
    // application/xml, and not be known as shared strings.
    if (sharedStrings)
        x += "<Override PartName=\"/xl/sharedStrings.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    x += "</Types>";
    return x;
}

std::string rootRelsXml() {
    std::string x = kDeclaration;
    x += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"";
    x += kRelationshipTypes;
    x += "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    return x;
}

std::string workbookXml(std::string_view sheetName) {
    std::string x = kDeclaration;
    x += "<workbook xmlns=\"";
    x += kMain;
    x += "\" xmlns:r=\"";
    x += kRelationshipTypes;
    x += "\"><workbookPr/><bookViews><workbookView/></bookViews><sheets><sheet name=\"";
    // The sheet's name is the only text from a caller in these parts; unescaped, a quote in it
    // would end the attribute early.
    appendAttributeText(sheetName, x);
    x += "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    return x;
}

std::string workbookRelsXml(bool sharedStrings) {
    std::string x = kDeclaration;
    // A std::string, since a literal and a char pointer cannot be joined with +.
    const std::string types = kRelationshipTypes;
    // Targets are relative to the workbook's folder, so worksheets/sheet1.xml means
    // xl/worksheets/sheet1.xml, while the target in rootRelsXml starts from the package's root.
    x += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + types + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + types + "/styles\" Target=\"styles.xml\"/>";
    if (sharedStrings)
        x += "<Relationship Id=\"rId3\" Type=\"" + types + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    x += "</Relationships>";
    return x;
}

std::string stylesXml() {
    // The least a spreadsheet program takes without complaint: one font,
    // the two fills every workbook has, one border, the Normal style; the
    // cell formats in CellStyle's order. Custom date formats (ids from 164)
    // rather than built-in ids, whose look follows the reader's locale.
    std::string x = kDeclaration;
    // A cell's style is the zero-based position in cellXfs: 1 is the second xf, whose format 164
    // shows date and time, and 2 the third, with 165 for the day alone. Each count attribute has
    // to equal the number of children it precedes, so a format added here changes both.
    x += "<styleSheet xmlns=\"";
    x += kMain;
    x += "\">"
         "<numFmts count=\"2\">"
         "<numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd hh:mm:ss\"/>"
         "<numFmt numFmtId=\"165\" formatCode=\"yyyy-mm-dd\"/>"
         "</numFmts>"
         "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
         "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
         "<cellXfs count=\"3\">"
         "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
         "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
         "</cellXfs>"
         "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
         "</styleSheet>";
    return x;
}

}  // namespace tarnsplit::sheet
