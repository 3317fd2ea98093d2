// The spreadsheet rule's container: the zip walk and the entry stream, on
// archives made in memory with exactly one fault each.
#include "entry_stream.h"
#include "sheet_status_print.h"
#include "table_of.h"
#include "zip_archive.h"
#include "zip_maker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace tarnsplit::sheet;
using zip_maker::Entry;
using zip_maker::makeZip;

namespace {

// 22 bytes long: above the cap of 8 in the "declared size past the cap" case and below the 500
// that another case declares.
const std::string kText = "<a>hello, workbook</a>";

// The whole entry `name` of `bytes`, through a stream of tiny windows so that
// every refill edge is crossed; the status of the first step that fails.
Status readWhole(const std::string& bytes, const std::string& name, std::string& out, std::uint64_t cap = 1 << 20,
                 const ZipLimits& limits = ZipLimits()) {
    MemorySource source(bytes, 7);
    ZipArchive zip;
    // The steps run in the order a reader of a workbook needs them: directory, name, entry, bytes.
    // A fault in the directory therefore surfaces before the name is looked up, and an absent name
    // becomes MissingPart here, since find gives only a null pointer.
    if (const Status s = zip.open(source, limits); s != Status::Ok) return s;
    const ZipEntry* entry = zip.find(name);
    if (!entry) return Status::MissingPart;
    EntryStream stream;
    if (const Status s = stream.open(zip, *entry, cap, 5); s != Status::Ok) return s;
    // Cleared only once the entry is open, so an earlier failure leaves the caller's string as it
    // was, while a failure during the reads leaves the bytes gathered so far.
    out.clear();
    for (;;) {
        char buffer[3];
        std::size_t got = 0;
        if (const Status s = stream.read(buffer, sizeof buffer, got); s != Status::Ok) return s;
        // Ok with no bytes is the end of the entry. The status has to be looked at first, because
        // a failing read may also deliver nothing.
        if (got == 0) return Status::Ok;
        out.append(buffer, got);
    }
}

// The workbook comes first, so patchDirectory changes its header and not that of b.xml. The second
// entry is stored, not deflated, which gives both kinds in one archive.
std::string good() { return makeZip({{"xl/workbook.xml", kText}, {"b.xml", std::string(3000, 'x'), false}}); }

// Directory fields of the first central header, by offset from its start.
std::string patchDirectory(std::string zip, std::size_t field, std::string bytes) {
    // The first match is the header of the first entry. The replacement is as long as what it
    // overwrites, so no later offset moves. Values are little-endian: "\x00\x00\x00\x70" at field
    // 20 makes the compressed size 0x70000000.
    const std::size_t at = zip.find("PK\x01\x02");
    zip.replace(at + field, bytes.size(), bytes);
    return zip;
}

// Searches from the back because the end record closes the archive, apart from its comment. Field
// 10 is the total entry count, 12 the directory's size, 16 its offset and 20 the comment's length.
std::string patchEnd(std::string zip, std::size_t field, std::string bytes) {
    const std::size_t at = zip.rfind("PK\x05\x06");
    zip.replace(at + field, bytes.size(), bytes);
    return zip;
}

// A compound document's header and one directory sector whose second slot
// is named `slot`.
std::string compound(const std::u16string& slot) {
    // Three blocks of 512 bytes: the header, then the directory sector at 512. Its slots take 128
    // bytes each, so the second begins at 640.
    std::string doc(1536, '\0');
    const unsigned char magic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    doc.replace(0, 8, reinterpret_cast<const char*>(magic), 8);
    for (std::size_t i = 0; i < slot.size(); ++i) {
        // Names are UTF-16 with the low byte first: the 'W' of "Workbook" goes to 640 and a zero
        // to 641.
        doc[512 + 128 + 2 * i] = static_cast<char>(slot[i] & 0xFF);
        doc[512 + 128 + 2 * i + 1] = static_cast<char>(slot[i] >> 8);
    }
    return doc;
}

struct ContainerCase {
    const char* name;
    // A function, so that each archive is built when its test runs and not while the table is
    // initialised.
    std::function<std::string()> bytes;
    Status expected;
    // A row that sets limits must also spell out the cap before them, as the fields are filled by
    // position.
    std::uint64_t cap = 1 << 20;
    ZipLimits limits = ZipLimits();
};

// GoogleTest finds this by argument type and prints the name in place of the object's raw bytes.
void PrintTo(const ContainerCase& c, std::ostream* os) { *os << c.name; }

class Container : public testing::TestWithParam<ContainerCase> {};

TEST_P(Container, ReadsOrRefuses) {
    const ContainerCase& c = GetParam();
    std::string out;
    EXPECT_EQ(readWhole(c.bytes(), "xl/workbook.xml", out, c.cap, c.limits), c.expected) << c.name;
    // The text is compared only on success, since a refused entry may have delivered part of its
    // bytes.
    if (c.expected == Status::Ok) {
        EXPECT_EQ(out, kText);
    }
}

ZipLimits fewEntries() {
    ZipLimits l;
    // One fewer than the two entries of good().
    l.maxEntries = 1;
    return l;
}
ZipLimits shortNames() {
    ZipLimits l;
    // "xl/workbook.xml" has 15 characters and exceeds this; "b.xml" has 5 and would pass.
    l.maxNameLength = 8;
    return l;
}

const ContainerCase kContainerCases[] = {
    {"deflated", good, Status::Ok},
    {"stored", [] { return makeZip({{"xl/workbook.xml", kText, false}}); }, Status::Ok},
    {"zip64 end record", [] { return makeZip({{"b", "x"}, {"xl/workbook.xml", kText}}, true); }, Status::Ok},
    {"name case and leading slash", [] { return makeZip({{"/XL/Workbook.XML", kText}}); }, Status::Ok},
    {"backslash folders", [] { return makeZip({{"xl\\workbook.xml", kText}}); }, Status::Ok},
    {"end record behind a comment", [] { return patchEnd(good() + "note", 20, std::string("\x04\x00", 2)); }, Status::Ok},
    {"empty file", [] { return std::string(); }, Status::NotZip},
    {"plain text", [] { return std::string(5000, 'a'); }, Status::NotZip},
    {"cut in half", [] { const std::string z = good(); return z.substr(0, z.size() / 2); }, Status::Corrupt},
    {"cut before the end record", [] { const std::string z = good(); return z.substr(0, z.size() - 10); }, Status::Corrupt},
    {"directory beyond the file", [] { return patchEnd(good(), 16, std::string("\xF0\xFF\xFF\x7F", 4)); }, Status::Corrupt},
    {"directory size beyond the file", [] { return patchEnd(good(), 12, std::string("\xF0\xFF\xFF\x00", 4)); }, Status::Corrupt},
    {"entry count the directory cannot hold", [] { return patchEnd(good(), 10, std::string("\xFF\x0F", 2)); }, Status::Corrupt},
    {"local header offset beyond the file", [] { return patchDirectory(good(), 42, std::string("\x00\x00\x00\x70", 4)); }, Status::Corrupt},
    {"compressed size beyond the file", [] { return patchDirectory(good(), 20, std::string("\x00\x00\x00\x70", 4)); }, Status::Corrupt},
    {"name length past the directory", [] { return patchDirectory(good(), 28, std::string("\xFF\x7F", 2)); }, Status::Corrupt},
    {"local header signature broken", [] { std::string z = good(); z[0] = 'Q'; return z; }, Status::Corrupt},
    {"more entries than allowed", good, Status::TooManyEntries, 1 << 20, fewEntries()},
    {"name longer than allowed", good, Status::NameTooLong, 1 << 20, shortNames()},
    {"encrypted entry",
     [] {
         Entry e{"xl/workbook.xml", kText};
         // Bit 0 of the flags marks an encrypted entry.
         e.flags = 1;
         return makeZip({e});
     },
     Status::Encrypted},
    {"strong-encryption method",
     [] {
         Entry e{"xl/workbook.xml", kText};
         e.method = 99;
         return makeZip({e});
     },
     Status::Encrypted},
    {"another compression method",
     [] {
         Entry e{"xl/workbook.xml", kText};
         e.method = 12;
         return makeZip({e});
     },
     Status::Unsupported},
    {"encrypted package", [] { return compound(u"EncryptedPackage"); }, Status::Encrypted},
    {"binary workbook", [] { return compound(u"Workbook"); }, Status::Compound},
    {"declared size past the cap", good, Status::TooLarge, 8},
    {"inflates past the cap, its header claiming the cap (zip bomb)",
     [] {
         Entry e{"xl/workbook.xml", std::string(1 << 20, '\0')};
         // The claim equals the cap of 4096, so the header alone gives no reason to refuse. Only
         // counting the bytes as they inflate, towards 1048576, can give TooLarge.
         e.size = 4096;
         return makeZip({e});
     },
     Status::TooLarge, 4096},
    {"declared size short of the bytes (a bomb that lies)",
     [] {
         Entry e{"xl/workbook.xml", std::string(100000, 'a')};
         // The 100000 bytes stay under the default cap of 1048576, so the result must be
         // SizeMismatch and not TooLarge.
         e.size = 10;
         return makeZip({e});
     },
     Status::SizeMismatch},
    {"declared size past the bytes",
     [] {
         Entry e{"xl/workbook.xml", kText};
         e.size = 500;
         return makeZip({e});
     },
     Status::SizeMismatch},
    {"wrong CRC",
     [] {
         Entry e{"xl/workbook.xml", kText};
         e.crc = 12345;
         return makeZip({e});
     },
     Status::CrcMismatch},
    {"deflate stream corrupt",
     [] {
         // The data starts at 45: 30 bytes of fixed local header, then the 15 of the name.
         std::string z = makeZip({{"xl/workbook.xml", kText}});
         z[30 + 15] = '\xFF';  // the first byte of data: an invalid block type
         z[30 + 16] = '\xFF';
         return z;
     },
     Status::Corrupt},
    {"deflate stream cut short",
     [] {
         // The directory says fewer compressed bytes than the stream needs.
         std::string z = makeZip({{"xl/workbook.xml", std::string(5000, 'q') + kText}});
         // Leaves 4 compressed bytes, so the input runs out before the stream's end. Only the
         // directory is changed; the local header keeps its own fields.
         return patchDirectory(z, 20, std::string("\x04\x00\x00\x00", 4));
     },
     Status::Corrupt},
};

// Tests are named by index because the case names hold spaces and punctuation, which GoogleTest
// does not accept. Inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Sheet, Container, testing::ValuesIn(kContainerCases),
                         [](const testing::TestParamInfo<ContainerCase>& i) { return std::to_string(i.index); });

// Every entry found by name, its bytes whole, after another's.
TEST(SheetContainer, FindsEachEntry) {
    const std::string bytes = good();
    MemorySource source(bytes);
    ZipArchive zip;
    ASSERT_EQ(zip.open(source), Status::Ok);
    ASSERT_EQ(zip.entries().size(), 2u);
    EXPECT_EQ(zip.find("missing.xml"), nullptr);
    std::string b;
    // Reads the stored entry in one call, without the small windows of readWhole, and past the
    // workbook's data that precedes it.
    ASSERT_EQ(readEntry(zip, *zip.find("b.xml"), 1 << 20, b), Status::Ok);
    EXPECT_EQ(b, std::string(3000, 'x'));
}

}  // namespace
