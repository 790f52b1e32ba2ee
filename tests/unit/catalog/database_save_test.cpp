// "Write database to disk": the .BAK rotation, the refusals, a write-protected
// target, targets that are not files, and a disk that fills up.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <string>

#include "app/database_dialogue.h"
#include "catalog/catalog.h"
#include "catalog/database.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "core/program.h"
#include "core/settings.h"
#include "platform/drives.h"
#include "platform/terminal/keys.h"
#include "small_disk.h"

namespace tv {
namespace {

// Runs save_database through its prompt and then looks at the files, the screen and the changed
// flag. SetUp provides one disk and sets the flag, so a cleared flag afterwards shows that the
// save went through and a flag still set shows that it did not. save_as queues the keys for the
// prompt and the questions after it before the call, since save_database reads them itself. The
// cases range from plain names and backups to a mapped drive image, special files and a small file
// system that is full or read-only.
class SaveTest : public test::ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        test::make_tables(50, 10, 5);
        test::add_test_disk("WORK");
        catalog().changed = true;
    }
    // Drive mappings are global and would otherwise still be there in the next test.
    void TearDown() override { platform::unmap_all_drives(); }
    // Saves under a name typed at the prompt (the prompt starts from the current
    // default name, which the test replaces with Ctrl-End).
    void save_as(const std::string& name, std::initializer_list<uint16_t> answers = {}) {
        // The wanted name is put in as the default, so Enter alone accepts it.
        program().database_name = name;
        term->push_key(key::kEnter);
        // These come after the Enter and so reach the questions and pauses behind the prompt.
        term->push_keys(answers);
        save_database();
    }
    test::TempDir dir;
};

TEST_F(SaveTest, NoExistingFileMakesNoBackupAndAsksNothing) {
    save_as(dir.file("DATA.DIR"));
    EXPECT_TRUE(test::exists(dir.file("DATA.DIR")));
    EXPECT_FALSE(test::exists(dir.file("DATA.BAK")));
    EXPECT_FALSE(catalog().changed);
    EXPECT_TRUE(screen_has("Ready"));
}

TEST_F(SaveTest, AnExistingBackupIsErasedAndTheOldFileBecomesTheBackup) {
    // The two contents differ, so the check on DATA.BAK can tell whether the database was moved
    // there or the older backup stayed.
    test::write_bytes(dir.file("DATA.DIR"), "old database");
    test::write_bytes(dir.file("DATA.BAK"), "older backup");
    save_as(dir.file("DATA.DIR"));
    EXPECT_EQ(test::read_bytes(dir.file("DATA.BAK")), "old database");
    EXPECT_EQ(test::read_bytes(dir.file("DATA.DIR")).substr(0, 9), "TALLYVOL\n");
    EXPECT_TRUE(screen_has("Erasing old .BAK file"));
    EXPECT_TRUE(screen_has("Old file renamed " + dir.file("DATA.BAK")));
}

TEST_F(SaveTest, WithoutBackupsAnExistingFileNeedsAYes) {
    settings().create_bak = 0;
    test::write_bytes(dir.file("DATA.DIR"), "old database");
    // The n refuses to overwrite, and the blank ends the pause after "Database not saved".
    save_as(dir.file("DATA.DIR"), {'n', ' '});
    EXPECT_TRUE(screen_has("already exists, OK to overwrite it (Y/N)? N"));
    EXPECT_TRUE(screen_has("Database not saved"));
    EXPECT_EQ(test::read_bytes(dir.file("DATA.DIR")), "old database");
    // A refused save must leave the flag set, or the unsaved data could later be dropped without a
    // warning.
    EXPECT_TRUE(catalog().changed);
    save_as(dir.file("DATA.DIR"), {'y'});
    EXPECT_EQ(test::read_bytes(dir.file("DATA.DIR")).substr(0, 9), "TALLYVOL\n");
    EXPECT_FALSE(test::exists(dir.file("DATA.BAK")));
}

