// Indexing in the real program: a disk image read from the indexing menu, the
// database written, and the file read back.
#include <gtest/gtest.h>

#include <string>

#include "catalog/catalog.h"
#include "catalog/database.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "core/program.h"
#include "tallyvol_run.h"

namespace tv::e2e {
namespace {

TEST(Indexing, AnImageIndexedFromTheMenuIsSavedAndReadsBack) {
    TallyvolRun run;
    std::string image = run.dir.file("small.img");
    test::write_bytes(image,
                      test::read_bytes(std::string(TV_FIXTURES_DIR) + "/images/disk360.img"));
    SessionOptions options;
    options.env["TVLDRIVE_A"] = image;
    run.start_to_main_menu(options);

    ASSERT_NO_FATAL_FAILURE(run.index_one_disk("SMALL"));
    ASSERT_NO_FATAL_FAILURE(run.save_and_quit());
    ASSERT_NO_FATAL_FAILURE(run.load_saved());
    Catalog& c = catalog();
    ASSERT_EQ(c.disk_count, 1);
    const DiskRecord& d = c.disk_table[0];
    EXPECT_STREQ(d.name, "SMALL      ");
    EXPECT_EQ(d.bootable, 'Y');
    EXPECT_EQ(d.subdirs, 2);
    EXPECT_EQ(d.files, 44);           // COMMAND.COM, AUTOEXEC.BAT, two LIST.COM, forty TOOLn.DAT
    EXPECT_EQ(c.file_count, 44 + 3);  // and the .ID entries of the disk and its two subdirectories
    ASSERT_EQ(c.subdir_count, 3);
    EXPECT_STREQ(c.subdir_paths[1], "\\UTIL");
    EXPECT_STREQ(c.subdir_paths[2], "\\UTIL\\OLD");
    reset_catalog();
}

}  // namespace
}  // namespace tv::e2e
