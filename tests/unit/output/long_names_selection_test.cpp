// Selecting by long names: the name lists (option 1, its rejection -1 and the
// quick find) match the whole typed pattern against the long name as a shell
// glob; the universal search strings look into long names and long paths.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "core/settings.h"
#include "output/listing/listing.h"
#include "output/selection/selection.h"
#include "output_fixture.h"
#include "platform/memory.h"

namespace tv {
namespace {

using namespace test;  // the sample file indices

// The selected indices stand in the order of the subset, since the two vectors are compared
// element by element.
struct SelectCase {
    const char* name;
    const char* typed;  // the option line and the answers, '\r' for Enter
    std::vector<int> selected;
};

class LongNameSelectionTest : public OutputTest {
  protected:
    void SetUp() override {
        OutputTest::SetUp();
        // Long names need the files that the base SetUp has just built. Two of them begin with the
        // same word in different case, so a pattern must tell them apart by what follows.
        set_long(kAbc, "changelog.Debian.gz");
        set_long(kAbd, "Changelog");
        set_long(kGuide, "User Guide.doc");
        set_long(kMemberB, "b member notes.txt");
        catalog().subdir_long_paths[1] = mem::copy_text("\\Documents for users");
    }
    // Each case typed into the selection, which keeps exactly its files.
    void expect_selections(std::span<const SelectCase> cases) {
        for (const SelectCase& c : cases) {
            SCOPED_TRACE(c.name);
            term->type(c.typed);
            EXPECT_EQ(select_files(0), 0);
            EXPECT_EQ(subset(), c.selected);
            // The rounds share one terminal: a key left here would be read as the start of the
            // next round's answers.
            EXPECT_EQ(term->keys_left(), 0u);
        }
    }
    static void set_long(int file, const char* name) {
        file_at(static_cast<uint16_t>(file)).long_name = mem::copy_text(name);
    }
};

// Indices in ascending order: all_except(kAbc) gives 0, 1, 3 and on to 19, so 19 of the 20 sample
// files.
std::vector<int> all_except(int left_out) {
    std::vector<int> v;
    for (int i = 0; i < kSampleFiles; ++i)
        if (i != left_out) v.push_back(i);
    return v;
}

TEST_F(LongNameSelectionTest, NameListsMatchTheLongNameAsAGlob) {
    // Plain CHANGELOG takes only ABD.TXT, as changelog.Debian.gz goes on after those nine letters.
    // AB?.TXT passes over ABCZ.TXT, which has one letter too many.
    const SelectCase cases[] = {
        {"a prefix of the long name", "1\rCHANGELOG*\r\r", {kAbc, kAbd}},
        {"the long name's last extension", "1\r*.GZ\r\r", {kAbc}},
        {"a glob inside the name", "1\r*DEBIAN*\r\r", {kAbc}},
        {"'?' is one character", "1\rCHANGELO?\r\r", {kAbd}},
        {"the whole name, not a part", "1\rCHANGELOG\r\r", {kAbd}},
        {"8.3 and long names both count", "1\rABB.TXT\rUSER*\r\r", {kAbb, kGuide}},
        {"a member by its long name", "1\rB MEMBER*\r\r", {kMemberB}},
        {"the 8.3 patterns as before", "1\rAB?.TXT\r\r", {kAbc, kAbd, kAbb}},
        {"rejection by long name", "-1\r*.GZ\r\r", all_except(kAbc)},
    };
    expect_selections(cases);
}

TEST_F(LongNameSelectionTest, TheConfiguredExceptionsStayWithThe83Names) {
    free_spec_list(settings().exceptions);
    // The pattern would fit the long names of ABC.TXT and ABD.TXT, so a full count of 20 shows
    // that exceptions disregard them.
    settings().exceptions = new_spec_entry("CHANGELOG", "*");
    set_whole_pattern(*settings().exceptions, "CHANGELOG*");
    term->type("13\r");
    EXPECT_EQ(select_files(0), 0);
    EXPECT_EQ(subset().size(), static_cast<size_t>(kSampleFiles));
}

TEST_F(LongNameSelectionTest, SearchStringsLookIntoLongNamesAndLongPaths) {
    // FOR USERS stands only in the long path set for \DOCS. The two archive members are expected
    // too, though they are filed under PROG.ARJ.
    const SelectCase cases[] = {
        {"a part of a long name", "17\rDEBIAN\r\r", {kAbc}},
        {"a part of a long path",
         "17\rFOR USERS\r\r",
         {kDocsId, kGuide, kProg, kMemberReadme, kMemberB}},
        {"as before on the 8.3 name", "17\rGUIDE\r\r", {kGuide}},
    };
    expect_selections(cases);
}

TEST_F(LongNameSelectionTest, QuickFindFindsByLongName) {
    settings().show_long_names = 1;
    term->type("CHANGELOG*\r\r");
    term->push_key(' ');
    list_files(kQuickFind);
    EXPECT_NE(shown().find("changelog.Debian.gz"), std::string::npos) << shown();
    // The find is case-sensitive, so neither changelog.Debian.gz nor the typed CHANGELOG* can
    // satisfy it.
    EXPECT_NE(shown().find("Changelog"), std::string::npos);
    EXPECT_EQ(shown().find("User Guide"), std::string::npos);
}

}  // namespace
}  // namespace tv
