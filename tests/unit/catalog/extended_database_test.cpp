// The extended variant of the database file in TALLYVOL: its bytes, the Extended
// edition reading it (alone and merged), the standard edition refusing it with a
// line naming the option, and the save choosing the variant by size, with its
// question.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/catalog.h"
#include "catalog/database.h"
#include "catalog/db_format.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "core/program.h"
#include "platform/file.h"

namespace tv {
namespace {

// Puts together a small catalogue, saves it and compares the file with strings made from
// little-endian helpers, so the format is checked independently of the reader. The same bytes then
// go back through load_database and the tables are compared field by field. The edition flag, the
// terminal and the catalogue are shared state, so a test sets up those it depends on before it
// loads or saves. The save tests fill a table to either side of the 16383-file limit and answer
// the question with keys queued beforehand.
std::string le16(uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
// The low half goes first, so 0x80000000 becomes the bytes 00 00 00 80, with the top bit in the
// last byte.
std::string le32(uint32_t v) {
    return le16(static_cast<uint16_t>(v)) + le16(static_cast<uint16_t>(v >> 16));
}

// The 21 bytes of a file record from the name to the size.
std::string file_head(const char* name, const char* ext, uint32_t size) {
    // Both fields are zero-filled, which supplies the padding and the terminator. The name must
    // fit nine bytes and the extension four, since the copies below have no bound of their own.
    std::string b(9, '\0'), e(4, '\0');
    std::memcpy(b.data(), name, std::strlen(name));
    std::memcpy(e.data(), ext, std::strlen(ext));
    return b + e + le16(dos_date(1993, 3, 3)) + le16(dos_time(14, 5, 30)) + le32(size);
}

class ExtendedFileTest : public test::ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        test::make_tables(100, 20, 10);
    }
    // WORK with \DOS, a file there, an archive in the root with one member.
    static void small_catalogue() {
        int d = test::add_test_disk("WORK", dos_date(1993, 2, 7), 1457664, 1024, 'Y');
        int dos = test::add_test_subdir(d, "\\DOS");
        test::add_test_file(d, dos, "EDIT", "COM", 413, dos_date(1993, 3, 3), dos_time(14, 5, 30),
                            "the editor");
        // The index of the archive's record is kept because a member's parent is a file index,
        // while a plain file's parent is a subdirectory index. Here PKG is record 1, so READ gets
        // parent 1, the same number EDIT has for \DOS.
        int arc = test::add_test_file(d, 0, "PKG", "ZIP", 5000);
        test::add_test_file(d, arc, "READ", "ME", 12, dos_date(1993, 3, 3), dos_time(14, 5, 30),
                            nullptr, "docs", true);
        // The disk's own counts are set by hand to match the records above. The member counts as a
        // file, giving 3, and Root is left out of the subdirectories, giving 1, although the
        // header of the saved file counts 2.
        disk_at(0).files = 3;
        disk_at(0).subdirs = 1;
    }
    std::string save_to(const std::string& name, bool extended) {
        auto f = platform::open_file(name, platform::OpenMode::Write);
        // Closing is part of the check and must come before the read below, so that the bytes
        // compared are those of a finished file.
        EXPECT_TRUE(f && write_catalog(*f, extended) && f->close());
        return test::read_bytes(name);
    }
    // A message passes if it is in the terminal's output stream or still on the screen, so one
    // that was overwritten later can still be found in the stream.
    bool shown_anywhere(const std::string& text) const {
        return term->stream().find(text) != std::string::npos || screen_has(text);
    }
    test::TempDir dir;
};

TEST_F(ExtendedFileTest, TheExtendedVariantIsWrittenExactlyAndReadsBackByteForByte) {
    small_catalogue();
    // The counts are 32-bit here: 1 disk, 2 subdirectories, 3 files. After each file's disk and
    // parent come the description and the category, where a space stands for none and a C is
    // followed by the text and a line feed. READ has bit 31 set in its disk number as the member
    // flag, and parent 1, the record of PKG.
    const std::string expected =
        "TVEXTEND\n5.26\n" + le32(1) + le32(2) + le32(3) + "WORK       " + le32(1457664) +
        le32(1024) + le32(3) + le16(1) + le16(dos_date(1993, 2, 7)) + "Y" + le32(0) + "Root\n" +
        le32(0) + "\\DOS\n" + file_head("EDIT", "COM", 413) + le32(0) + le32(1) + "Cthe editor\n " +
        file_head("PKG", "ZIP", 5000) + le32(0) + le32(0) + "  " + file_head("READ", "ME", 12) +
        le32(0x80000000u) + le32(1) + " Cdocs\n";
    const std::string bytes = save_to(dir.file("EXT.DIR"), true);
    EXPECT_EQ(bytes, expected);

    // Without this flag the load would be refused, as the test of the standard edition shows. The
    // catalogue is then rebuilt empty, so that what is checked below can only have come from the
    // file.
    program().extended_edition = true;
    reset_catalog();
    test::make_tables(100, 20, 10);
    ASSERT_TRUE(load_database(dir.file("EXT.DIR"), false));
    const Catalog& c = catalog();
    ASSERT_EQ(c.file_count, 3u);
    EXPECT_TRUE(c.loaded_extended);
    EXPECT_EQ(c.disk_table[0].files, 3u);
    EXPECT_EQ(c.subdir_disks[1], 0u);
    EXPECT_STREQ(c.subdir_paths[1], "\\DOS");
    EXPECT_EQ(c.file_table[0].parent, 1u);
    EXPECT_TRUE(c.file_table[2].is_member());
    EXPECT_EQ(c.file_table[2].disk_number(), 0u);
    EXPECT_EQ(c.file_table[2].parent, 1u);
    EXPECT_STREQ(c.file_table[2].category, "docs");
    EXPECT_EQ(save_to(dir.file("AGAIN.DIR"), true), bytes);
    // The same catalogue in the standard variant is the standard file: the member
    // flag back in bit 15 of the disk word.
    const std::string standard = save_to(dir.file("STD.DIR"), false);
    // The two header lines take 9 + 5 = 14 bytes, so the fifteenth is the low byte of the disk
    // count, 1.
    EXPECT_EQ(standard.substr(0, 15), "TALLYVOL\n5.26\n" + std::string(1, '\x01'));
    EXPECT_NE(standard.find(file_head("READ", "ME", 12) + le16(0x8000) + le16(1)),
              std::string::npos);
}

// The sample catalogue converted to the extended variant by a script of its own
// (the fuzzing seed): TALLYVOL/Extended reads it into the same catalogue as the
// sample, and writes both variants back byte for byte.
TEST_F(ExtendedFileTest, TheSampleConvertedByAnotherWriterReadsLikeTheSample) {
    const std::string sample = std::string(TV_SOURCE_DIR) + "/samples/SAMPLE.DIR";
    const std::string converted =
        std::string(TV_SOURCE_DIR) + "/tests/fuzz/seeds/extended/SAMPLE_EXT.DIR";
    // The seed was not written by write_catalog, so reading it tests the loader against
    // independent bytes. Saving the result in the standard variant then has to give the sample
    // itself, which shows that the conversion lost nothing.
    program().extended_edition = true;
    test::make_tables(400, 100, 20);
    ASSERT_TRUE(load_database(converted, false));
    EXPECT_TRUE(catalog().loaded_extended);
    EXPECT_EQ(save_to(dir.file("EXT.DIR"), true), test::read_bytes(converted));
    EXPECT_EQ(save_to(dir.file("STD.DIR"), false), test::read_bytes(sample));
}

TEST_F(ExtendedFileTest, TheStandardEditionRefusesWithALineNamingTheOption) {
    small_catalogue();
    // The variant follows the argument of write_catalog, so the extended file can be made here
    // without turning the edition flag on.
    save_to(dir.file("EXT.DIR"), true);
    const std::string header = "TALLYVOL\n5.26\n";
    // The three counts are disks, subdirectories and files, and no records follow them. The
    // refusal therefore has to come from the counts alone.
    test::write_bytes(dir.file("HUGE.DIR"), header + le16(1) + le16(1) + le16(20000));
    test::write_bytes(dir.file("OVER.DIR"), header + le16(1) + le16(1) + le16(150));
    const char* hint = "Start TALLYVOL with --extended to load it";
    struct Case {
        const char* file;
        const char* message;
        bool hint;
    } cases[] = {
        {"EXT.DIR", "This database requires TALLYVOL/Extended", true},
        // Beyond what the standard edition can hold at all.
        {"HUGE.DIR", "Database too large, requires 20000 files, 1 subdirectories, 1 disks", true},
        // Beyond this configuration only: the limits can be raised.
        {"OVER.DIR", "Database too large, requires 150 files, 1 subdirectories, 1 disks", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        // A new terminal for each case keeps the message of an earlier one from satisfying the
        // checks below.
        term = &test::use_headless();
        test::make_tables(100, 20, 10);
        // This disk is in the catalogue before the load. A refused load does not bring it back:
        // the catalogue ends with no disks and with Root in entry 0.
        test::add_test_disk("KEEP");
        term->push_keys({' ', ' ', ' '});
        EXPECT_FALSE(load_database(dir.file(k.file), false));
        EXPECT_TRUE(shown_anywhere(k.message));
        EXPECT_EQ(shown_anywhere(hint), k.hint);
        EXPECT_EQ(catalog().disk_count, 0u);
        EXPECT_STREQ(catalog().subdir_paths[0], "Root");
    }
}

TEST_F(ExtendedFileTest, TheExtendedEditionMergesEitherVariant) {
    small_catalogue();
    save_to(dir.file("STD.DIR"), false);
    save_to(dir.file("EXT.DIR"), true);
    program().extended_edition = true;
    for (bool extended_second : {false, true}) {
        SCOPED_TRACE(extended_second ? "extended into standard" : "standard into standard");
        reset_catalog();
        test::make_tables(100, 20, 10);
        ASSERT_TRUE(load_database(dir.file("STD.DIR"), false));
        EXPECT_FALSE(catalog().loaded_extended);
        ASSERT_TRUE(load_database(dir.file(extended_second ? "EXT.DIR" : "STD.DIR"), true));
        const Catalog& c = catalog();
        // The second load adds its records behind the first. Root is shared, so there are 3
        // subdirectories and not 4, and the second \DOS moves from 1 to 2. File indexes move by 3,
        // so EDIT is record 3 with parent 2, and the member is record 5 with its archive at 1 + 3
        // = 4.
        ASSERT_EQ(c.disk_count, 2u);
        ASSERT_EQ(c.subdir_count, 3u);
        ASSERT_EQ(c.file_count, 6u);
        EXPECT_EQ(c.loaded_extended, extended_second);
        EXPECT_EQ(c.subdir_disks[2], 1u);
        EXPECT_EQ(c.file_table[3].disk, 1u);
        EXPECT_EQ(c.file_table[3].parent, 2u);
        EXPECT_EQ(c.file_table[5].disk, 1u | ARCHIVE_MEMBER);
        EXPECT_EQ(c.file_table[5].parent, 4u);
    }
}

// "Write database to disk" past the standard variant's limits, and within them.
class ExtendedSaveTest : public ExtendedFileTest {
  protected:
    void SetUp() override { ExtendedFileTest::SetUp(); }
    // A catalogue of n files on one disk.
    static void files_on_one_disk(uint32_t n) {
        // Records are written straight into the table, so it must have room for n of them, and the
        // file counts of the catalogue and the disk are kept by hand.
        test::make_wide_tables(n + 1, 4, 2);
        int d = test::add_test_disk("MANY");
        Catalog& c = catalog();
        for (uint32_t i = 0; i < n; ++i) {
            FileRecord& f = c.file_table[c.file_count++];
            // The remainder keeps the number to five digits, so the name is six characters and
            // fits its field.
            std::snprintf(f.name, sizeof f.name, "F%05u", i % 100000);
            std::strcpy(f.ext, "TXT");
            f.disk = static_cast<uint32_t>(d);
        }
        disk_at(0).files = n;
    }
};

TEST_F(ExtendedSaveTest, PastTheStandardLimitsTheSaveAsksUnlessTheFileWasExtended) {
    const std::string question =
        "Output database size will require Tallyvol/Extended, is this acceptable: ";
    struct Case {
        const char* label;
        uint32_t files;
        bool loaded_extended;
        const char* keys;  // the answers
        bool asked;
        const char* magic;  // null: not saved
    } cases[] = {
        {"past the limits, No", 16384, false, "n ", true, nullptr},
        {"past the limits, Yes", 16384, false, "y", true, "TVEXTEND\n"},
        {"from an extended file", 16384, true, "", false, "TVEXTEND\n"},
        {"within the limits, from an extended file", 16383, true, "", false, "TALLYVOL\n"},
        {"within the limits", 16383, false, "", false, "TALLYVOL\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        term = &test::use_headless();
        program().extended_edition = true;
        // Known contents in both files show afterwards whether the save moved them.
        test::write_bytes(dir.file("DATA.DIR"), "old database");
        test::write_bytes(dir.file("DATA.BAK"), "older backup");
        files_on_one_disk(k.files);
        catalog().loaded_extended = k.loaded_extended;
        catalog().changed = true;
        term->type(k.keys);
        EXPECT_EQ(save_database_as(dir.file("DATA.DIR")), k.magic != nullptr);
        EXPECT_EQ(shown_anywhere(question), k.asked);
        // Unused keys would mean that a question or a pause the case expects never came.
        EXPECT_EQ(term->keys_left(), 0u);
        // Answering No must leave the database and its backup as they were and the catalogue still
        // marked as changed, so the work can be saved later.
        if (!k.magic) {
            EXPECT_TRUE(shown_anywhere("Database not saved"));
            EXPECT_EQ(test::read_bytes(dir.file("DATA.DIR")), "old database");
            EXPECT_EQ(test::read_bytes(dir.file("DATA.BAK")), "older backup");
            EXPECT_TRUE(catalog().changed);
            continue;
        }
        EXPECT_EQ(test::read_bytes(dir.file("DATA.DIR")).substr(0, 9), k.magic);
        // A completed save turns the previous database into the backup, and the older backup is
        // gone.
        EXPECT_EQ(test::read_bytes(dir.file("DATA.BAK")), "old database");
        EXPECT_FALSE(catalog().changed);
    }
}

}  // namespace
}  // namespace tv
