// The walk over disk images: what the catalogue holds against what mtools lists,
// the attribute rules, and damaged images (loops, hostile names, truncation).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "core/settings.h"
#include "indexing/diskadd.h"
#include "platform/drives.h"
#include "support/fat_fixtures.h"
#include "support/fat_mtools.h"
#include "support/indexing_fixture.h"

namespace tv {
namespace {

using Lines = std::vector<std::string>;

class WalkImages : public test::IndexingTest {
  protected:
    // Indexes the image in drive A: the space bar that starts the disk, the keys
    // that name it, and the keys after its walk (Enter ends the run at the next disk
    // prompt).
    void index(const std::string& image, const std::string& naming_keys = "",
               const std::string& after = "\r") {
        platform::map_drive('A', image);
        keys(" " + naming_keys + after);
        diskadd(IndexMode::Normal);
    }
    std::string walk_fixture(const char* name) const {
        return std::string(TV_FIXTURES_DIR) + "/walk/" + name;
    }
};

// For each directory mdir lists: the catalogue has the same files with the same
// sizes, dates and times (to the minute, as mdir shows them), and the disk its label.
TEST_F(WalkImages, TheCatalogueHoldsWhatMdirLists) {
    if (!test::have_mtools()) GTEST_SKIP() << "mtools not installed";
    struct Case {
        const char* image;
        const char* naming;  // keys naming an unlabelled disk
    } cases[] = {{"disk144.img", ""}, {"disk720.img", "ENOLABEL\r"}, {"disk360.img", ""}};
    settings().index_hidden = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        test::make_tables(400, 60, 20);
        std::string image = test::fat_image(c.image);
        index(image, c.naming);
        test::MdirListing theirs = test::parse_mdir(test::run_mtools("mdir", image, "-a -/ ::"));
        ASSERT_EQ(catalog().disk_count, 1);
        const DiskRecord& d = catalog().disk_table[0];
        if (!theirs.label.empty()) {
            EXPECT_EQ(std::string(d.name),
                      theirs.label + std::string(11 - theirs.label.size(), ' '));
        }
        EXPECT_EQ(d.free_bytes, theirs.bytes_free);

        std::map<std::string, std::set<std::string>> ours, listed;
        for (uint16_t i = 0; i < catalog().file_count; ++i) {
            const FileRecord& f = file_at(i);
            if (is_id_entry(f)) continue;
            std::string path = subdir_path(f.parent);
            std::string name =
                test::from_cp850(std::string(f.name) + (f.ext[0] ? "." : "") + f.ext);
            char line[96];
            std::snprintf(line, sizeof line, "%s %u %04d-%02d-%02d %02d:%02d", name.c_str(), f.size,
                          date_year(f.date), date_month(f.date), date_day(f.date),
                          time_hour(f.time), time_minute(f.time));
            ours[path == "Root" ? "" : path.substr(1)].insert(line);
        }
        uint16_t dirs = 0;
        for (const auto& [dir, entries] : theirs.dirs) {
            listed[dir];
            if (!dir.empty()) ++dirs;
            for (const test::MdirEntry& e : entries) {
                if (e.directory) continue;
                char line[96];
                std::snprintf(line, sizeof line, "%s %u %04d-%02d-%02d %02d:%02d", e.name.c_str(),
                              e.size, date_year(e.date), date_month(e.date), date_day(e.date),
                              e.hour, e.minute);
                listed[dir].insert(line);
            }
        }
        for (auto& [dir, files] : listed) EXPECT_EQ(ours[dir], files) << "directory " << dir;
        EXPECT_EQ(d.subdirs, dirs);
    }
}

// Hidden and system files and hidden directories only with "Index Hidden files";
// files whose archive bit is clear are left out with "Ignore bacKed up files", but
// directories are walked whatever their bits.
TEST_F(WalkImages, AttributeRules) {
    struct Case {
        uint16_t hidden, ignore_backed_up;
        std::set<std::string> missing;
    } cases[] = {
        {1, 0, {}},
        {0,
         0,
         {"IO.SYS Root", "MSDOS.SYS Root", "DESCRIPT.ION Root", "SECRET.TXT \\DOCS\\PRIVATE",
          ".ID \\DOCS\\PRIVATE"}},
        {1,
         1,
         {"IO.SYS Root", "MSDOS.SYS Root", "AUTOEXEC.BAT Root", "CONFIG.SYS Root",
          "TETRIS.COM \\GAMES"}},
    };
    Lines all;
    for (const Case& c : cases) {
        test::make_tables(400, 60, 20);
        term->clear_stream();
        settings().index_hidden = c.hidden;
        settings().ignore_backed_up = c.ignore_backed_up;
        index(test::fat_image("disk144.img"));
        Lines lines = test::record_lines();
        if (all.empty()) all = lines;
        Lines expected;
        for (const std::string& l : all)
            if (!c.missing.count(l)) expected.push_back(l);
        EXPECT_EQ(lines, expected) << "hidden " << c.hidden << ", backed up " << c.ignore_backed_up;
        // \GAMES then holds no file it takes, but \GAMES\DOOM is still walked.
        EXPECT_EQ(count_of("No files match A:\\GAMES\\*.*"), c.ignore_backed_up ? 1 : 0);
    }
    EXPECT_NE(std::find(all.begin(), all.end(), "DOOM.EXE \\GAMES\\DOOM"), all.end());
}

// \A\B\C of this image leads back to \A: the walk does not go round, but reports
// the disk as unreadable, keeping what it read under "Sick Disk  ".
TEST_F(WalkImages, ADirectoryLeadingBackUpTheTreeIsAGeneralFailure) {
    index(test::fat_image("loopdir.img"), "ELOOPS\r", " ");  // a key for the Sick Disk notice
    EXPECT_EQ(count_of("General failure error reading disk."), 1);
    ASSERT_EQ(catalog().disk_count, 1);
    EXPECT_STREQ(catalog().disk_table[0].name, "Sick Disk  ");
    EXPECT_EQ(test::subdir_lines(), (Lines{"\\A", "\\A\\B"}));
    EXPECT_EQ(test::record_lines(),
              (Lines{".ID Root", ".ID \\A", ".ID \\A\\B", "FILE.TXT \\A\\B"}));
    EXPECT_EQ(catalog().disk_table[0].files, 1);
    EXPECT_TRUE(catalog().changed);

    // Listed, the same disk ends with the report alone.
    test::make_tables(400, 60, 20);
    term->clear_stream();
    keys(" ");  // the report's key wait
    diskadd(IndexMode::Listing);
    EXPECT_EQ(count_of("General failure error reading disk."), 1);
    EXPECT_EQ(count_of("A:\\A\\B\\*.*"), 1);
    EXPECT_EQ(catalog().disk_count, 0);
}

// Names holding a line feed are cut there, FFh bytes become blanks, other control
// bytes are kept and shown as characters; a directory whose name is cut to nothing
// cannot be entered and is passed over, and a file named only ".ID" is no disk's
// comment record.
TEST_F(WalkImages, HostileNamesAreCleaned) {
    index(walk_fixture("hostile.img"));
    ASSERT_EQ(catalog().disk_count, 1);
    EXPECT_STREQ(catalog().disk_table[0].name, "ODD NAME   ");
    EXPECT_EQ(test::record_lines(),
              (Lines{".ID Root", "LF Root", "FF NAME.TXT Root", "ESC\x1bNAM.TXT Root", ".ID \\SUB",
                     ".ID \\KEEP", "KEPT.TXT \\KEEP"}));
    EXPECT_EQ(test::subdir_lines(), (Lines{"\\SUB", "\\KEEP"}));
    EXPECT_EQ(count_of("No files match A:\\SUB\\*.*"), 1);
    // The escape byte went out as text, never as the start of a control sequence.
    EXPECT_EQ(term->control().find("\x1bNAM"), std::string::npos);
}

// An image cut short: what was read before the missing part stays, under
// "Sick Disk  ", and an earlier catalogue of the disk is left as it was.
TEST_F(WalkImages, ATruncatedImageIsASickDiskBesideTheEarlierCopy) {
    index(test::fat_image("disk144.img"));
    ASSERT_EQ(catalog().disk_count, 1);
    uint32_t before = catalog().file_count;
    term->clear_stream();
    catalog().changed = false;
    index(test::fat_image("trunc144.img"), "", " ");  // a key for the Sick Disk notice
    ASSERT_EQ(catalog().disk_count, 2);
    EXPECT_STREQ(catalog().disk_table[0].name, "GAMES DISK ");
    EXPECT_STREQ(catalog().disk_table[1].name, "Sick Disk  ");
    EXPECT_EQ(first_file_of_disk(1), before);
    EXPECT_GT(catalog().file_count, before);
    EXPECT_TRUE(catalog().changed);
    EXPECT_EQ(count_of(" error reading disk.\n"), 1);
    EXPECT_EQ(count_of("Any previous indexing of this disk has been preserved."), 1);
}

// Damaged images end the run with a message of their own and keep what was read.
TEST_F(WalkImages, DamagedImagesEndCleanly) {
    test::FatScratchDir scratch;
    std::string garbage = scratch.path("garbage.img");
    test::write_host_file(garbage, std::string(163840, '\x5a'));
    std::string empty = scratch.path("empty.img");
    test::write_host_file(empty, "");
    struct Case {
        std::string image;
        std::string keys;  // after the space bar
        const char* message;
        int disks;
    } cases[] = {
        {test::fat_image("loopfat.img"), "Echains\r ", " error reading disk.\n", 1},
        {garbage, "n", "Error reading drive A:, is disk properly inserted?", 0},
        {empty, "n", "Error reading drive A:, is disk properly inserted?", 0},
    };
    for (const Case& c : cases) {
        test::make_tables(400, 60, 20);
        term->clear_stream();
        index(c.image, c.keys, "");
        EXPECT_EQ(count_of(c.message), 1) << c.image << "\n" << transcript();
        EXPECT_EQ(catalog().disk_count, c.disks) << c.image;
        EXPECT_EQ(term->keys_left(), 0u) << c.image;
    }
}

}  // namespace
}  // namespace tv
