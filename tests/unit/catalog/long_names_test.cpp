// A long name or long path is kept only when it says more than the 8.3 fields.
#include "catalog/long_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "platform/memory.h"

namespace tv {
namespace {

// Checks that set_long_name and set_subdir_long_path store a text only when it differs from the
// 8.3 form already held, and otherwise leave a null pointer. The record tests fill name and ext
// first, since the setter compares against them. A true result does not mean that something was
// stored, so the tests look at the stored pointer as well. The records are locals outside the
// catalogue, so the tests release their long names themselves.
class LongNames : public test::ConsoleTest {
  protected:
    void SetUp() override {
        test::use_headless(kMethodDos);
        test::make_tables(20, 10, 4);
    }
};

// The comparison is byte for byte: README.txt differs from README.TXT only in case and is kept. A
// name without extension has no dot in its 8.3 form, so MAKEFILE. is kept too. An empty text
// stores nothing.
TEST_F(LongNames, KeptOnlyWhenTheNameDiffersInAnyWay) {
    struct Case {
        const char* name;
        const char* ext;
        std::string medium;
        const char* kept;  // null: no long name
    } cases[] = {
        {"README", "TXT", "README.TXT", nullptr},
        {"MAKEFILE", "", "MAKEFILE", nullptr},
        {"README", "TXT", "readme.txt", "readme.txt"},
        {"README", "TXT", "README.txt", "README.txt"},
        {"MAKEFILE", "", "Makefile", "Makefile"},
        {"MAKEFILE", "", "MAKEFILE.", "MAKEFILE."},
        {"CHANGE~1", "GZ", "changelog.Debian.gz", "changelog.Debian.gz"},
        {"", "PRO", ".profile", ".profile"},
        {"A", "B", "A.BC", "A.BC"},
        {"AB", "", "A.B", "A.B"},
        {"NAME", "X", std::string("n\xff\x01.x", 5), "n\xff\x01.x"},
        {"README", "TXT", "", nullptr},
    };
    for (const Case& k : cases) {
        FileRecord r;
        std::strcpy(r.name, k.name);
        std::strcpy(r.ext, k.ext);
        ASSERT_TRUE(set_long_name(r, k.medium.data(), k.medium.size())) << k.medium;
        if (k.kept)
            EXPECT_STREQ(r.long_name, k.kept) << k.medium;
        else
            EXPECT_EQ(r.long_name, nullptr) << k.medium;
        mem::release(r.long_name);
    }
}

TEST_F(LongNames, OnlyTheGivenBytesAreTaken) {
    FileRecord r;
    std::strcpy(r.name, "README");
    std::strcpy(r.ext, "TXT");
    const char text[] = "readme.txt and more";
    // Ten bytes end exactly after readme.txt; the source goes on, so the setter must add the
    // terminator itself.
    ASSERT_TRUE(set_long_name(r, text, 10));
    EXPECT_STREQ(r.long_name, "readme.txt");
    mem::release(r.long_name);
}

TEST_F(LongNames, NoMemoryLeavesTheRecordWithout) {
    FileRecord r;
    std::strcpy(r.name, "README");
    std::strcpy(r.ext, "TXT");
    // A budget equal to the bytes in use makes the next allocation fail.
    mem::set_budget(mem::used_bytes());
    EXPECT_FALSE(set_long_name(r, "readme.txt", 10));
    EXPECT_EQ(r.long_name, nullptr);
    EXPECT_FALSE(set_subdir_long_path(0, "\\Games"));
    EXPECT_EQ(subdir_long_path(0), nullptr);
}

TEST_F(LongNames, SubdirectoryLongPathAgainstItsPath) {
    Catalog& c = catalog();
    int disk = test::add_test_disk("DISK");
    int games = test::add_test_subdir(disk, "\\GAMES");
    int doom = test::add_test_subdir(disk, "\\GAMES\\DOOMII~1");
    ASSERT_TRUE(set_subdir_long_path(games, "\\GAMES"));
    ASSERT_TRUE(set_subdir_long_path(doom, "\\GAMES\\Doom II Demo"));
    EXPECT_EQ(subdir_long_path(games), nullptr);
    EXPECT_STREQ(subdir_long_path(doom), "\\GAMES\\Doom II Demo");
    // Set again with the 8.3 path: the old long path goes.
    ASSERT_TRUE(set_subdir_long_path(doom, "\\GAMES\\DOOMII~1"));
    EXPECT_EQ(subdir_long_path(doom), nullptr);
    // A catalogue set up without the long-path table takes none.
    char** table = c.subdir_long_paths;
    c.subdir_long_paths = nullptr;
    EXPECT_TRUE(set_subdir_long_path(doom, "\\GAMES\\Doom II Demo"));
    // The table returns before the lookup, so that the real slot is read and shown to be
    // untouched.
    c.subdir_long_paths = table;
    EXPECT_EQ(subdir_long_path(doom), nullptr);
}

}  // namespace
}  // namespace tv
