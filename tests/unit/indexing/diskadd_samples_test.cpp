// The sample data of `make run`: its configuration file, written here from the
// settings it stands for, and its floppy images, indexed in one run.
//
// TV_WRITE_SAMPLES=1 unit_indexing --gtest_filter='Samples.*' writes
// samples/SAMPLE.CNF anew after a change of the settings below, and
// samples/SAMPLE.DIR, the catalogue of the four sample disks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "catalog/catalog.h"
#include "catalog/config_file.h"
#include "catalog/database.h"
#include "catalog_fixture.h"
#include "core/program.h"
#include "core/settings.h"
#include "indexing/diskadd.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "support/indexing_fixture.h"

namespace tv {
namespace {

const std::string kSamples = std::string(TV_SOURCE_DIR) + "/samples";

// The settings of the sample configuration: the start-up defaults, with the
// indexing options the sample disks show off.
void sample_settings() {
    reset_settings();
    apply_setting_defaults();
    Settings& s = settings();
    s.index_hidden = 1;
    s.use_descriptions = 1;
    s.extract_comments = 1;
    s.ask_before_replacing = 1;
    s.make_id_entries = 1;
    // A colour terminal's screen, as the program finds it on most terminals.
    s.method = s.menu_method = kMethodVga;
    s.video_segment = 0xB800;
    s.use_color = 1;
}

class Samples : public test::IndexingTest {};

TEST_F(Samples, TheConfigurationIsWhatTheGeneratorWrites) {
    sample_settings();
    test::TempDir dir;
    ASSERT_TRUE(write_configuration_file(dir.file("SAMPLE.CNF")));
    std::string written = test::read_bytes(dir.file("SAMPLE.CNF"));
    if (const char* w = std::getenv("TV_WRITE_SAMPLES"); w && *w == '1')
        test::write_bytes(kSamples + "/SAMPLE.CNF", written);
    EXPECT_EQ(test::read_bytes(kSamples + "/SAMPLE.CNF"), written)
        << "samples/SAMPLE.CNF is out of date: run with TV_WRITE_SAMPLES=1";
}

// With the sample configuration, the changer over the sample images gives four
// disks in one run; the third, without a label, is named by hand.  The sample
// database holds what this run catalogues.
TEST_F(Samples, TheSampleDisksIndexInOneRun) {
    program().config_name = kSamples + "/SAMPLE.CNF";
    ASSERT_EQ(getconf(1), 0);
    test::make_tables(400, 60, 20);
    platform::map_drive('A', kSamples + "/*.img");
    keys("  ");         // UTILITIES, LETTERS
    keys(" Eblank\r");  // the disk without a label
    keys(" ");          // ARCHIVES
    keys(" n");         // the drive is empty: give up
    diskadd(IndexMode::Normal);
    Catalog& c = catalog();
    ASSERT_EQ(c.disk_count, 4);
    EXPECT_STREQ(c.disk_table[0].name, "UTILITIES  ");
    EXPECT_STREQ(c.disk_table[1].name, "LETTERS    ");
    EXPECT_STREQ(c.disk_table[2].name, "BLANK      ");
    EXPECT_STREQ(c.disk_table[3].name, "ARCHIVES   ");
    EXPECT_EQ(c.disk_table[0].bootable, 'Y');
    EXPECT_EQ(c.disk_table[0].subdirs, 3);
    EXPECT_EQ(c.disk_table[1].files, 5);  // the hidden NOTES.TXT too
    int described = 0, members = 0, pictures = 0;
    for (uint16_t i = 0; i < c.file_count; ++i) {
        described += file_at(i).comment != nullptr;
        members += file_at(i).is_member();
        pictures += std::strcmp(file_at(i).ext, "GIF") == 0 && file_at(i).category != nullptr;
    }
    EXPECT_GE(described, 3);
    EXPECT_GT(members, 10);
    EXPECT_EQ(pictures, 2);
    EXPECT_EQ(term->keys_left(), 0u);

    test::TempDir dir;
    auto f = platform::open_file(dir.file("SAMPLE.DIR"), platform::OpenMode::Write);
    ASSERT_TRUE(f && write_catalog(*f) && f->close());
    if (const char* w = std::getenv("TV_WRITE_SAMPLES"); w && *w == '1')
        test::write_bytes(kSamples + "/SAMPLE.DIR", test::read_bytes(dir.file("SAMPLE.DIR")));
    // The committed database matches this run but for the dates the disks were indexed.
    std::string committed = test::read_bytes(kSamples + "/SAMPLE.DIR");
    std::string now = test::read_bytes(dir.file("SAMPLE.DIR"));
    ASSERT_EQ(committed.size(), now.size())
        << "samples/SAMPLE.DIR is out of date: run with TV_WRITE_SAMPLES=1";
    const size_t disks = 14 + 6, record = 26, date = 11 + 12;
    for (int d = 0; d < 4; ++d)
        for (size_t b = 0; b < 2; ++b)
            committed[disks + d * record + date + b] = now[disks + d * record + date + b];
    EXPECT_EQ(committed, now) << "samples/SAMPLE.DIR is out of date: run with TV_WRITE_SAMPLES=1";
}

}  // namespace
}  // namespace tv
