// Every good image read by this volume and by mtools gives the same tree.  Skipped
// when mtools is not installed.
#include <gtest/gtest.h>

#include "platform/critical_error.h"
#include "support/fat_fixtures.h"
#include "support/fat_mtools.h"

namespace tv::platform {
namespace {

using test::fat_cross_check;
using test::fat_image;
using test::run_mtools;
using test::shell_quote;

class FatImageMtools : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::have_mtools()) GTEST_SKIP() << "mtools is not installed";
        install_guard();
    }
    void TearDown() override { remove_guard(); }
};
TEST_F(FatImageMtools, CommittedImages) {
    for (const char* name : {"disk144.img", "disk720.img", "disk360.img", "disk160.img"}) {
        fat_cross_check(fat_image(name), fat_image(name));
    }
    fat_cross_check(fat_image("hd16.img"), fat_image("hd16.img") + "@@" + std::to_string(63 * 512));
    fat_cross_check(fat_image("nobpb160.img"), fat_image("disk160.img"));
}

// The other early floppies, made here and then stripped of their parameter block.
TEST_F(FatImageMtools, EarlyFloppiesMadeNow) {
    test::FatScratchDir dir;
    for (const char* size : {"180", "320"}) {
        std::string image = dir.path(std::string("f") + size + ".img");
        run_mtools("mformat", image, std::string("-C -f ") + size + " ::");
        test::write_host_file(dir.path("A.TXT"), "early floppy\r\n");
        run_mtools("mcopy", image, shell_quote(dir.path("A.TXT")) + " ::/A.TXT");
        std::string blank = dir.copy(image, std::string("blank") + size + ".img");
        std::string bytes = test::read_host_file(blank);
        std::fill(bytes.begin(), bytes.begin() + 512, '\0');
        test::write_host_file(blank, bytes);
        fat_cross_check(image, image);
        fat_cross_check(blank, image);
    }
}

}  // namespace
}  // namespace tv::platform
