// The spreadsheet rule's parts: the XML reader, number formats, texts and
// the workbook's table of contents.
#include "rich_text.h"
#include "styles.h"
#include "sheet_status_print.h"
#include "table_of.h"
#include "workbook.h"
#include "xml_reader.h"
#include "zip_maker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnsplit::sheet;

namespace {

// Every token of `xml`, one a line, read through a window of `window`.
Status tokens(const std::string& xml, std::string& out, std::size_t window = 16, std::size_t maxToken = 1 << 20) {
    // Both limits are handed on, so a case can force refills inside a token or make one token too
    // long.
    XmlReader reader(fillFrom(xml), window, maxToken);
    // Tokens read before an error stay in `out`, so it means something just when the status is Ok.
    out.clear();
    for (;;) {
        XmlToken t;
        // The first error ends the run; apart from that, Eof is the way out of the loop.
        if (const Status s = reader.next(t); s != Status::Ok) return s;
        switch (t.kind) {
            case XmlToken::Eof: return Status::Ok;
            case XmlToken::Start:
                // Attributes are printed raw, with their leading blank. A self-closed element is
                // marked with a slash and has no End token after it, so code that counts depth
                // must look at `empty`.
                out += "<" + std::string(t.name) + (t.empty ? "/" : "") + "[" + std::string(t.attrs) + "]";
                break;
            case XmlToken::End: out += "</" + std::string(t.name); break;
            // CDATA gets its own mark because its text is already literal: decoding `&amp;` inside
            // it would change the content.
            case XmlToken::Text: out += (t.cdata ? "C:" : "T:") + std::string(t.text); break;
        }
        out += "\n";
    }
}

// `tokens` is in the format of tokens() and is compared for Ok cases alone.
struct XmlCase {
    std::string xml;
    Status status;
    std::string tokens;
};

TEST(SheetXml, TokensAcrossWindowEdges) {
    // The byte order mark, the XML declaration and comments give no token, and names lose their
    // prefix, so x:c is c. A `>` inside quotes doesn't end the tag. The UTF-16 sample needs its
    // length of 8 spelled out because it contains zero bytes.
    const XmlCase cases[] = {
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?><a x=\"1\"><!-- c > d --><b/>t</a>", Status::Ok,
         "<a[ x=\"1\"]\n<b/[]\nT:t\n</a\n"},
        {"<x:c r='A1' t=\"a>b\"><x:v>1</x:v></x:c >", Status::Ok,
         "<c[ r='A1' t=\"a>b\"]\n<v[]\nT:1\n</v\n</c\n"},
        {"<t><![CDATA[a<b>&amp;]]></t>", Status::Ok, "<t[]\nC:a<b>&amp;\n</t\n"},
        {"<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>", Status::Doctype, ""},
        {"<a><!ELEMENT a ANY></a>", Status::BadXml, ""},
        {"<a b=\"1\"", Status::BadXml, ""},
        {"<a><b</a>", Status::BadXml, ""},
        {"<a><!-- never closed", Status::BadXml, ""},
        {"<></>", Status::BadXml, ""},
        {std::string("\xFF\xFE<\0a\0>\0", 8), Status::BadXml, ""},
        {"<a>" + std::string(5000, 'x') + "</a>", Status::TooLarge, ""},
    };
    for (const XmlCase& c : cases) {
        std::string out;
        // The window of 16 bytes is shorter than many of these tags. The token cap of 1024 is what
        // the run of 5000 letters breaks.
        EXPECT_EQ(tokens(c.xml, out, 16, 1024), c.status) << c.xml;
        if (c.status == Status::Ok) {
            EXPECT_EQ(out, c.tokens) << c.xml;
        }
    }
}

