// Disk maintenance on whole catalogues: removal checked against the catalogue's
// invariants and a save read back, damaged tables, renaming, purging duplicate
// volumes and clearing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/catalog_check.h"
#include "catalog/database.h"
#include "catalog/maintenance.h"
#include "catalog/volume_order.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "support/indexing_fixture.h"

namespace tv {
namespace {

// Every record as "DISK|path|NAME.EXT" ("...|ARCHIVE.EXT>NAME.EXT" for a member),
// in table order: what a removal must keep apart from the removed disk's lines.
std::vector<std::string> describe() {
    // Table numbers are left out on purpose: a removal renumbers disks, subdirectories and
    // records, and the lines of the other disks must still compare equal. Sizes, dates and
    // categories are not part of a line.
    const Catalog& c = catalog();
    std::vector<std::string> out;
    for (uint16_t i = 0; i < c.file_count; ++i) {
        const FileRecord& f = c.file_table[i];
        // A damaged record may have no disk, path or archive; a question mark then stands in its
        // place.
        const DiskRecord* d = disk_of(f);
        const char* path = container_path(i);
        // The disk name is padded with blanks to eleven characters, so a line starts like "BETA
        // |".
        std::string line = std::string(d ? d->name : "?") + "|" + (path ? path : "?") + "|";
        if (f.is_member()) {
            const FileRecord* a = container_of(i);
            line += a ? std::string(a->name) + "." + a->ext + ">" : "?>";
        }
        line += std::string(f.name) + "." + f.ext + (f.comment ? std::string("#") + f.comment : "");
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> without_disk(std::vector<std::string> lines, const std::string& disk) {
    // True when the line begins with the name and the bar. The caller has to pass the padded name,
    // or nothing matches.
    std::erase_if(lines, [&](const std::string& l) { return l.rfind(disk + "|", 0) == 0; });
    return lines;
}

// The terminal here is set up for the DOS method, and the tests read its output as one stream of
// text through printed instead of looking at screen rows. Keys are typed before the call that
// reads them.
class MaintenanceTest : public test::ConsoleTest {
  protected:
    void SetUp() override {
        term = &test::use_headless(kMethodDos);
        test::make_tables(100, 20, 10);
    }
    std::string printed() const { return test::strip_controls(term->stream()); }
    // Saves the catalogue, empties it and loads the file again.
    void save_and_reload() {
        std::string path = dir.file("ROUND.DIR");
        auto f = platform::open_file(path, platform::OpenMode::Write);
        // A failing ASSERT leaves just this helper; the test that called it goes on.
        ASSERT_TRUE(f && write_catalog(*f) && f->close());
        free_catalog();
        make_root();
        ASSERT_TRUE(load_database(path, false));
    }
    test::TempDir dir;
};

// ALPHA: two subdirectories, an archive with members, comments.  BETA: only
// root files.  GAMMA: a subdirectory with an archive.
void three_disks() {
    // Subdirectories are numbered \A1 1, \A1\A2 2 and \G1 3. ALPHA has records 0 to 5, BETA 6 and
    // 7, GAMMA 8 to 11. Removing ALPHA takes six records and two subdirectories away, so
    // BUNDLE.ARJ moves from 9 to 3, the parent of its member must follow from 9 to 3, and \G1
    // becomes 1.
    int a = test::add_test_disk("ALPHA"), b = test::add_test_disk("BETA"),
        g = test::add_test_disk("GAMMA");
    test::add_test_file(a, 0, "", "ID", 0, 0, 0, "alpha disk");
    int a1 = test::add_test_subdir(a, "\\A1");
    test::add_test_file(a, a1, "", "ID", 0, 0, 0);
    int zip = test::add_test_file(a, a1, "PACK", "ZIP", 10, dos_date(1993, 1, 1), 0, "packed");
    test::add_test_file(a, zip, "IN1", "TXT", 1, 0, 0, nullptr, nullptr, true);
    test::add_test_file(a, zip, "IN2", "TXT", 1, 0, 0, nullptr, nullptr, true);
    int a2 = test::add_test_subdir(a, "\\A1\\A2");
    test::add_test_file(a, a2, "DEEP", "DOC");
    test::add_test_file(b, 0, "", "ID");
    test::add_test_file(b, 0, "FLAT", "TXT", 3, 0, 0, "flat file");
    test::add_test_file(g, 0, "", "ID");
    int g1 = test::add_test_subdir(g, "\\G1");
    int arj = test::add_test_file(g, g1, "BUNDLE", "ARJ");
    test::add_test_file(g, arj, "MEMBER", "C", 1, 0, 0, "inside", nullptr, true);
    // A root file behind files of a subdirectory, so the parents within a disk do not simply rise.
    test::add_test_file(g, 0, "LAST", "TXT");
}

// The smallest case with a subdirectory: removing this disk must leave the tables empty except for
// Root.
void only_disk() {
    int d = test::add_test_disk("ONLY");
    int s = test::add_test_subdir(d, "\\DOS");
    test::add_test_file(d, 0, "", "ID", 0, 0, 0, "the disk");
    test::add_test_file(d, s, "EDIT", "COM");
}

TEST_F(MaintenanceTest, RemovingADiskKeepsEverythingElseAndTheInvariants) {
    const struct {
        const char* what;
        std::function<void()> build;
        const char* name;
        int disks_left;
    } cases[] = {
        {"the only disk", only_disk, "ONLY", 0},
        {"disk 0 of three, with members and subdirectories", three_disks, "ALPHA", 2},
        {"a disk without subdirectories", three_disks, "BETA", 2},
        {"the last disk", three_disks, "GAMMA", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New tables for each case, because the build functions expect to start with disk 0 and
        // subdirectory 1.
        test::make_tables(100, 20, 10);
        c.build();
        // An empty text means that no fault was found. Checking before the removal makes sure that
        // a fault seen later comes from it.
        ASSERT_EQ(catalog_fault(), "");
        char padded[12] = {};
        // Disk names are stored with eleven characters, so BETA gets seven blanks; the twelfth
        // byte is for the terminating zero.
        std::snprintf(padded, sizeof padded, "%-11s", c.name);
        // Taken before the removal, since the lines are built from the live tables.
        const std::vector<std::string> expected = without_disk(describe(), padded);
        // Starts at 1 to pass over Root, which belongs to no single disk. With ALPHA removed just
        // \G1 is counted, and with Root the table must then hold 2.
        const uint16_t subdirs_of_others = static_cast<uint16_t>(std::count_if(
            catalog().subdir_disks + 1, catalog().subdir_disks + catalog().subdir_count,
            [&](uint16_t d) { return std::string(disk_at(d).name) != padded; }));
        ASSERT_EQ(remove_disk(padded, "deleted", 0), 0);
        EXPECT_EQ(catalog().disk_count, c.disks_left);
        EXPECT_EQ(catalog().subdir_count, 1 + subdirs_of_others);
        EXPECT_EQ(describe(), expected);
        EXPECT_EQ(catalog_fault(), "");
        if (c.disks_left == 0) continue;  // nothing to save
        // Saving and loading again shows that the renumbered tables also survive the checks of the
        // loader without a change.
        save_and_reload();
        EXPECT_EQ(describe(), expected);
        EXPECT_EQ(catalog_fault(), "");
    }
}

// Tables the loader keeps as they are: a file on a disk number past the table,
// a plain file in a subdirectory of another disk, and members whose archive
// lies before a record of the disk being removed.
TEST_F(MaintenanceTest, RemovingFromADamagedCatalogueStaysInsideTheTables) {
    // A is disk 0 and B disk 1; \SA is subdirectory 1 and \SB is 2. The records below are added in
    // an order that an undamaged catalogue would not have.
    int a = test::add_test_disk("A"), b = test::add_test_disk("B");
    int sa = test::add_test_subdir(a, "\\SA");
    int sb = test::add_test_subdir(b, "\\SB");
    int zip = test::add_test_file(b, 0, "PACK", "ZIP");                         // 0
    test::add_test_file(a, sa, "A", "TXT");                                     // 1: out of order
    test::add_test_file(b, zip, "IN", "TXT", 0, 0, 0, nullptr, nullptr, true);  // 2
    test::add_test_file(b, sa, "WRONG", "DIR");                                 // 3
    int stray = test::add_test_file(b, sb, "STRAY", "DAT");                     // 4
    // Set directly in the record, because 9 is far past the two disks in the table.
    file_at(static_cast<uint16_t>(stray)).disk = 9;
    test::add_test_file(b, zip, "LOST", "TXT", 0, 0, 0, nullptr, nullptr, true);  // 5
    ASSERT_EQ(remove_disk("A          ", "deleted", 0), 0);
    const Catalog& c = catalog();
    // Just record 1 belongs to disk A. The others move up: IN to 1, WRONG to 2, STRAY to 3 and
    // LOST to 4.
    ASSERT_EQ(c.file_count, 5);
    ASSERT_EQ(c.subdir_count, 2);
    for (uint16_t i = 0; i < c.file_count; ++i) {
        const FileRecord& f = c.file_table[i];
        // A parent is an index into one of two tables, and the flag decides which. A member must
        // point to an earlier record, a plain file to an existing subdirectory.
        if (f.is_member())
            EXPECT_LT(f.parent, i);
        else
            EXPECT_LT(f.parent, c.subdir_count);
    }
    EXPECT_TRUE(c.file_table[1].is_member());  // the archive is the last plain record
    EXPECT_EQ(c.file_table[1].parent, 0);
    EXPECT_EQ(c.file_table[2].parent, 0);       // its subdirectory went with disk A
    // Disk numbers above the removed one go down by one even if they name no disk, so 9 becomes 8
    // and cannot turn into a valid number.
    EXPECT_EQ(c.file_table[3].disk, 8);         // still past the table
    EXPECT_EQ(c.file_table[3].parent, 1);       // \SB moved down
    // Between PACK and IN there was just the removed record, but the plain records WRONG and STRAY
    // stand between PACK and LOST.
    EXPECT_FALSE(c.file_table[4].is_member());  // its archive cannot be placed: a root file
    // The same 0 now means Root and no longer record 0, because the record stopped being a member.
    EXPECT_EQ(c.file_table[4].parent, 0);
    EXPECT_EQ(c.file_table[4].disk, 0);
}

TEST_F(MaintenanceTest, RenamingInBothCaseModes) {
    // The typed text holds the old name and the new one, each ended by a return; \033 is the
    // Escape key. With force_upper, "mixed" becomes MIXED and does not find the disk stored as
    // Mixed, so the search compares case exactly. A disk's own name also counts as taken.
    const struct {
        const char* typed;
        bool force_upper;
        const char* message;
        std::vector<std::string> names;
    } cases[] = {
        {"disk1\rdisk9\r",
         true,
         "Name changed to DISK9       in database.",
         {"DISK9      ", "DISK2      ", "Mixed      "}},
        {"DISK1\rDisk9\r",
         false,
         "Name changed to Disk9       in database.",
         {"Disk9      ", "DISK2      ", "Mixed      "}},
        {"DISK1\rDISK2\r",
         true,
         "That name already exists in the database",
         {"DISK1      ", "DISK2      ", "Mixed      "}},
        {"DISK1\rDISK1\r",
         true,
         "That name already exists in the database",
         {"DISK1      ", "DISK2      ", "Mixed      "}},
        {"mixed\r", true, "Not found in database", {"DISK1      ", "DISK2      ", "Mixed      "}},
        {"Mixed\rMIXED\r",
         false,
         "Name changed to MIXED",
         {"DISK1      ", "DISK2      ", "MIXED      "}},
        {"DISK1\r\r", true, "Enter new disk name: ", {"DISK1      ", "DISK2      ", "Mixed      "}},
        {"\033", true, "", {"DISK1      ", "DISK2      ", "Mixed      "}},
        {"DISK1\r\033", true, "", {"DISK1      ", "DISK2      ", "Mixed      "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        test::make_tables(20, 5, 5);
        test::add_test_disk("DISK1");
        int d2 = test::add_test_disk("DISK2");
        test::add_test_disk("Mixed");
        test::add_test_file(d2, 0, "", "ID", 0, 0, 0, "second");
        // Cleared after building, so that the flag checked below can come from the renaming alone.
        catalog().changed = false;
        term->clear_stream();
        term->type(c.typed);
        rename_disk(c.force_upper);
        // Nothing typed may be left: a name that is not found ends the dialogue without asking for
        // a new one.
        EXPECT_EQ(term->keys_left(), 0u);
        // An empty message is found in any text, so for the two Escape cases the names and the
        // flag are the real check.
        EXPECT_NE(printed().find(c.message), std::string::npos) << printed();
        std::vector<std::string> names;
        for (uint16_t i = 0; i < catalog().disk_count; ++i) names.push_back(disk_at(i).name);
        EXPECT_EQ(names, c.names);
        // The expected flag follows from the message: just a successful change makes the catalogue
        // unsaved.
        const bool renamed = std::string(c.message).rfind("Name changed", 0) == 0;
        EXPECT_EQ(catalog().changed, renamed);
        // Records refer to their disk by number, so a new name must not touch them.
        EXPECT_EQ(file_at(0).disk, d2);  // the .ID entry keeps its disk
    }
}

TEST_F(MaintenanceTest, PurgeKeepsTheNewestThenTheFullestThenTheFirst) {
    const struct {
        const char* what;
        std::vector<std::tuple<const char*, int, int>> disks;  // name, day of March, files
        std::vector<std::string> kept;  // "NAME day files #order of adding", in table order
    } cases[] = {
        {"three BACKUP copies and WORK",
         {{"BACKUP", 1, 5}, {"BACKUP", 5, 5}, {"BACKUP", 3, 5}, {"WORK", 1, 1}},
         {"BACKUP 5 5 #1", "WORK 1 1 #3"}},
        {"equal dates: the most files", {{"SAME", 2, 3}, {"SAME", 2, 7}}, {"SAME 2 7 #1"}},
        {"equal dates and files: the first", {{"SAME", 2, 3}, {"SAME", 2, 3}}, {"SAME 2 3 #0"}},
        {"no duplicates", {{"A", 1, 1}, {"B", 1, 1}}, {"A 1 1 #0", "B 1 1 #1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::make_tables(100, 5, 10);
        int serial = 0;
        for (auto [name, day, files] : c.disks) {
            int d = test::add_test_disk(name, dos_date(1993, 3, day));
            // The count in the disk record is set by hand to agree with the files added below.
            disk_at(static_cast<uint16_t>(d)).files = static_cast<uint16_t>(files);
            // The free space serves as a label for the order of adding. It shows which of several
            // equal copies was kept.
            disk_at(static_cast<uint16_t>(d)).free_bytes = static_cast<uint32_t>(serial++);
            for (int i = 0; i < files; ++i) test::add_test_file(d, 0, "F", "TXT");
        }
        // For the first case 4 disks less 2 kept gives 2 removals, which must match both the total
        // and the number of printed lines.
        const size_t removals = c.disks.size() - c.kept.size();
        term->clear_stream();
        purge_dups();
        std::vector<std::string> kept;
        for (uint16_t i = 0; i < catalog().disk_count; ++i) {
            const DiskRecord& d = disk_at(i);
            std::string name(d.name);
            // Takes off the blanks that pad the stored name, to compare with the short names in
            // the table of cases.
            name.erase(name.find_last_not_of(' ') + 1);
            // For example "BACKUP 5 5 #1": dated 5 March, five files, the second disk added. It
            // wins over the copies of 1 and 3 March.
            kept.push_back(name + " " + std::to_string(date_day(d.date_indexed)) + " " +
                           std::to_string(d.files) + " #" + std::to_string(d.free_bytes));
        }
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(catalog_fault(), "");
        // The purge leaves its own sort order selected, so code that lists volumes afterwards must
        // not count on the earlier setting.
        EXPECT_EQ(volume_sort_option(), kPurgeOrder);
        std::string out = printed();
        EXPECT_NE(out.find(std::to_string(removals) + " duplicates removed"), std::string::npos);
        size_t lines = 0;
        // Each search starts one character after the last hit, so a line is counted once and the
        // loop ends when none is left.
        for (size_t at = out.find(" - duplicate deleted\n"); at != std::string::npos;
             at = out.find(" - duplicate deleted\n", at + 1))
            ++lines;
        EXPECT_EQ(lines, removals);
    }
    // The printed lines of the three BACKUP copies.
    test::make_tables(10, 5, 10);
    // The newest copy is added in the middle, so keeping simply the first or the last one would
    // fail the date check at the end.
    for (int day : {1, 5, 3}) test::add_test_disk("BACKUP", dos_date(1993, 3, day));
    term->clear_stream();
    purge_dups();
    EXPECT_EQ(printed(),
              "\nSorting volume names\nVolume BACKUP      - duplicate deleted\n"
              "Volume BACKUP      - duplicate deleted\n2 duplicates removed");
    EXPECT_EQ(date_day(disk_at(0).date_indexed), 5);
}

TEST_F(MaintenanceTest, APurgeWithoutMemoryForItsOrderChangesNothing) {
    for (int day : {1, 5}) test::add_test_disk("BACKUP", dos_date(1993, 3, day));
    // The limit equals what is already in use, so any further allocation fails, beginning with the
    // one for the order.
    mem::set_budget(mem::used_bytes());
    // Ends the pause after the message.
    term->type(" ");
    purge_dups();
    // Put back before the checks, so that a failing one cannot leave the limit in force for later
    // tests.
    mem::set_budget(mem::default_budget());
    EXPECT_EQ(term->keys_left(), 0u);
    EXPECT_NE(printed().find("Out of memory in routine purge_dups"), std::string::npos);
    // Both copies stay: without the order the purge must stop before the first removal.
    EXPECT_EQ(catalog().disk_count, 2);
}

TEST_F(MaintenanceTest, ClearingAsksWithTheSavedStateAsDefault) {
    // A return takes the default, which is yes for saved data and no for unsaved data. The other
    // two cases answer against the default.
    const struct {
        bool changed;
        const char* typed;
        bool cleared;
    } cases[] = {
        {false, "\r", true},
        {true, "\r", false},
        {true, "y", true},
        {false, "n", false},
    };
    for (const auto& c : cases) {
        test::make_tables(20, 5, 5);
        only_disk();
        // Set after the disk is built, as the question depends on the flag at the moment of the
        // call.
        catalog().changed = c.changed;
        term->clear_stream();
        term->type(c.typed);
        clear_all_disks();
        EXPECT_EQ(term->keys_left(), 0u);
        EXPECT_EQ(catalog().disk_count, c.cleared ? 0 : 1) << c.typed;
        // The catalogue has Root and \DOS, and clearing leaves Root.
        EXPECT_EQ(catalog().subdir_count, c.cleared ? 1 : 2);
        EXPECT_EQ(catalog().changed, c.changed);  // clearing saves nothing
        // The warning must appear for unsaved data and stay away otherwise, so both directions are
        // checked in one comparison.
        EXPECT_EQ(printed().find("Warning: in-memory data has not been saved") != std::string::npos,
                  c.changed);
    }
    test::make_tables(20, 5, 5);
    term->clear_stream();
    // No keys are typed for these three calls; with no disks they must return before any question.
    clear_all_disks();
    rename_disk(true);
    purge_dups();
    // Each answers with the message alone (on its own message row).
    EXPECT_EQ(printed(), "No disks in databaseNo disks in databaseNo disks in database");
}

}  // namespace
}  // namespace tv
