// DESCRIPT.ION: reading its lines, and giving the descriptions to the records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "core/settings.h"
#include "indexing/descriptions.h"
#include "indexing/diskadd.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "support/fat_fixtures.h"
#include "support/indexing_fixture.h"

namespace tv {
namespace {

using Lines = std::vector<std::string>;
using test::IndexingTest;

// Every line next_description delivers, as "NAME.EXT=description".
Lines descriptions_of(const std::string& content) {
    // The content goes through a real file because next_description reads from an open platform
    // file, not from a string.
    test::TempDir dir;
    test::write_bytes(dir.file("DESCRIPT.ION"), content);
    auto file = platform::open_file(dir.file("DESCRIPT.ION"), platform::OpenMode::Read);
    Lines out;
    // A failed open gives a line that no case expects, so it shows up as a mismatch. An empty list
    // would pass for the empty file.
    if (!file) return {"<cannot open>"};
    int64_t position = 0;
    Description d;
    // next_description takes the position by reference and moves it on, so each call continues
    // after the line before. The limit of 20 ends the loop if a broken reader never reports the
    // end.
    while (next_description(*file, position, d) && out.size() < 20)
        out.push_back(std::string(d.name) + "." + d.ext + "=" + d.text);
    return out;
}

// Rejected lines are followed by a good one, C.D, which shows that reading resumes at the next
// line. In "abcdefgh.ijkl x" the name takes 13 characters, so the blank is the 14th and comes too
// late; a full 8.3 name takes 12 and leaves the 13th for it.
TEST(Descriptions, Lines) {
    // Longer than a line can hold: "a.b " uses 4 of the 54 bytes, so 50 of the 60 x's are
    // delivered and the other 10 are dropped.
    std::string sixty(60, 'x');
    struct Case {
        const char* what;
        std::string content;
        Lines delivered;
    } cases[] = {
        {"lower case name", "readme.txt Read this first\n", {"README.TXT=Read this first"}},
        {"every line end",
         "a.b one\nc.d two\r\ne.f three\n\rg.h four\ri.j five",
         {"A.B=one", "C.D=two", "E.F=three", "G.H=four", "I.J=five"}},
        {"empty lines", "\n\r\n\na.b x\n\n", {"A.B=x"}},
        {"no extension", "makefile build rules\n", {"MAKEFILE.=build rules"}},
        {"Ctrl-Z ends the file",
         "a.b x\x1a"
         "c.d y\n",
         {"A.B=x"}},
        {"Ctrl-Z ends the line too", "a.b x\x1a", {"A.B=x"}},
        {"Ctrl-D ends the description", "a.b desc\x04more\nc.d y\n", {"A.B=desc", "C.D=y"}},
        {"blanks kept", "a.b  two  blanks \n", {"A.B= two  blanks "}},
        {"no blank within 13", "abcdefgh.ijkl x\nc.d y\n", {"C.D=y"}},
        {"name part too long", "abcdefghi.txt x\nc.d y\n", {"C.D=y"}},
        {"extension too long", "abc.text x\nc.d y\n", {"C.D=y"}},
        {"a line end before the blank", "abc\ndef.g x\n", {"DEF.G=x"}},
        {"54 bytes at most",
         "a.b " + sixty + "\nc.d y\n",
         {"A.B=" + std::string(50, 'x'), "C.D=y"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(descriptions_of(c.content), c.delivered) << c.what;
}

TEST_F(IndexingTest, DescriptionsBecomeComments) {
    // old.txt has no record and must be passed over, while readme.txt comes twice to show which
    // line counts.
    tree.file(
        "DESCRIPT.ION",
        "readme.txt Read this first\r\nold.txt Not here\nzip.zip Archive\nreadme.txt Read it now\n"
        "long.txt " +
            std::string(40, 'y') + "\n");
    int d = test::add_test_disk("WORK");
    test::add_test_file(d, 0, "README", "TXT", 1, dos_date(1993, 3, 3), 0, "earlier dir");
    // Taken after the first README and before the second, so two records with the same name lie on
    // either side of the boundary.
    uint32_t first = catalog().file_count;
    uint16_t readme = static_cast<uint16_t>(
        test::add_test_file(d, 0, "README", "TXT", 1, dos_date(1993, 3, 3), 0, "old"));
    uint16_t zip = static_cast<uint16_t>(test::add_test_file(d, 0, "ZIP", "ZIP"));
    // The member has the same name and extension as its archive, so only its place inside the
    // archive keeps it from getting the "Archive" line.
    uint16_t member = static_cast<uint16_t>(
        test::add_test_file(d, zip, "ZIP", "ZIP", 0, 0, 0, nullptr, nullptr, true));
    uint16_t other = static_cast<uint16_t>(test::add_test_file(d, 0, "OTHER", "TXT"));
    uint16_t longer = static_cast<uint16_t>(test::add_test_file(d, 0, "LONG", "TXT"));
    // Shorter than the 40 y's given to long.txt, so that comment must be cut to 30.
    settings().max_comment_length = 30;

    EXPECT_EQ(read_descriptions("A:\\", first), 0);  // the setting is off
    EXPECT_STREQ(file_at(readme).comment, "old");

    settings().use_descriptions = 1;
    EXPECT_EQ(read_descriptions("A:\\", first), 0);
    EXPECT_STREQ(file_at(0).comment, "earlier dir");       // before the directory's records
    EXPECT_STREQ(file_at(readme).comment, "Read it now");  // the later line wins
    EXPECT_STREQ(file_at(zip).comment, "Archive");
    EXPECT_EQ(file_at(member).comment, nullptr);
    EXPECT_EQ(file_at(other).comment, nullptr);
    EXPECT_STREQ(file_at(longer).comment, std::string(30, 'y').c_str());

    EXPECT_EQ(read_descriptions("A:\\NOWHERE\\", first), 0);  // no file: nothing to do

    // Out of memory for a copy.
    mem::set_budget(mem::used_bytes() + 16);
    // With only 16 bytes left above what is in use, the result is 1, unlike the 0 for a missing
    // file or a disabled setting.
    EXPECT_EQ(read_descriptions("A:\\", first), 1);
    mem::set_budget(mem::default_budget());
}

// The description file of the 1.44M image has LF and CR LF lines and lower-case
// names; the walk gives each file of its directory its line.
TEST_F(IndexingTest, TheWalkReadsEachDirectorysDescriptions) {
    settings().use_descriptions = 1;
    settings().index_hidden = 1;
    platform::map_drive('A', test::fat_image("disk144.img"));
    // The space starts reading the disk, and Enter at the next prompt ends the run.
    keys(" \r");
    diskadd(IndexMode::Normal);
    Lines commented;
    // Collecting every commented record, not just the expected ones, also catches a description
    // given to the wrong file.
    for (uint16_t i = 0; i < catalog().file_count; ++i)
        if (file_at(i).comment)
            commented.push_back(std::string(file_at(i).name) + "=" + file_at(i).comment);
    EXPECT_EQ(commented, (Lines{"COMMAND=Command interpreter", "README=Read this first",
                                "OLD=Oldest file", "NOTES=Lower-case name"}));
}

}  // namespace
}  // namespace tv