TEST(SheetXml, AttributesAndEntities) {
    // `r:id` must be found as "id", and `sheetId` must not be taken for "Id": the whole local name
    // has to match, case included. Blanks around the equals sign are allowed.
    const std::string attrs = " xmlns:r=\"ns\" r:id=\"rId7\" name = 'A &amp; B' sheetId=\"3\"";
    std::string_view v;
    ASSERT_TRUE(attribute(attrs, "id", v));
    EXPECT_EQ(v, "rId7");
    ASSERT_TRUE(attribute(attrs, "name", v));
    // Values come back undecoded; turning `&amp;` into `&` is the separate job of appendDecoded(),
    // tested below.
    EXPECT_EQ(v, "A &amp; B");
    EXPECT_FALSE(attribute(attrs, "r", v));  // a namespace declaration is no attribute
    EXPECT_FALSE(attribute(attrs, "Id", v));

    // Characters beyond ASCII are expected as UTF-8. Refused are unknown names, a missing
    // semicolon, a digit that doesn't fit the base, and code points no text may hold: zero, a
    // surrogate, or one above 10FFFF.
    const struct {
        const char* raw;
        Status status;
        const char* decoded;
    } cases[] = {
        {"a &lt; b &gt; c &amp; &quot;d&quot; &apos;", Status::Ok, "a < b > c & \"d\" '"},
        {"&#65;&#x42;&#x20AC;&#x1F600;", Status::Ok, "AB\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"&e;", Status::BadXml, ""},
        {"&amp", Status::BadXml, ""},
        {"&#xD800;", Status::BadXml, ""},
        {"&#0;", Status::BadXml, ""},
        {"&#x110000;", Status::BadXml, ""},
        {"&#12a;", Status::BadXml, ""},
    };
    for (const auto& c : cases) {
        // Fresh for each case because decoding appends to what is there.
        std::string out;
        EXPECT_EQ(appendDecoded(c.raw, out), c.status) << c.raw;
        if (c.status == Status::Ok) {
            EXPECT_EQ(out, c.decoded) << c.raw;
        }
    }
}

TEST(SheetStyles, FormatCodes) {
    // Letters count as date parts only outside quotes, escapes and most brackets: `0 "days"` and
    // `[Red]` stay Plain despite their d, y and s. The exception is a bracket holding just h, m or
    // s letters, which marks elapsed time and makes a Duration.
    const struct {
        const char* code;
        NumberFormat kind;
    } cases[] = {
        {"General", NumberFormat::Plain},
        {"0.00", NumberFormat::Plain},
        {"#,##0;[Red]-#,##0", NumberFormat::Plain},
        {"0.00E+00", NumberFormat::Plain},
        {"0 \"days\"", NumberFormat::Plain},
        {"#\\ ?/?", NumberFormat::Plain},
        {"_(* #,##0_);_(* \\(#,##0\\)", NumberFormat::Plain},
        {"[$-409]0.0", NumberFormat::Plain},
        {"[>=100]0;0.0", NumberFormat::Plain},
        {"yyyy-mm-dd", NumberFormat::Date},
        {"d/m/yy h:mm", NumberFormat::Date},
        {"hh:mm:ss AM/PM", NumberFormat::Date},
        {"[$-F800]dddd\\,\\ mmmm\\ dd\\,\\ yyyy", NumberFormat::Date},
        {"\"Date: \"yyyy", NumberFormat::Date},
        {"[Red]mmm d", NumberFormat::Date},
        {"[h]:mm", NumberFormat::Duration},
        {"[mm]:ss", NumberFormat::Duration},
        {"[HH]:MM:SS", NumberFormat::Duration},
        {"[ss].000", NumberFormat::Duration},
    };
    for (const auto& c : cases) EXPECT_EQ(classifyFormatCode(c.code), c.kind) << c.code;
    // These ids have a meaning without any format code in the file, so they are looked up by
    // number.
    EXPECT_EQ(builtinFormat(0), NumberFormat::Plain);
    EXPECT_EQ(builtinFormat(14), NumberFormat::Date);
    EXPECT_EQ(builtinFormat(22), NumberFormat::Date);
    EXPECT_EQ(builtinFormat(46), NumberFormat::Duration);
    EXPECT_EQ(builtinFormat(49), NumberFormat::Plain);
}

TEST(SheetStyles, CellStylesTakeCustomFormatsFirst) {
    // The cellXfs entries in order: id 0 is Plain, 164 is `[h]:mm`, 165 has a quoted Q and is
    // Plain, 14 would be a date but the file redefines it as `0.0`, 21 falls back to the built-in
    // time format, and the last has no id. The entry in cellStyleXfs must not be counted, or each
    // index after it would be off by one.
    const std::string xml =
        "<styleSheet><numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"[h]:mm\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"&quot;Q&quot;0\"/><numFmt numFmtId=\"14\" formatCode=\"0.0\"/></numFmts>"
        "<cellStyleXfs><xf numFmtId=\"22\"/></cellStyleXfs>"
        "<cellXfs count=\"6\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"><alignment/></xf><xf numFmtId=\"165\"/>"
        "<xf numFmtId=\"14\"/><xf numFmtId=\"21\"/><xf/></cellXfs></styleSheet>";
    XmlReader reader(fillFrom(xml), 16);
    Styles styles;
    ASSERT_EQ(readStyles(reader, styles), Status::Ok);
    const std::vector<NumberFormat> expected = {NumberFormat::Plain, NumberFormat::Duration, NumberFormat::Plain,
                                                NumberFormat::Plain, NumberFormat::Date, NumberFormat::Plain};
    EXPECT_EQ(styles.cellFormats, expected);
    // A style index past the table reads as Plain instead of out of bounds.
    EXPECT_EQ(styles.of(99), NumberFormat::Plain);
}

TEST(SheetTexts, SharedStrings) {
    // Cells refer to strings by position, so `<si/>` and `<t/>` must each keep an empty entry.
    // Runs are joined and phonetic text is dropped. `_x005F_` stands for an underscore, which
    // leaves a literal `_x000D_`; a surrogate pair becomes one character and a lone half U+FFFD.
    // Raw line ends turn into a newline, while `&#13;` stays a carriage return.
    const std::string xml =
        "<sst><si><t>plain</t></si><si/><si><t/></si>"
        "<si><r><rPr><b/></rPr><t>rich </t></r><r><t xml:space=\"preserve\">runs</t></r></si>"
        "<si><t>\xE8\xAA\xB2</t><rPh sb=\"0\" eb=\"1\"><t>\xE3\x81\x8B</t></rPh><phoneticPr fontId=\"1\"/></si>"
        "<si><t>line_x000D_\nnext _x005F_x000D_ &lt;tag&gt;</t></si>"
        "<si><t>_xD83D__xDE00_ _xD800_ _x00e9_ _xZZZZ_</t></si>"
        "<si><t><![CDATA[<kept> &amp;]]></t></si><si><t>a\r\nb\rc&#13;<![CDATA[\r\n]]></t></si></sst>";
    XmlReader reader(fillFrom(xml), 16);
    std::vector<std::string> strings;
    ASSERT_EQ(readSharedStrings(reader, strings), Status::Ok);
    const std::vector<std::string> expected = {
        "plain", "", "", "rich runs", "\xE8\xAA\xB2", "line\r\nnext _x000D_ <tag>",
        "\xF0\x9F\x98\x80 \xEF\xBF\xBD \xC3\xA9 _xZZZZ_", "<kept> &amp;", "a\nb\nc\r\n"};
    EXPECT_EQ(strings, expected);

    // Receives the output of the two failing reads; what it holds afterwards is not checked.
    std::vector<std::string> none;
    XmlReader broken(fillFrom("<sst><si><t>cut"));
    EXPECT_EQ(readSharedStrings(broken, none), Status::BadXml);
    XmlReader entity(fillFrom("<sst><si><t>&bomb;</t></si></sst>"));
    EXPECT_EQ(readSharedStrings(entity, none), Status::BadXml);
}

// A package with the given workbook part, its relationships and extra
// entries.
std::string package(const std::string& workbookXml, const std::string& rels, std::vector<zip_maker::Entry> more = {},
                    const std::string& main = "xl/workbook.xml") {
    // `more` is a copy, so the entries added here don't reach the caller's list. The root
    // relationship is what leads the reader to `main`, wherever it lies.
    more.push_back({"_rels/.rels",
                    "<Relationships><Relationship Id=\"rId1\" Type=\"http://x/officeDocument\" Target=\"" + main +
                        "\"/></Relationships>"});
    more.push_back({main, workbookXml});
    const std::size_t slash = main.rfind('/');
    // A part's relationships live in a _rels folder beside it: book/main.xml gets
    // book/_rels/main.xml.rels. Without a slash, rfind gives npos, adding 1 wraps to 0, and the
    // path still comes out right.
    more.push_back({main.substr(0, slash + 1) + "_rels/" + main.substr(slash + 1) + ".rels", rels});
    return zip_maker::makeZip(more);
}

TEST(SheetWorkbook, SheetsPartsAndDateSystem) {
    // Covers one sheet of each sort: plain, hidden, a chart, and one whose rId9 has no
    // relationship. The names mix a character reference with raw UTF-8.
    const std::string wb =
        "<workbook xmlns:r=\"r\"><workbookPr date1904=\"true\"/><sheets>"
        "<sheet name=\"Donn&#xE9;es &amp; co\" sheetId=\"1\" r:id=\"rId2\"/>"
        "<sheet name=\"\xE6\x95\xB0\xE6\x8D\xAE\" sheetId=\"2\" r:id=\"rId3\" state=\"hidden\"/>"
        "<sheet name=\"Chart\" sheetId=\"3\" r:id=\"rId4\"/><sheet name=\"Lost\" sheetId=\"4\" r:id=\"rId9\"/></sheets>"
        "<definedNames><definedName name=\"Data\" localSheetId=\"1\">'\xE6\x95\xB0\xE6\x8D\xAE'!$A$1:$B$2</definedName>"
        "</definedNames></workbook>";
    // Targets are resolved from the workbook's folder, book/. A leading slash starts at the
    // package root, and ../sheets/./two.xml climbs out of book/ to sheets/two.xml. None of them
    // names the styles.
    const std::string rels =
        "<Relationships>"
        "<Relationship Id=\"rId2\" Type=\"http://x/worksheet\" Target=\"/book/sheets/one.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"http://x/worksheet\" Target=\"../sheets/./two.xml\"/>"
        "<Relationship Id=\"rId4\" Type=\"http://x/chartsheet\" Target=\"charts/c.xml\"/>"
        "<Relationship Id=\"rId5\" Type=\"http://x/sharedStrings\" Target=\"strings.xml\"/>"
        "<Relationship Id=\"rId6\" Type=\"http://x/hyperlink\" Target=\"http://example.com\" TargetMode=\"External\"/>"
        "</Relationships>";
    const std::string bytes = package(wb, rels, {{"book/styles.xml", "<styleSheet/>"}}, "book/main.xml");
    MemorySource source(bytes);
    ZipArchive zip;
    ASSERT_EQ(zip.open(source), Status::Ok);
    Workbook book;
    ASSERT_EQ(readWorkbook(zip, book), Status::Ok);
    EXPECT_TRUE(book.date1904);
    ASSERT_EQ(book.sheets.size(), 4u);
    // The literal is split because the e of "es" would otherwise be read as part of the \xA9
    // escape.
    EXPECT_EQ(book.sheets[0].name, "Donn\xC3\xA9" "es & co");
    EXPECT_EQ(book.sheets[0].part, "book/sheets/one.xml");
    EXPECT_EQ(book.sheets[1].part, "sheets/two.xml");
    EXPECT_TRUE(book.sheets[1].hidden);
    EXPECT_TRUE(book.sheets[2].chart);
    // A sheet with no relationship stays in the list with an empty part, so the positions of the
    // others hold.
    EXPECT_EQ(book.sheets[3].part, "");
    EXPECT_EQ(book.sharedStringsPart, "book/strings.xml");
    EXPECT_EQ(book.stylesPart, "book/styles.xml");  // found by its usual name
    ASSERT_EQ(book.names.size(), 1u);
    EXPECT_EQ(book.names[0].name, "Data");
    // The scope is a zero-based position in the sheet list, here the second sheet, not its
    // sheetId.
    EXPECT_EQ(book.names[0].localSheet, 1);
    EXPECT_EQ(book.names[0].formula, "'\xE6\x95\xB0\xE6\x8D\xAE'!$A$1:$B$2");
}

TEST(SheetWorkbook, MissingOrHostileParts) {
    // The packages open as zips, so each status comes from readWorkbook(). A content.xml with no
    // workbook is Unsupported, where a package with neither is MissingPart.
    const struct {
        const char* name;
        std::string bytes;
        Status status;
    } cases[] = {
        {"no workbook part", zip_maker::makeZip({{"docProps/app.xml", "<x/>"}}), Status::MissingPart},
        {"an open document", zip_maker::makeZip({{"content.xml", "<x/>"}}), Status::Unsupported},
        {"DOCTYPE in the workbook", package("<!DOCTYPE w [<!ENTITY a \"aaaa\">]><workbook/>", "<Relationships/>"),
         Status::Doctype},
        {"DOCTYPE in the relationships", package("<workbook/>", "<!DOCTYPE r SYSTEM \"http://example.com/r.dtd\"><r/>"),
         Status::Doctype},
        {"1900 system by default", package("<workbook><workbookPr date1904=\"0\"/></workbook>", "<Relationships/>"),
         Status::Ok},
        {"more sheets than any workbook has", package([] {
             std::string wb = "<workbook><sheets>";
             // `<=` makes it one sheet more than the limit, the smallest count that must be
             // refused.
             for (std::size_t i = 0; i <= kMaxSheets; ++i) wb += "<sheet/>";
             return wb + "</sheets></workbook>";
         }(), "<Relationships/>"),
         Status::TooLarge},
    };
    for (const auto& c : cases) {
        MemorySource source(c.bytes);
        ZipArchive zip;
        ASSERT_EQ(zip.open(source), Status::Ok) << c.name;
        Workbook book;
        EXPECT_EQ(readWorkbook(zip, book), c.status) << c.name;
        // Holds after refusals as well: a workbook that failed to read must not be left in the
        // 1904 system.
        EXPECT_FALSE(book.date1904) << c.name;
    }
}

TEST(SheetWorkbook, SerialDays) {
    // Below 60 the datenum is serial + 693961, from 61 on it is serial + 693960, so 59 and 60
    // share 694020 and no real day is lost. The 1904 system has no such gap: 42735 + 695422 gives
    // 738157, the same day as 44197 in the other system.
    const struct {
        double serial;
        bool date1904;
        double datenum;
    } cases[] = {
        {1, false, 693962},        // 1900-01-01
        {59, false, 694020},       // 1900-02-28
        {60, false, 694020},       // the phantom 1900-02-29
        {61, false, 694021},       // 1900-03-01
        {44197, false, 738157},    // 2021-01-01
        {44197.75, false, 738157.75},
        {0, true, 695422},         // 1904-01-01
        {42735, true, 738157},     // 2021-01-01
    };
    for (const auto& c : cases) EXPECT_EQ(serialToDatenum(c.serial, c.date1904), c.datenum) << c.serial;
}

}  // namespace
