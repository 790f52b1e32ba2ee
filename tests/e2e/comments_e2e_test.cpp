// Auto-comment in the real program: a sample floppy indexed with "Auto-Comment"
// switched on in the indexing menu, the help toggled, two files commented with
// F5, a third viewed with F9, the database saved and its comments read back.
#include <gtest/gtest.h>

#include <string>

#include "catalog/catalog.h"
#include "catalog/database.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "core/settings.h"
#include "tallyvol_run.h"

namespace tv::e2e {
namespace {

const char* text_of(const char* p) {
    return p ? p : "";
}

TEST(Comments, AutoCommentAfterIndexingIsSavedAndReadsBack) {
    TallyvolRun run;
    std::string image = run.dir.file("letters.img");
    test::write_bytes(image,
                      test::read_bytes(std::string(TV_SOURCE_DIR) + "/samples/2-letters.img"));
    // Without .ID entries the disk's first records are its files; the function
    // keys in their plain order.
    test::use_headless();
    apply_setting_defaults();
    settings().make_id_entries = 0;
    settings().ibm_function_keys = 0;
    write_default_configuration(run.dir.file("MY.CNF"));
    test::make_tables(50, 10, 5);
    auto f = platform::open_file(run.dir.file("MY.DIR"), platform::OpenMode::Write);
    ASSERT_TRUE(f && write_catalog(*f) && f->close());

    SessionOptions options;
    options.env["TVLDRIVE_A"] = image;
    run.start({"MY", "="}, options);
    TmuxSession& s = run.s();
    ASSERT_TRUE(s.wait_for("Tallyvol Main Menu")) << s.screen();
    s.keys("a");
    ASSERT_TRUE(s.wait_for("Tallyvol Indexing Menu")) << s.screen();
    s.keys("c");  // "Auto-Comment": NO -> YES
    s.settle();
    s.keys("i");
    ASSERT_TRUE(s.wait_for("Hit space bar to read next disk from drive A")) << s.screen();
    s.keys("Space");
    ASSERT_TRUE(s.wait_for("Add comments menu")) << s.screen();
    ASSERT_TRUE(s.wait_for("MOTHER.TXT")) << s.screen();
    // Alt-F1 and Shift-F1 as tmux sends them toggle the help: the macro table,
    // then the function keys again.
    s.keys("M-F1");
    ASSERT_TRUE(s.wait_for(" A: ")) << s.screen();
    EXPECT_EQ(s.screen().find("copy comment"), std::string::npos) << s.screen();
    s.keys("S-F1");
    ASSERT_TRUE(s.wait_for("F 1 - copy comment")) << s.screen();
    EXPECT_EQ(s.screen().find(" A: "), std::string::npos) << s.screen();
    s.type("Dear mother");
    s.keys("F5");
    ASSERT_TRUE(s.wait_for("BROTHER.TXT")) << s.screen();
    s.type("Little brother");
    s.keys("F5");
    ASSERT_TRUE(s.wait_for("OFFER.TXT")) << s.screen();
    s.keys("F9");
    ASSERT_TRUE(s.wait_for("At end-of-file, HOME for top-of-file or F10 to return")) << s.screen();
    EXPECT_NE(s.screen().find("please find our offer enclosed."), std::string::npos) << s.screen();
    s.keys("F10");
    ASSERT_TRUE(s.wait_for("F 9 - view file")) << s.screen();
    s.keys("F10");
    ASSERT_TRUE(s.wait_for("Hit space bar to read next disk from drive A")) << s.screen();
    s.keys("Enter");
    s.settle();
    s.keys("Escape");
    ASSERT_TRUE(s.wait_for("Tallyvol Main Menu")) << s.screen();
    s.settle();
    ASSERT_NO_FATAL_FAILURE(run.save_and_quit());
    ASSERT_NO_FATAL_FAILURE(run.load_saved("MY.DIR"));
    Catalog& c = catalog();
    ASSERT_EQ(c.disk_count, 1);
    ASSERT_GE(c.file_count, 3);
    EXPECT_STREQ(file_at(0).name, "MOTHER");
    EXPECT_STREQ(text_of(file_at(0).comment), "Dear mother");
    EXPECT_STREQ(file_at(1).name, "BROTHER");
    EXPECT_STREQ(text_of(file_at(1).comment), "Little brother");
    EXPECT_EQ(file_at(2).comment, nullptr);
    reset_catalog();
}

}  // namespace
}  // namespace tv::e2e
