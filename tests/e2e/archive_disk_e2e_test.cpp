// A floppy image of archives and pictures indexed in the real program: every
// member lands in the catalogue and every picture carries its size.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "catalog/catalog.h"
#include "catalog/database.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "core/program.h"
#include "tallyvol_run.h"

namespace tv::e2e {
namespace {

// Takes one disk image through indexing, saving and reloading, and checks only the reloaded
// catalogue, so a value lost on its way through the database file fails here too. One walk over
// the file table fills two maps: a member counts towards its parent archive's NAME.EXT, and any
// other record with a category stores that text under its own NAME.EXT. The expectations after the
// loop read only these maps.
TEST(ArchiveDisk, MembersAndPictureSizesAreCatalogued) {
    TallyvolRun run;
    SessionOptions options;
    options.env["TVLDRIVE_A"] = std::string(TV_FIXTURES_DIR) + "/archive_disk/archdisk.img";
    run.start_to_main_menu(options);
    ASSERT_NO_FATAL_FAILURE(run.index_one_disk("ARCHIVES"));
    ASSERT_NO_FATAL_FAILURE(run.save_and_quit());
    ASSERT_NO_FATAL_FAILURE(run.load_saved());
    Catalog& c = catalog();
    ASSERT_EQ(c.disk_count, 1);
    // Members per archive, and the categories of the pictures.
    std::map<std::string, int> members;
    std::map<std::string, std::string> categories;
    for (uint16_t i = 0; i < c.file_count; ++i) {
        const FileRecord& f = c.file_table[i];
        if (f.is_member()) {
            // A parent stands earlier in the table than its members; the check also keeps the
            // index on the next line in range.
            ASSERT_LT(f.parent, i);
            const FileRecord& a = c.file_table[f.parent];
            ++members[std::string(a.name) + "." + a.ext];
        } else if (f.category) {
            categories[std::string(f.name) + "." + f.ext] = f.category;
        }
    }
    for (const char* archive :
         {"MEMBERS.ZIP", "SFX.ZIP", "STORE.ARC", "EXTCMT.PAK", "DOCS.ARJ", "LEVEL0.LZH",
          "LEVEL2.LZH", "DELCMT.ZOO", "SECTORS.LBR", "PLAIN.HYP"})
        EXPECT_GT(members[archive], 0) << archive;
    // Looking up an absent key gives 0, so these two hold when no record names the file as its
    // parent.
    EXPECT_EQ(members["BACKUP.ABC"], 0);
    EXPECT_EQ(members["README.TXT"], 0);
    EXPECT_EQ(categories["COLOR256.GIF"], "320x200x256");
    EXPECT_EQ(categories["GRAY256.GIF"], "320x200x256, monochrome");
    // The tail compared is 14 characters long: 4 for "x2, " and 10 for "monochrome".
    EXPECT_EQ(categories["TIFBILEV.TIF"].substr(categories["TIFBILEV.TIF"].size() - 14),
              "x2, monochrome");
    EXPECT_EQ(categories.size(), 7u);
    reset_catalog();
}

}  // namespace
}  // namespace tv::e2e