TEST_F(SaveTest, RefusedNames) {
    struct Case {
        const char* name;
        bool create_bak;
        const char* message;  // null: saved
    } cases[] = {
        {"DATA.BAK", true, "You don't really want to use .BAK as the file extension do you?"},
        {"DATA.BAK", false, nullptr},
        {"MY DATA.DIR", true, "You don't really want a blank in the middle"},
        {"TRAILING.DIR   ", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This sets up a new terminal for each case, so text from the case before cannot satisfy a
        // check; term has to be pointed at it again below.
        test::use_headless();
        test::make_tables(50, 10, 5);
        test::add_test_disk("WORK");
        // The extension .BAK is refused just while backups are made, when the database and its
        // backup would have the same name. Without backups the same name is accepted.
        settings().create_bak = c.create_bak;
        term = static_cast<platform::HeadlessTerminal*>(&platform::terminal());
        // A refusal pauses for a key; a successful save needs none.
        if (c.message)
            save_as(dir.file(c.name), {' '});
        else
            save_as(dir.file(c.name));
        if (c.message) {
            EXPECT_TRUE(screen_has(c.message));
        } else {
            // Blanks at the end are dropped from the name, so "TRAILING.DIR" followed by three
            // blanks is saved as TRAILING.DIR. Blanks in the middle are refused.
            std::string saved = dir.file(c.name);
            while (saved.back() == ' ') saved.pop_back();
            EXPECT_TRUE(test::exists(saved)) << saved;
        }
    }
    EXPECT_FALSE(test::exists(dir.file("MY DATA.DIR")));
}

TEST_F(SaveTest, AnEmptyCatalogueIsNotSaved) {
    free_catalog();
    make_root();
    save_database();  // asks nothing
    EXPECT_TRUE(screen_has("No disks in database"));
    EXPECT_EQ(term->keys_left(), 0u);
}

TEST_F(SaveTest, AWriteProtectedDiskGivesTheCriticalErrorMessage) {
    // A disk image is never written: the drive behaves as a write-protected floppy.
    std::string image = dir.file("floppy.img");
    // A copy is mapped, so the fixture itself is not touched whatever the save does.
    std::filesystem::copy_file(std::string(TV_FIXTURES_DIR) + "/images/disk720.img", image);
    platform::map_drive('X', image);
    save_as("X:\\DATA.DIR", {' '});
    EXPECT_TRUE(screen_has("Can't write, check disk for write protection"));
    EXPECT_TRUE(catalog().changed);
}

// The kind of a directory entry, without following links: 'f' file, 'p' FIFO,
// 'c' character device, '-' none.
char kind_of(const std::string& path) {
    // lstat looks at the entry itself; a symbolic link therefore comes out as '?' and not as the
    // kind of its target.
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return '-';
    if (S_ISFIFO(st.st_mode)) return 'p';
    if (S_ISCHR(st.st_mode)) return 'c';
    return S_ISREG(st.st_mode) ? 'f' : '?';
}

// Makes a node of this kind ('p' or 'c', a private copy of /dev/null's device);
// false when the system refuses.
bool make_node(const std::string& path, char kind) {
    if (kind == 'p') return mkfifo(path.c_str(), 0600) == 0;
    // Creating a device normally takes extra privileges, so a refusal is expected on many systems
    // and makes the caller skip.
    return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

TEST_F(SaveTest, ANodeIsNeverMovedOrReplaced) {
    struct Case {
        const char* label;
        const char* node_name;  // DATA.DIR or DATA.BAK is the node
        char kind;
        const char* message;
        const char* reason;  // the line after the message, when there is one
    } cases[] = {
        {"a FIFO as the database", "DATA.DIR", 'p', "Unable to open file ", "not a regular file"},
        {"a device as the database", "DATA.DIR", 'c', "Unable to open file ", "not a regular file"},
        {"a FIFO as the backup", "DATA.BAK", 'p', "Unable to erase old .BAK file", ""},
        {"a device as the backup", "DATA.BAK", 'c', "Unable to erase old .BAK file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh directory for each case lets the count of entries further down be exact.
        test::TempDir here;
        if (!make_node(here.file(c.node_name), c.kind)) GTEST_SKIP() << "cannot make nodes";
        bool bak_is_node = std::string(c.node_name) == "DATA.BAK";
        // With the node in the place of the backup, the database must be an ordinary file, so that
        // the save gets as far as erasing the old backup.
        if (bak_is_node) test::write_bytes(here.file("DATA.DIR"), "old database");
        term->clear_stream();
        // The second attempt shows that the first one left nothing that lets the next succeed. A
        // FIFO has to be recognised before it is opened in the ordinary way, because opening it
        // for writing waits until there is a reader.
        for (int attempt = 0; attempt < 2; ++attempt) save_as(here.file("DATA.DIR"), {' '});
        EXPECT_TRUE(screen_has(c.message));
        if (*c.reason) {
            EXPECT_TRUE(screen_has(c.reason));
        }
        EXPECT_EQ(kind_of(here.file(c.node_name)), c.kind);
        // The other name: no backup may appear when the database is the node, and the database
        // must still be a file when the backup is.
        EXPECT_EQ(kind_of(here.file(bak_is_node ? "DATA.DIR" : "DATA.BAK")),
                  bak_is_node ? 'f' : '-');
        if (bak_is_node) {
            EXPECT_EQ(test::read_bytes(here.file("DATA.DIR")), "old database");
        }
        // Just the node, or the node and the old database.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(here.path()), {}),
                  bak_is_node ? 2 : 1)
            << "a temporary file was left";
        EXPECT_TRUE(catalog().changed);
    }
}

TEST_F(SaveTest, SavesOnAFullOrReadOnlyDiskKeepTheDatabaseAndItsBackup) {
    // The comments alone take 40 times 51 bytes, 2040 in all, so the new file needs real space.
    for (int i = 0; i < 40; ++i)
        test::add_test_file(0, 0, "FILE", "TXT", 100, dos_date(1993, 3, 3), dos_time(1, 2, 4),
                            "a comment long enough to need some room on the disk");
    const uint32_t files = catalog().file_count;
    test::SmallDisk disk(16);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs";
    test::write_bytes(disk.file("DATA.DIR"), "old database");
    test::write_bytes(disk.file("DATA.BAK"), "older backup");
    // Filled after the two old files are written, so that they are complete and the new database
    // finds no room.
    disk.fill("FILLER");
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Twice on the full disk, then once more with it read-only.
        SCOPED_TRACE(attempt);
        if (attempt == 2) {
            ASSERT_TRUE(disk.make_read_only());
        }
        term->clear_stream();
        save_as(disk.file("DATA.DIR"), {' '});
        EXPECT_TRUE(screen_has(attempt < 2 ? "Error writing file"
                                           : "Can't write, check disk for write protection"));
        // The old database may be renamed only when the new one has been written in full; a rename
        // before that would lose the backup for a save that fails.
        EXPECT_FALSE(screen_has("Old file renamed"));
        EXPECT_EQ(test::read_bytes(disk.file("DATA.DIR")), "old database");
        EXPECT_EQ(test::read_bytes(disk.file("DATA.BAK")), "older backup");
        // No unfinished file may stay behind next to the three known names.
        EXPECT_EQ(disk.listing(), "DATA.BAK DATA.DIR FILLER ");
        EXPECT_TRUE(catalog().changed);
    }
    // Everything is still there to be saved elsewhere.
    save_as(dir.file("OTHER.DIR"));
    EXPECT_TRUE(screen_has("Ready"));
    EXPECT_FALSE(catalog().changed);
    // Emptied first, so the records counted below can only come from the file.
    free_catalog();
    make_root();
    ASSERT_TRUE(load_database(dir.file("OTHER.DIR"), false));
    EXPECT_EQ(catalog().file_count, files);
}

TEST_F(SaveTest, TheMessagesComeInTheirOrderAndALinkStaysALink) {
    test::write_bytes(dir.file("REAL.DIR"), "old database");
    std::filesystem::create_symlink(dir.file("REAL.DIR"), dir.file("LINK.DIR"));
    save_as(dir.file("LINK.DIR"));
    std::string shown;
    // The rows are joined from top to bottom, so a smaller position in the text means a line
    // higher on the screen.
    for (int y = 0; y < 25; ++y) shown += row(y) + "\n";
    size_t renamed = shown.find("Old file renamed");
    size_t saving = shown.find("Saving to file");
    size_t ready = shown.find("Ready");
    // This one needs the check: with "Ready" missing, its position would be the largest value and
    // the comparison below would pass. A missing text before it makes a comparison fail by itself.
    ASSERT_NE(ready, std::string::npos) << shown;
    EXPECT_LT(renamed, saving);
    EXPECT_LT(saving, ready);
    // The new content must be reached through the link without replacing it, and the backup takes
    // its name from the link, not from REAL.DIR.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("LINK.DIR")));
    EXPECT_EQ(test::read_bytes(dir.file("LINK.DIR")).substr(0, 9), "TALLYVOL\n");
    EXPECT_EQ(test::read_bytes(dir.file("LINK.BAK")), "old database");
}

}  // namespace
}  // namespace tv
