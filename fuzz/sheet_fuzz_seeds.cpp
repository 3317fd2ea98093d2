// Writes the spreadsheet fuzzer's seed corpus into a folder: small
// workbooks, stored (so that mutations reach the XML) and deflated, and bare
// worksheet parts, each led by the byte that picks the fuzzer's path.
#include "zip_maker.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The dimension claims the whole grid while the cells reach only row 9. Some cells and one row
// carry no reference, so their place follows from the one before; row 9 steps back from B9 to A9
// and gives A9 twice. Style 1 is the built-in date format 14 and style 2 the elapsed time [h]:mm,
// by the order of the xf entries in the styles part below. The NOW() cell has a formula but no
// cached value.
const char kSheet[] =
    "<worksheet><dimension ref=\"A1:XFD1048576\"/><sheetData><row r=\"1\"><c r=\"A1\"><v>0.30000000000000004</v></c>"
    "<c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" s=\"1\"><v>44197.5</v></c><c t=\"b\"><v>1</v></c></row>"
    "<row><c t=\"e\"><v>#N/A</v></c><c t=\"inlineStr\"><is><r><t>in</t></r><r><t>line_x000D_</t></r></is></c>"
    "<c t=\"str\"><f>A1</f><v>&amp;</v></c><c s=\"2\"><v>1.5</v></c><c><f>NOW()</f></c></row>"
    "<row r=\"9\"><c r=\"B9\"><v>1</v></c><c r=\"A9\"><v>2</v></c><c r=\"A9\"><v>3</v></c></row></sheetData></worksheet>";

// Both sheets lead to the same part, rId1 by a target relative to xl/ and rId2 by an absolute one,
// so kSheet is read twice by different routes. Its shared string 1 is "b"; the "c" beside it is a
// phonetic run, not part of the text.
std::string workbook(bool deflate) {
    using zip_maker::Entry;
    return zip_maker::makeZip(
        {Entry("_rels/.rels",
               "<Relationships><Relationship Id=\"r\" Type=\"x/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>",
               deflate),
         Entry("xl/workbook.xml",
               "<workbook><workbookPr date1904=\"1\"/><sheets><sheet name=\"A &amp; B\" r:id=\"rId1\"/>"
               "<sheet name=\"C\" r:id=\"rId2\"/></sheets></workbook>",
               deflate),
         Entry("xl/_rels/workbook.xml.rels",
               "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
               "<Relationship Id=\"rId2\" Type=\"x/worksheet\" Target=\"/xl/worksheets/sheet1.xml\"/>"
               "<Relationship Id=\"rId3\" Type=\"x/styles\" Target=\"styles.xml\"/>"
               "<Relationship Id=\"rId4\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>",
               deflate),
         Entry("xl/styles.xml",
               "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"[h]:mm\"/></numFmts><cellXfs>"
               "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/></cellXfs></styleSheet>",
               deflate),
         Entry("xl/sharedStrings.xml",
               "<sst><si><t>a</t></si><si><r><t>b</t></r><rPh><t>c</t></rPh></si></sst>", deflate),
         Entry("xl/worksheets/sheet1.xml", kSheet, deflate)},
        !deflate);
}

// An .ods content part: typed cells, texts with element spaces, repeats
// over columns and rows, covered cells, row groups, the null date.
const char kContent[] =
    "<office:document-content><office:body><office:spreadsheet><table:calculation-settings>"
    "<table:null-date table:date-value=\"1904-01-01\"/></table:calculation-settings><table:table table:name=\"A &amp; B\">"
    "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell office:value-type=\"float\" "
    "office:value=\"0.30000000000000004\" table:number-columns-repeated=\"3\"/><table:table-cell "
    "office:value-type=\"string\"><text:p>a<text:s text:c=\"2\"/>b</text:p><text:p>c<text:tab/></text:p>"
    "</table:table-cell><table:covered-table-cell/><table:table-cell table:number-columns-repeated=\"16378\"/>"
    "</table:table-row><table:table-row-group><table:table-row><table:table-cell office:value-type=\"date\" "
    "office:date-value=\"1900-02-28T12:00:00.5\"/><table:table-cell office:value-type=\"time\" "
    "office:time-value=\"PT36H00M00.25S\"/><table:table-cell office:value-type=\"boolean\" "
    "office:boolean-value=\"true\"/><table:table-cell table:formula=\"of:=1/0\" office:value-type=\"float\" "
    "office:value=\"0\" calcext:value-type=\"error\"><text:p>#DIV/0!</text:p></table:table-cell><table:table-cell "
    "office:value-type=\"date\" office:value=\"2\"/></table:table-row></table:table-row-group>"
    "<table:table-row table:number-rows-repeated=\"1048573\"><table:table-cell table:number-columns-repeated=\"16384\"/>"
    "</table:table-row></table:table><table:table table:name=\"second\"/></office:spreadsheet></office:body>"
    "</office:document-content>";

// In kContent the first table's rows add up to the full grid height: 2 repeated, 1 in the row
// group and 1048573 empty ones make 1048576.
std::string document(bool deflate) {
    using zip_maker::Entry;
    // The mimetype entry comes first and stays stored even when the rest is deflated, as the
    // OpenDocument packaging rules ask.
    return zip_maker::makeZip(
        {Entry("mimetype", "application/vnd.oasis.opendocument.spreadsheet", false), Entry("content.xml", kContent, deflate),
         Entry("META-INF/manifest.xml", "<manifest:manifest><manifest:file-entry manifest:full-path=\"/\"/></manifest:manifest>",
               deflate)});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tarnsplit-sheet-fuzz-seeds FOLDER\n", stderr);
        return 2;
    }
    // The lead byte is decoded as in sheet_fuzz.cpp: 0x40 selects .ods and an odd byte a bare
    // part. For archives the read size is 1 + (byte >> 1) % 16, so 0x00 and 0x40 read 1 byte at a
    // time, 0x1E and 0x5E 16. For bare parts the window is 1 + (byte >> 1) % 32: 1 for 0x01 and
    // 0x41, 2 for 0x03, 4 for 0x07 and 0x47. The count-and-character constructor is needed for
    // 0x00, which as a string literal would add nothing.
    const std::vector<std::string> seeds = {
        std::string(1, '\x00') + workbook(false),
        std::string(1, '\x1E') + workbook(true),
        std::string(1, '\x01') + kSheet,
        std::string(1, '\x07') + "<worksheet><sheetData><row><c r=\"XFD1048576\"><v>1</v></c></row></sheetData></worksheet>",
        std::string(1, '\x03') + "<!DOCTYPE x [<!ENTITY e \"e\">]><worksheet/>",
        std::string(1, '\x40') + document(false),
        std::string(1, '\x5E') + document(true),
        std::string(1, '\x41') + kContent,
        std::string(1, '\x47') + kContent,
    };
    int k = 0;
    for (const std::string& seed : seeds) {
        const std::string path = std::string(argv[1]) + "/seed-" + std::to_string(k++);
        // Binary mode, so that no platform translates newline bytes inside the archives.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        // The folder must already exist, as fopen does not create it; seeds written before a
        // failure stay.
        if (!file) return 1;
        // Written by length, since the first seed begins with a zero byte, where fputs would stop.
        std::fwrite(seed.data(), 1, seed.size(), file);
        std::fclose(file);
    }
    return 0;
}
