// A disk indexed again: the replacement questions, the old copy's removal, and
// comments and categories carried over to the new copy.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "core/settings.h"
#include "indexing/carry_comments.h"
#include "indexing/diskadd.h"
#include "platform/drives.h"
#include "support/fat_fixtures.h"
#include "support/indexing_fixture.h"

namespace tv {
namespace {

using Lines = std::vector<std::string>;

constexpr const char* kSameDisk = "This looks like a previously cataloged disk, re-index? ";
constexpr const char* kOtherDisk =
    "This volume name is already in the database, but judging by the\nvolume date, this appears to "
    "be a different disk, index anyway? ";
constexpr const char* kNoDate =
    "This volume is already in the database (date not available), replace it? ";

class Replacing : public test::IndexingTest {
  protected:
    void SetUp() override {
        IndexingTest::SetUp();
        settings().ask_before_replacing = 1;
    }
    void index(const std::string& image, const std::string& keys_after_prompt) {
        platform::map_drive('A', image);
        keys(" " + keys_after_prompt + "\r");
        diskadd(IndexMode::Normal);
    }
    // A copy of the labelled 1.44M image whose label entry carries another date.
    std::string redated_copy() {
        std::string bytes = test::read_host_file(test::fat_image("disk144.img"));
        size_t label = bytes.find(std::string("GAMES DISK \x08", 12), 512);
        EXPECT_NE(label, std::string::npos);
        bytes[label + 24] = static_cast<char>(bytes[label + 24] ^ 1);  // another day
        std::string copy = scratch.path("other.img");
        test::write_host_file(copy, bytes);
        return copy;
    }
    test::FatScratchDir scratch;
};

TEST_F(Replacing, TheQuestionFollowsTheVolumeDate) {
    struct Case {
        const char* name;
        uint16_t first_id_entries;
        bool manual;
        bool redated;
        const char* question;
    } cases[] = {
        {"unchanged disk", 1, false, false, kSameDisk},
        {"same name, other label date", 1, false, true, kOtherDisk},
        {"first copy without .ID entries", 0, false, false, kNoDate},
        {"indexed with a typed name", 1, true, false, kNoDate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::make_tables(400, 60, 20);
        settings().make_id_entries = c.first_id_entries;
        index(test::fat_image("disk144.img"), "");
        settings().make_id_entries = 1;
        ASSERT_EQ(catalog().disk_count, 1);
        term->clear_stream();
        std::string again = c.redated ? redated_copy() : test::fat_image("disk144.img");
        if (c.manual) {
            platform::map_drive('A', again);
            keys("n \r\r\r");  // mixed case: no; space; the label as name; replace: yes
            diskadd(IndexMode::ManualName);
        } else {
            index(again, "\r");  // replace: yes (the default)
        }
        EXPECT_EQ(count_of(c.question), 1);
        ASSERT_EQ(catalog().disk_count, 1);
        EXPECT_EQ(count_of("Volume GAMES DISK  replaced "), 1);
    }
}

// The search for the old disk's first record answers a record of the next disk
// when the old one has none: that record says nothing about the old disk.
TEST_F(Replacing, AnOldDiskWithoutRecordsHasNoDate) {
    int old = test::add_test_disk("GAMES DISK");
    int other = test::add_test_disk("OTHER");
    (void)old;
    // The next disk's .ID entry carries the very date and time of the new label.
    platform::map_drive('A', test::fat_image("disk144.img"));
    platform::VolumeLabel label;
    ASSERT_TRUE(platform::read_volume_label(1, label));
    test::add_test_file(other, 0, "", "ID", 0, label.date, label.time);
    index(test::fat_image("disk144.img"), "\r");
    EXPECT_EQ(count_of(kNoDate), 1);
    EXPECT_EQ(count_of(kSameDisk), 0);
    ASSERT_EQ(catalog().disk_count, 2);
    EXPECT_STREQ(catalog().disk_table[0].name, "OTHER      ");
    EXPECT_STREQ(catalog().disk_table[1].name, "GAMES DISK ");
}

TEST_F(Replacing, NoEndsTheWholeRun) {
    index(test::fat_image("disk144.img"), "");
    uint32_t files = catalog().file_count;
    term->clear_stream();
    catalog().changed = false;
    keys(" n ");  // the last key would start another disk
    diskadd(IndexMode::Normal);
    EXPECT_EQ(count_of(kSameDisk), 1);
    EXPECT_EQ(count_of("Hit space bar"), 1);
    EXPECT_EQ(term->keys_left(), 1u);
    EXPECT_EQ(catalog().disk_count, 1);
    EXPECT_EQ(catalog().file_count, files);
    EXPECT_FALSE(catalog().changed);
}

TEST_F(Replacing, WithoutTheQuestionTheOldCopyIsReplacedAtOnce) {
    settings().ask_before_replacing = 0;
    test::add_test_disk("FIRST");
    index(test::fat_image("disk360.img"), "");
    index(test::fat_image("disk360.img"), "");
    ASSERT_EQ(catalog().disk_count, 2);
    EXPECT_STREQ(catalog().disk_table[1].name, "SMALL      ");
    EXPECT_EQ(count_of("Volume SMALL       replaced "), 1);
    EXPECT_EQ(count_of("re-index?"), 0);
}

// Comments and categories of files still in the same directory carry over; a file
// moved to another directory loses its comment.  A new comment (from DESCRIPT.ION)
// stays; an old category replaces the new one.
TEST_F(Replacing, CommentsCarryOverWithinTheSameDirectory) {
    settings().ask_before_replacing = 0;
    settings().auto_category = 1;
    std::strcpy(settings().auto_category_text, "NEW");
    settings().use_descriptions = 1;
    tree.file("keep.txt");
    tree.file("moved.txt");
    tree.file("describe.txt");
    tree.file("sub/x.txt");
    keys(" Ework\r\r");
    diskadd(IndexMode::Normal);
    ASSERT_EQ(test::record_lines(), (Lines{".ID Root", "DESCRIBE.TXT Root", "KEEP.TXT Root",
                                           "MOVED.TXT Root", ".ID \\SUB", "X.TXT \\SUB"}));
    auto set = [](uint16_t i, const char* comment, const char* category) {
        ASSERT_TRUE(replace_text(file_at(i).comment, comment));
        ASSERT_TRUE(replace_text(file_at(i).category, category));
    };
    set(0, "the disk", nullptr);
    set(1, "old words", "OLD");
    set(2, "kept", "OLDCAT");
    set(3, "moved", nullptr);
    set(4, "the subdirectory", nullptr);

    tree.file("sub/moved.txt");
    ::remove(tree.path("moved.txt").c_str());
    tree.file("DESCRIPT.ION", "describe.txt new words\r\n");
    term->clear_stream();
    keys(" Ework\r\r");
    diskadd(IndexMode::Normal);
    ASSERT_EQ(catalog().disk_count, 1);
    struct Expect {
        const char* line;
        const char* comment;
        const char* category;
    } expected[] = {
        {".ID Root", "the disk", nullptr},
        {"DESCRIPT.ION Root", nullptr, "NEW"},  // host names in bytewise order
        {"DESCRIBE.TXT Root", "new words", "OLD"},
        {"KEEP.TXT Root", "kept", "OLDCAT"},
        {".ID \\SUB", "the subdirectory", "NEW"},
        {"MOVED.TXT \\SUB", nullptr, "NEW"},
        {"X.TXT \\SUB", nullptr, "NEW"},
    };
    Lines lines = test::record_lines();
    ASSERT_EQ(lines.size(), std::size(expected));
    for (uint16_t i = 0; i < lines.size(); ++i) {
        const FileRecord& f = file_at(i);
        EXPECT_EQ(lines[i], expected[i].line);
        EXPECT_EQ(f.comment ? std::string(f.comment) : "-",
                  expected[i].comment ? expected[i].comment : "-")
            << lines[i];
        EXPECT_EQ(f.category ? std::string(f.category) : "-",
                  expected[i].category ? expected[i].category : "-")
            << lines[i];
    }
}

// Archive members are the same file when their archives are (by name, and by
// extension unless "Ignore archive extension when copying comments" is on); a
// member and a plain file when size and date agree.
TEST_F(Replacing, MembersAndArchives) {
    struct Case {
        const char* name;
        const char* old_archive_ext;
        const char* new_archive_ext;
        bool old_member, new_member;
        uint32_t new_size;
        uint16_t ignore_ext;
        bool carried;
    } cases[] = {
        {"same archive", "ZIP", "ZIP", true, true, 10, 0, true},
        {"archive renamed to ARJ", "ZIP", "ARJ", true, true, 10, 0, false},
        {"ARJ, extensions ignored", "ZIP", "ARJ", true, true, 10, 1, true},
        {"extracted, same size", "ZIP", "ZIP", true, false, 10, 0, true},
        {"extracted, other size", "ZIP", "ZIP", true, false, 11, 0, false},
        {"packed, same size", "ZIP", "ZIP", false, true, 10, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::make_tables(400, 60, 20);
        settings().ignore_archive_ext = c.ignore_ext;
        int old_disk = test::add_test_disk("WORK"), new_disk = 1;
        int s = test::add_test_subdir(old_disk, "\\BIN");
        int arc = test::add_test_file(old_disk, s, "TOOLS", c.old_archive_ext, 100);
        if (c.old_member)
            test::add_test_file(old_disk, arc, "README", "TXT", 10, dos_date(1993, 3, 3), 0,
                                "read me", "DOC", true);
        else
            test::add_test_file(old_disk, s, "README", "TXT", 10, dos_date(1993, 3, 3), 0,
                                "read me", "DOC");
        uint32_t first_new = catalog().file_count;
        int ns = test::add_test_subdir(new_disk, "\\BIN");
        int narc = test::add_test_file(new_disk, ns, "TOOLS", c.new_archive_ext, 100);
        if (c.new_member)
            test::add_test_file(new_disk, narc, "README", "TXT", c.new_size, dos_date(1993, 3, 3),
                                0, nullptr, nullptr, true);
        else
            test::add_test_file(new_disk, ns, "README", "TXT", c.new_size, dos_date(1993, 3, 3), 0);
        ASSERT_TRUE(carry_comments(0, first_new));
        const FileRecord& readme = file_at(static_cast<uint16_t>(catalog().file_count - 1));
        EXPECT_EQ(readme.comment != nullptr, c.carried);
        EXPECT_EQ(readme.category != nullptr, c.carried);
    }
}

}  // namespace
}  // namespace tv
