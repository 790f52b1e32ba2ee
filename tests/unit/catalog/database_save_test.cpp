// "Write database to disk": the .BAK rotation, the refusals and a write-protected
// target.
#include <gtest/gtest.h>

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

namespace tv {
namespace {

class SaveTest : public test::ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        test::make_tables(50, 10, 5);
        test::add_test_disk("WORK");
        catalog().changed = true;
    }
    void TearDown() override { platform::unmap_all_drives(); }
    // Saves under a name typed at the prompt (the prompt starts from the current
    // default name, which the test replaces with Ctrl-End).
    void save_as(const std::string& name, std::initializer_list<uint16_t> answers = {}) {
        program().database_name = name;
        term->push_key(key::kEnter);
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
    save_as(dir.file("DATA.DIR"), {'n', ' '});
    EXPECT_TRUE(screen_has("already exists, OK to overwrite it (Y/N)? N"));
    EXPECT_TRUE(screen_has("Database not saved"));
    EXPECT_EQ(test::read_bytes(dir.file("DATA.DIR")), "old database");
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
        test::use_headless();
        test::make_tables(50, 10, 5);
        test::add_test_disk("WORK");
        settings().create_bak = c.create_bak;
        term = static_cast<platform::HeadlessTerminal*>(&platform::terminal());
        if (c.message)
            save_as(dir.file(c.name), {' '});
        else
            save_as(dir.file(c.name));
        if (c.message) {
            EXPECT_TRUE(screen_has(c.message));
        } else {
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
    std::filesystem::copy_file(std::string(TV_FIXTURES_DIR) + "/images/disk720.img", image);
    platform::map_drive('X', image);
    save_as("X:\\DATA.DIR", {' '});
    EXPECT_TRUE(screen_has("Can't write, check disk for write protection"));
    EXPECT_TRUE(catalog().changed);
}

}  // namespace
}  // namespace tv
