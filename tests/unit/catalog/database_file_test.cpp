// The database file byte for byte: writing, reading back, release-1 and the
// extended variant's refusal.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catalog/catalog.h"
#include "catalog/database.h"
#include "catalog/db_format.h"
#include "catalog_fixture.h"
#include "console/screen.h"
#include "console_fixture.h"
#include "core/program.h"
#include "core/settings.h"
#include "platform/file.h"

namespace tv {
namespace {

// Spells out the database file by hand and compares it with what write_catalog produces, then
// loads current, older, damaged and foreign files and inspects the catalogue. The byte helpers
// state the record layout apart from the writer, so a change of format shows up as a mismatch
// here. save_to() writes the shared catalogue to a file and returns its bytes; load() fills the
// same catalogue from a file. A test that reads back its own data must therefore reset the
// catalogue and make the tables again in between, or it would be looking at the records it started
// with.
std::string le16(uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
std::string le32(uint32_t v) {
    // Low word first, and le16 puts the low byte first: 1024 becomes the bytes 00 04 00 00.
    return le16(static_cast<uint16_t>(v)) + le16(static_cast<uint16_t>(v >> 16));
}

// Exactly 11 characters are read from name11, so callers pad it with spaces. The record is 11 + 4
// + 4 + 2 + 2 + 2 + 1 = 26 bytes long.
std::string disk_bytes(const char* name11, uint32_t total, uint32_t free_bytes, uint16_t files,
                       uint16_t subdirs, uint16_t date, char boot) {
    return std::string(name11, 11) + le32(total) + le32(free_bytes) + le16(files) + le16(subdirs) +
           le16(date) + boot;
}

std::string file_block(const char* name, const char* ext, uint16_t date, uint16_t time,
                       uint32_t size, uint16_t disk, uint16_t parent) {
    // Fixed fields filled up with NULs: a name of up to eight characters and an extension of up to
    // three keep a closing NUL.
    std::string b(9, '\0'), e(4, '\0');
    std::memcpy(b.data(), name, std::strlen(name));
    std::memcpy(e.data(), ext, std::strlen(ext));
    return b + e + le16(date) + le16(time) + le32(size) + le16(disk) + le16(parent);
}

class DatabaseFileTest : public test::ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        test::make_tables(100, 20, 10);
    }
    std::string save_to(const std::string& name) {
        auto f = platform::open_file(name, platform::OpenMode::Write);
        // The order matters: a failed open is not written to, and the file is closed before its
        // bytes are read back.
        EXPECT_TRUE(f && write_catalog(*f) && f->close());
        return test::read_bytes(name);
    }
    // Loads a file without any question (as the command line does).
    void load(const std::string& name) { load_database(name, false); }
    test::TempDir dir;
};

TEST_F(DatabaseFileTest, OneDiskWithoutFilesIsWrittenExactly) {
    test::add_test_disk("WORK", dos_date(1993, 2, 7), 1457664, 1024, 'N');
    // The counts 1, 1 and 0 cover the disk, the Root entry that is there even without files, and
    // no files. The Root record is a disk number followed by its path as a line.
    std::string expected =
        "TALLYVOL\n5.26\n" + le16(1) + le16(1) + le16(0) +
        disk_bytes("WORK       ", 1457664, 1024, 0, 0, dos_date(1993, 2, 7), 'N') + le16(0) +
        "Root\n";
    EXPECT_EQ(save_to(dir.file("WORK.DIR")), expected);
}

TEST_F(DatabaseFileTest, CommentAndCategoryFields) {
    int d = test::add_test_disk("WORK");
    test::add_test_file(d, 0, "PLAIN", "TXT", 5);
    test::add_test_file(d, 0, "NOTED", "TXT", 6, dos_date(1993, 3, 3), dos_time(1, 2, 4), "X");
    test::add_test_file(d, 0, "BOTH", "", 7, dos_date(1993, 3, 3), dos_time(1, 2, 4), "a comment",
                        "cat");
    std::string bytes = save_to(dir.file("F.DIR"));
    // PLAIN was added without a date or time, so the fixture's defaults are expected here.
    std::string plain =
        file_block("PLAIN", "TXT", dos_date(1993, 3, 3), dos_time(14, 5, 30), 5, 0, 0);
    EXPECT_NE(bytes.find(plain + "  "), std::string::npos);
    // Comment and category each take one place after the record: 'C', the text and a newline if
    // there is one, else a single space. NOTED has just a comment, hence "CX\n" and one space.
    EXPECT_NE(
        bytes.find(file_block("NOTED", "TXT", dos_date(1993, 3, 3), dos_time(1, 2, 4), 6, 0, 0) +
                   "CX\n "),
        std::string::npos);
    EXPECT_TRUE(bytes.ends_with("Ca comment\nCcat\n"));
}

TEST_F(DatabaseFileTest, EveryFieldReadsBack) {
    int a = test::add_test_disk("ALPHA", dos_date(1992, 12, 31), 368640, 1536, 'Y');
    int b = test::add_test_disk("beta mixed", dos_date(1993, 1, 2), 730112, 0, '?');
    int sa = test::add_test_subdir(a, "\\DOS");
    int sb = test::add_test_subdir(b, "\\GAMES\\DOOM");
    test::add_test_file(a, 0, "", "ID", 0, dos_date(1993, 1, 1), dos_time(10, 0, 0),
                        "disk comment");
    int arc =
        test::add_test_file(a, sa, "PKZ", "ZIP", 123456, dos_date(1991, 5, 6), dos_time(7, 8, 10));
    // For an archive member the parent is the index of the archive's file record, here 1 for PKZ.
    // \DOS also has index 1 among the subdirectories, so is_member() has to tell which table is
    // meant.
    test::add_test_file(a, arc, "README", "TXT", 42, dos_date(1990, 1, 1), dos_time(0, 0, 0),
                        "member", nullptr, true);
    // Extreme values: the largest 32-bit size, and 58 seconds because DOS times count in steps of
    // two.
    test::add_test_file(b, sb, "DOOM", "EXE", 4294967295u, dos_date(2099, 12, 31),
                        dos_time(23, 59, 58), nullptr, "game");
    // Set on purpose, so that the false expected after loading is a real change.
    catalog().changed = true;
    std::string first = save_to(dir.file("ALL.DIR"));

    reset_catalog();
    test::make_tables(100, 20, 10);
    load(dir.file("ALL.DIR"));
    Catalog& c = catalog();
    ASSERT_EQ(c.disk_count, 2);
    // Root is shared by both disks, so two added paths make three entries.
    ASSERT_EQ(c.subdir_count, 3);
    ASSERT_EQ(c.file_count, 4);
    EXPECT_FALSE(c.changed);
    EXPECT_STREQ(c.disk_table[1].name, "beta mixed ");
    EXPECT_EQ(c.disk_table[0].total_bytes, 368640u);
    EXPECT_EQ(c.disk_table[0].bootable, 'Y');
    EXPECT_STREQ(c.subdir_paths[2], "\\GAMES\\DOOM");
    EXPECT_EQ(c.subdir_disks[2], 1);
    const FileRecord& m = c.file_table[2];
    EXPECT_TRUE(m.is_member());
    EXPECT_EQ(m.parent, 1);
    EXPECT_STREQ(m.comment, "member");
    EXPECT_EQ(c.file_table[3].size, 4294967295u);
    EXPECT_STREQ(c.file_table[3].category, "game");
    EXPECT_EQ(c.file_table[3].category[4], '\0');
    EXPECT_TRUE(is_id_entry(c.file_table[0]));
    // Saved again, the file is the same byte for byte.
    EXPECT_EQ(save_to(dir.file("AGAIN.DIR")), first);
}

// A damaged text with a NUL in it ends there: a text that starts with one is no
// text, and a long comment cut short by one is no longer long.
TEST_F(DatabaseFileTest, ANulEndsATextAsItEndsALine) {
    int d = test::add_test_disk("WORK");
    // Two characters over the limit, so it would count as too long if the NUL put in later did not
    // end it after "ab".
    const std::string long_comment = "ab" + std::string(settings().max_comment_length, 'x');
    test::add_test_file(d, 0, "ONE", "TXT", 1, dos_date(1993, 3, 3), dos_time(1, 2, 4), "abQcd",
                        "Qxyz");
    test::add_test_file(d, 0, "TWO", "TXT", 2, dos_date(1993, 3, 3), dos_time(1, 2, 4),
                        long_comment.c_str());
    std::string bytes = save_to(dir.file("NUL.DIR"));
    for (const std::string& text :
         {std::string("CabQcd\n"), std::string("CQxyz\n"), "C" + long_comment + "\n"}) {
        size_t at = bytes.find(text);
        ASSERT_NE(at, std::string::npos) << text;
        // Offset 0 is the 'C' mark. Offset 3 is just past "ab" in both comments, while offset 1
        // makes the category start with a NUL, which loads as no category at all.
        bytes[at + (text[1] == 'Q' ? 1 : 3)] = '\0';
    }
    test::write_bytes(dir.file("NUL.DIR"), bytes);

    reset_catalog();
    test::make_tables(100, 20, 10);
    load(dir.file("NUL.DIR"));
    Catalog& c = catalog();
    ASSERT_EQ(c.file_count, 2);
    EXPECT_STREQ(c.file_table[0].comment, "ab");
    EXPECT_EQ(c.file_table[0].category, nullptr);
    EXPECT_STREQ(c.file_table[1].comment, "ab");
    EXPECT_EQ(screen_count("Warning, long comment(s) were found and truncated"), 0);
}

TEST_F(DatabaseFileTest, ReleaseOneLoadsWithoutCategoriesAndSavesInTheCurrentForm) {
    // The older form has one text place after a file record, the comment; "Cold comment" is the
    // mark 'C' and "old comment". Saving adds the category place, which is the space at the end of
    // the new file.
    std::string r1 = "TALLYVOL\n1.00\n" + le16(1) + le16(1) + le16(1) +
                     disk_bytes("OLD        ", 362496, 100, 1, 0, dos_date(1990, 6, 1), 'N') +
                     le16(0) + "Root\n" + file_block("A", "B", dos_date(1990, 6, 1), 0, 9, 0, 0) +
                     "Cold comment\n";
    test::write_bytes(dir.file("R1.DIR"), r1);
    load(dir.file("R1.DIR"));
    ASSERT_EQ(catalog().file_count, 1);
    EXPECT_STREQ(catalog().file_table[0].comment, "old comment");
    EXPECT_EQ(catalog().file_table[0].category, nullptr);
    std::string now = save_to(dir.file("NOW.DIR"));
    EXPECT_EQ(now.substr(0, 14), "TALLYVOL\n5.26\n");
    EXPECT_TRUE(now.ends_with("Cold comment\n "));
}

TEST_F(DatabaseFileTest, ExtendedAndForeignFilesAreRefusedAndLeaveAUsableCatalogue) {
    struct Case {
        const char* bytes;
        const char* message;
    } cases[] = {
        {"TVEXTEND\n5.26\n", "This database requires TALLYVOL/Extended"},
        {"NOTADB\n", "is not a TALLYVOL database!"},
    };
    for (const Case& c : cases) {
        test::write_bytes(dir.file("X.DIR"), c.bytes);
        // A disk in memory brings up the merge question. Answering 'n' gives up KEEP even though
        // the new file is then refused, so no disks are left.
        test::add_test_disk("KEEP");
        term->push_keys({'n', ' '});  // no merge; the refusal's key wait
        load(dir.file("X.DIR"));
        bool shown = false;
        for (int y = 0; y < 25; ++y) shown |= row(y).find(c.message) != std::string::npos;
        EXPECT_TRUE(shown) << c.message;
        EXPECT_EQ(catalog().disk_count, 0);
        EXPECT_EQ(catalog().subdir_count, 1);  // the Root entry is there again
        EXPECT_STREQ(catalog().subdir_paths[0], "Root");
    }
}

}  // namespace
}  // namespace tv
