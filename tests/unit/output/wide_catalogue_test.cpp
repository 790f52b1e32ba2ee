// A catalogue past 65,535 files and subdirectories, the size only the Extended
// edition holds: every index stays whole through selection, sorting, the
// listing, and the extended file saved and loaded again, long names included.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/database.h"
#include "core/program.h"
#include "output/listing/listing.h"
#include "output/selection/selection.h"
#include "output/sorting/sorting.h"
#include "output_fixture.h"
#include "platform/file.h"
#include "platform/memory.h"

namespace tv {
namespace {

// Disk SMALL holds the first files in its root, disk WIDE every subdirectory
// and the files spread over them, disk ARCH an archive and its members.
constexpr uint32_t kFiles = 70000, kSubdirs = 66001;
// Files 0 to 1999 are on SMALL, 2000 to 69989 on WIDE, 69990 is the archive and 69991 to 69999 are
// its nine members.
constexpr uint32_t kWideFirst = 2000, kArchive = 69990;

// Spreads the 67,990 files of WIDE evenly over subdirectories 1 to 66000, in rising order: file
// 2000 gives 1, file 69989 gives 66000. The product reaches 67989 * 66000 = 4,487,274,000, which
// does not fit in 32 bits. An index below kWideFirst would wrap.
uint32_t parent_of_wide_file(uint32_t i) {
    return 1 + static_cast<uint32_t>(uint64_t{i - kWideFirst} * (kSubdirs - 1) /
                                     (kArchive - kWideFirst));
}

// Names N00000 to N69999 in an order unlike the records' own.
uint32_t name_number(uint32_t i) {
    // 7919 shares no factor with 70000, so every number from 0 to 69999 occurs exactly once;
    // record 1 gets 7919 and record 9 gets 1271.
    return static_cast<uint32_t>(uint64_t{i} * 7919 % kFiles);
}

void build_wide_catalogue() {
    test::make_wide_tables(kFiles + 1, kSubdirs + 1, 4);
    for (const char* name : {"SMALL", "WIDE", "ARCH"}) test::add_test_disk(name);
    Catalog& c = catalog();
    char path[16];
    // Starts at 1 because entry 0 stands for the root, the parent of files outside any
    // subdirectory. Numbers and paths agree: entry 66000 is "\D66000".
    for (uint32_t s = 1; s < kSubdirs; ++s) {
        std::snprintf(path, sizeof path, "\\D%05u", s % 100000);
        c.subdir_disks[s] = 1;
        // The path buffer is reused on every pass, so each table entry needs a copy of its own.
        c.subdir_paths[s] = mem::copy_text(path);
    }
    c.subdir_count = kSubdirs;
    for (uint32_t i = 0; i < kFiles; ++i) {
        FileRecord& f = c.file_table[i];
        std::snprintf(f.name, sizeof f.name, "N%05u", name_number(i) % 100000);
        std::strcpy(f.ext, i == kArchive ? "ZIP" : "DAT");
        f.size = i;
        f.date = dos_date(1993, 3, 3);
        if (i < kWideFirst) {
            f.disk = 0;
        } else if (i < kArchive) {
            f.disk = 1;
            f.parent = parent_of_wide_file(i);
        } else {
            // A member carries the ARCHIVE_MEMBER flag in its disk word, and its parent is the
            // file index of the archive, not a subdirectory. The archive itself lies in the root.
            f.disk = i == kArchive ? 2 : 2 | ARCHIVE_MEMBER;
            f.parent = i == kArchive ? 0 : kArchive;
        }
        // disk_number() leaves the flag out, so members count towards ARCH, which ends up with ten
        // files.
        ++disk_at(f.disk_number()).files;
    }
    c.file_count = kFiles;
    disk_at(1).subdirs = kSubdirs - 1;
}

class WideCatalogueTest : public test::OutputTest {
  protected:
    // Each test gets a newly built catalogue, which replaces the one set up by the base fixture.
    void SetUp() override {
        OutputTest::SetUp();
        program().extended_edition = true;
        build_wide_catalogue();
    }
    test::TempDir dir;
};

// The pattern matches subdirectories 65990 to 65999. Cut to 16 bits, 65990 would become 454 and
// point to another path.
TEST_F(WideCatalogueTest, SelectionFindsFilesInSubdirectoriesPast65535AndArchiveMembers) {
    term->type("2\r\\D6599*\r");
    ASSERT_EQ(select_files(0), 0);
    std::vector<int> expected;
    for (uint32_t i = kWideFirst; i < kArchive; ++i)
        if (parent_of_wide_file(i) >= 65990 && parent_of_wide_file(i) <= 65999)
            expected.push_back(static_cast<int>(i));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(subset(), expected);

    char archive[16];
    std::snprintf(archive, sizeof archive, "N%05u.ZIP", name_number(kArchive));
    // Selecting by archive name must return the archive itself as well as its members, indices
    // 69990 to 69999.
    term->type("16\r" + std::string(archive) + "\r");
    ASSERT_EQ(select_files(0), 0);
    expected.clear();
    for (uint32_t i = kArchive; i < kFiles; ++i) expected.push_back(static_cast<int>(i));
    EXPECT_EQ(subset(), expected);
}

TEST_F(WideCatalogueTest, EveryFileSortsByNameAndTheListingShowsTheFarSubdirectory) {
    // The first Enter ends the selection without any criterion, so all files are taken; "1" is
    // left in the queue for the sort prompt.
    term->type("\r1\r");
    ASSERT_EQ(select_files(0), 0);
    ASSERT_EQ(catalog().subset_count, kFiles);
    ASSERT_EQ(prompt_sort_keys(0), 0);
    const Catalog& c = catalog();
    // The zero-padded names run from N00000 to N69999 without gaps, so position p must hold the
    // file numbered p.
    for (uint32_t p = 0; p < kFiles; ++p)
        ASSERT_EQ(name_number(c.subset[p]), p) << "position " << p;

    // The last file on WIDE lies in the last subdirectory.
    const uint32_t last = kArchive - 1;
    ASSERT_EQ(parent_of_wide_file(last), kSubdirs - 1);
    char name[16];
    std::snprintf(name, sizeof name, "N%05u", name_number(last));
    const std::string listing_name = dir.file("LIST.TXT");
    std::string upper_name = listing_name;
    for (char& ch : upper_name)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // One script answers the selection, sort and destination prompts in turn; the check for
    // leftover keys shows that it matched them.
    term->type("1\r" + std::string(name) + ".DAT\r\r\r" + "d" + upper_name + "\r" + "n");
    list_files(kSelectSortPrint);
    EXPECT_EQ(term->keys_left(), 0u);
    const std::string listed = test::read_bytes(listing_name);
    EXPECT_NE(listed.find(name), std::string::npos);
    EXPECT_NE(listed.find("\\D66000"), std::string::npos);
}

TEST_F(WideCatalogueTest, TheExtendedFileKeepsEveryIndexAndSavesAgainByteForByte) {
    const std::string path = dir.file("WIDE.DIR");
    ASSERT_FALSE(catalog_fits_standard());
    // Long names past 65,535 ride along in the section after the records.
    file_at(kFiles - 1).long_name = mem::copy_text("The last member.doc");
    catalog().subdir_long_paths[kSubdirs - 1] = mem::copy_text("\\Directory 66000");
    {
        // The block ends the file's life before it is loaded, and the result of close() is part of
        // the check.
        auto f = platform::open_file(path, platform::OpenMode::Write);
        ASSERT_TRUE(f && write_catalog(*f, true) && f->close());
    }
    // Fresh tables make sure that what is compared below came from the file and not from the
    // build.
    test::make_wide_tables(kFiles + 1, kSubdirs + 1, 4);
    ASSERT_TRUE(load_database(path, false));
    const Catalog& c = catalog();
    ASSERT_EQ(c.file_count, kFiles);
    ASSERT_EQ(c.subdir_count, kSubdirs);
    // 67,990 files on one disk: the count per disk has to pass 65,535 as well.
    EXPECT_EQ(c.disk_table[1].files, kArchive - kWideFirst);
    EXPECT_STREQ(c.subdir_paths[kSubdirs - 1], "\\D66000");
    EXPECT_STREQ(subdir_long_path(kSubdirs - 1), "\\Directory 66000");
    EXPECT_STREQ(c.file_table[kFiles - 1].long_name, "The last member.doc");
    for (uint32_t i = 0; i < kFiles; ++i) {
        const FileRecord& f = c.file_table[i];
        char name[16];
        std::snprintf(name, sizeof name, "N%05u", name_number(i));
        ASSERT_STREQ(f.name, name) << i;
        ASSERT_EQ(f.is_member(), i > kArchive) << i;
        // Members point to the archive and WIDE files to their subdirectory; the files of SMALL
        // and the archive itself have parent 0.
        const uint32_t parent =
            i > kArchive ? kArchive
                         : (i >= kWideFirst && i < kArchive ? parent_of_wide_file(i) : 0);
        ASSERT_EQ(f.parent, parent) << i;
    }
    const std::string again = dir.file("AGAIN.DIR");
    {
        auto f = platform::open_file(again, platform::OpenMode::Write);
        ASSERT_TRUE(f && write_catalog(*f, true) && f->close());
    }
    // Comparing the bytes also covers what the loop does not look at, such as sizes and dates.
    EXPECT_EQ(test::read_bytes(again), test::read_bytes(path));
}

}  // namespace
}  // namespace tv
