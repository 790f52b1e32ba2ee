// Choosing disks for covers and labels: the size classes, the name patterns, the
// date range, and the answers that end the dialogue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "output/disk_selection.h"
#include "output_fixture.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

TEST(DiskSizeClass, Boundaries) {
    const struct {
        uint32_t total;
        int size_class;
    } cases[] = {
        {0, kFiveInch},         {362496, kFiveInch},       {699999, kFiveInch},
        {700000, kThreeInch},   {730112, kThreeInch},      {739999, kThreeInch},
        {740000, kOtherSize},   {1099999, kOtherSize},     {1100000, kFiveInch},
        {1213952, kFiveInch},   {1299999, kFiveInch},      {1300000, kThreeInch},
        {1457664, kThreeInch},  {2999999, kThreeInch},     {3000000, kOtherSize},
        {21309440, kOtherSize}, {0xFFFFFFFFu, kOtherSize},
    };
    for (const auto& c : cases) EXPECT_EQ(disk_size_class(c.total), c.size_class) << c.total;
}

// Four disks, each with its .ID entry and one file.
class DiskSelectionTest : public test::OutputTest {
  protected:
    void SetUp() override {
        OutputTest::SetUp();
        test::make_tables(50, 10, 10);
        add("WORK", dos_date(1993, 3, 1), 1457664);      // disk 0, files 0 and 1
        add("WORKDISK", dos_date(1993, 4, 1), 1213952);  // disk 1, files 2 and 3
        add("Work", dos_date(1992, 1, 5), 362496);       // disk 2, files 4 and 5
        add("ARCHIVE", dos_date(1994, 6, 1), 21309440);  // disk 3, files 6 and 7
    }
    static void add(const char* name, uint16_t date, uint32_t total) {
        int d = test::add_test_disk(name, date, total);
        test::add_test_file(d, 0, "", "ID", 0, 0, 0);
        test::add_test_file(d, 0, "FILE", "TXT");
    }
};

TEST_F(DiskSelectionTest, CriteriaFillTheSubsetListInFileOrder) {
    const struct {
        const char* typed;
        bool only_id;
        std::vector<int> selected;
    } cases[] = {
        {"\r", false, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"0\r", true, {0, 2, 4, 6}},
        {"1\rWO*\r", false, {0, 1, 2, 3, 4, 5}},
        // Padded to 11, so only WORK itself, in any letter case.
        {"1\rWORK\r", false, {0, 1, 4, 5}},
        {"1\rW?RK\r", true, {0, 4}},
        // The latest date left empty: no upper limit.
        {"2\r04/01/93\r\r", false, {2, 3, 6, 7}},
        {"2\r\r12/31/92\r", true, {4}},
        {"2\r03/01/93\r03/01/93\r", true, {0}},
        {"3\r3", false, {0, 1}},
        {"3\r5", true, {2, 4}},
        {"3\ro", true, {6}},
        {"1,3\rWO*\r5", true, {2, 4}},
        {"3 2\r3\r03/31/93\r", true, {0}},
    };
    for (const auto& c : cases) {
        catalog().previous_subset_valid = true;
        term->type(c.typed);
        ASSERT_EQ(select_disks(c.only_id), 0) << c.typed;
        EXPECT_EQ(term->keys_left(), 0u) << c.typed;
        EXPECT_EQ(subset(), c.selected) << c.typed;
        EXPECT_FALSE(catalog().previous_subset_valid);
    }
}

TEST_F(DiskSelectionTest, AnswersThatEndTheDialogueLeaveTheSubsetListAlone) {
    const struct {
        const char* typed;  // the answers, then the key that closes the message
        const char* message;
    } cases[] = {
        {"\033", ""},
        {"1,x\r ", "Error, bad selection option X"},
        {"1,2,3,0,1\r ", "Too many selection options"},
        {",\r ", "What?"},
        {"4\r ", "Illegal selection option 4"},
        {"1\r\033", ""},
        {"2\r\033", ""},
        {"3\r\033", ""},
        {"3\rx ", "Don't recognize that size"},
        {"1\rNONE\r ", "No disks match selection criteria"},
        {"1\r\r ", "No disks match selection criteria"},
    };
    for (const auto& c : cases) {
        Catalog& cat = catalog();
        cat.subset[0] = 7;
        cat.subset_count = 1;
        term->clear_stream();
        term->type(c.typed);
        EXPECT_EQ(select_disks(false), 1) << c.typed;
        EXPECT_EQ(term->keys_left(), 0u) << c.typed;
        EXPECT_NE(shown().find(c.message), std::string::npos) << c.typed;
        if (std::string(c.message).rfind("No disks", 0) != 0) {
            EXPECT_EQ(subset(), std::vector<int>{7}) << c.typed;
        }
    }
}

TEST_F(DiskSelectionTest, CriteriaStayUntilTheNextSelection) {
    term->type("1,3\rWO*\r3");
    ASSERT_EQ(select_disks(false), 0);
    EXPECT_FALSE(disk_rejected(0));
    EXPECT_TRUE(disk_rejected(1));  // a 1.2 MB floppy
    EXPECT_TRUE(disk_rejected(3));  // another name
    EXPECT_TRUE(disk_rejected(4));  // no such disk
    // A dialogue given up half way keeps the criteria of the last one.
    term->type("2\r\033");
    EXPECT_EQ(select_disks(false), 1);
    EXPECT_FALSE(disk_rejected(0));
    EXPECT_TRUE(disk_rejected(1));
}

}  // namespace
}  // namespace tv
