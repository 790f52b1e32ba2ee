// The volume listing: its orders on the sample catalogue (made by indexing the
// sample floppy images), the line layout in a file, exports, the duplicate
// listing after a merge, and paging on the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/database_dialogue.h"
#include "app/menu_engine.h"
#include "catalog/catalog.h"
#include "catalog/database.h"
#include "catalog/volume_order.h"
#include "catalog_fixture.h"
#include "console/screen.h"
#include "console_fixture.h"
#include "core/program.h"
#include "core/settings.h"
#include "output/output_target.h"
#include "output/volumes/volume_listing.h"
#include "platform/signals.h"
#include "platform/terminal/keys.h"
#include "support/indexing_fixture.h"

namespace tv {
namespace {

const std::string kSampleCatalogue = std::string(TV_SOURCE_DIR) + "/samples/SAMPLE.DIR";

std::vector<std::string> split_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

int count_in(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

class VolumeListingTest : public test::ConsoleTest {
  protected:
    void SetUp() override { use(kMethodDos); }
    void TearDown() override {
        reset_output_target();
        platform::clear_abort();
    }
    void use(uint16_t method) {
        term = &test::use_headless(method);
        reset_output_target();
        test::make_tables(200, 40, 80);
    }
    // The sample catalogue: UTILITIES, LETTERS, BLANK and ARCHIVES.
    static void load_samples() {
        test::load_catalog(kSampleCatalogue);
        program().database_name = "TALLYVOL.DIR";
    }
    // "List Volumes" to a disk file: the sort option, the comments answer, then
    // the destination keys from the file name on.
    std::string list_to_file(const std::string& option, const std::string& comments,
                             const std::string& after_name = "\r") {
        std::string name = dir.file("VOLS.TXT");
        term->type(option + comments + "d" + upper(name) + "\r" + after_name);
        vollist(kAskVolumeListing);
        EXPECT_EQ(term->keys_left(), 0u);
        std::string bytes = test::read_bytes(name);
        std::remove(name.c_str());
        return bytes;
    }
    std::string printed() const { return test::strip_controls(term->stream()); }
    test::TempDir dir;
};

// The disk names of a listing's lines, in order.
std::vector<std::string> names_listed(const std::string& bytes) {
    std::vector<std::string> names;
    for (const std::string& line : split_lines(bytes)) {
        if (line.size() < 70 || line.find("Volume Listing") != std::string::npos ||
            line.rfind("  Volume", 0) == 0)
            continue;
        std::string name = line.substr(0, 11);
        name.erase(name.find_last_not_of(' ') + 1);
        names.push_back(name);
    }
    return names;
}

TEST_F(VolumeListingTest, TheFourOrdersAndTableOrder) {
    load_samples();
    ASSERT_EQ(catalog().disk_count, 4);
    // Names with numbers, dates and an equal free space to tell the orders apart.
    std::memcpy(disk_at(1).name, "LETTERS10  ", 11);
    std::memcpy(disk_at(2).name, "BLANK2     ", 11);
    disk_at(1).date_indexed = dos_date(1993, 1, 1);
    disk_at(2).date_indexed = dos_date(2050, 2, 2);  // past 2043: the date word's top bit
    disk_at(2).free_bytes = disk_at(1).free_bytes;
    const struct {
        const char* option;
        std::vector<std::string> order;
    } cases[] = {
        {"0", {"ARCHIVES", "BLANK2", "LETTERS10", "UTILITIES"}},
        {"1", {"ARCHIVES", "UTILITIES", "BLANK2", "LETTERS10"}},
        {"2", {"BLANK2", "ARCHIVES", "UTILITIES", "LETTERS10"}},
        {"3", {"ARCHIVES", "UTILITIES", "BLANK2", "LETTERS10"}},
        {"u", {"UTILITIES", "LETTERS10", "BLANK2", "ARCHIVES"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names_listed(list_to_file(c.option, "n")), c.order) << c.option;
    }
    EXPECT_EQ(volume_sort_option(), kUnsorted);  // kept for the next listing
}

TEST_F(VolumeListingTest, AFileListingLineByLine) {
    load_samples();
    settings().use_form_feeds = 1;
    // An invalid option first.
    const std::vector<std::string> lines = split_lines(list_to_file("x0", "n"));
    EXPECT_NE(printed().find("Invalid sort option"), std::string::npos);
    const std::vector<std::string> expected = {
        "",
        "",
        "",
        std::string("TALLYVOL.DIR Volume Listing  1/ 1/93").append(36, ' ') + "page   1",
        "  Volume     bytes free   bytes total   files   subdirs   indexed   bootable",
        "ARCHIVES        707584       730112       40        2     5/ 6/94      N",
        "BLANK           159744       160256        1        0     5/ 6/94      N",
        "LETTERS         141824       160256        5        2     5/ 6/94      N",
        "UTILITIES       266240       362496        9        3     5/ 6/94      Y",
        "\f",
    };
    EXPECT_EQ(lines, expected);
}

// The form feed after the last page: only with headers, form feeds on and no
// pause at page breaks.
TEST_F(VolumeListingTest, TheFormFeedThatEndsAListing) {
    load_samples();
    const struct {
        const char* headers;  // the answer to the headers question
        int form_feeds, pause;
        bool ends_with_form_feed;
    } cases[] = {
        {"\r", 1, 0, true},
        {"n", 1, 0, false},
        {"\r", 0, 0, false},
        {"\r", 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.headers) + std::to_string(c.form_feeds) +
                     std::to_string(c.pause));
        settings().use_form_feeds = static_cast<uint16_t>(c.form_feeds);
        settings().pause_at_page_breaks = static_cast<uint16_t>(c.pause);
        const std::vector<std::string> lines = split_lines(list_to_file("0", "n", c.headers));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back() == "\f", c.ends_with_form_feed);
        EXPECT_EQ(lines[lines.size() - (c.ends_with_form_feed ? 2 : 1)].substr(0, 9), "UTILITIES");
    }
}

TEST_F(VolumeListingTest, ToAPrinterWithItsFormFeed) {
    load_samples();
    settings().printer_port = 1;  // LPT1
    const std::string name = dir.file("printed.prn");
    setenv("TVLPRN_LPT1", name.c_str(), 1);
    term->type("0np");
    vollist(kAskVolumeListing);
    unsetenv("TVLPRN_LPT1");
    EXPECT_EQ(term->keys_left(), 0u);
    const std::string out = test::read_bytes(name);
    // The offline check's carriage return, the top margin, the headings, the disks
    // and the form feed that ends the page.
    EXPECT_EQ(out.find("\r\r\n\r\n\r\nTALLYVOL.DIR Volume Listing"), 0u) << out;
    EXPECT_NE(
        out.find("UTILITIES       266240       362496        9        3     5/ 6/94      Y\r\n\f"),
        std::string::npos)
        << out;
}

TEST_F(VolumeListingTest, MonthNamesAndDamagedMonths) {
    test::add_test_disk("GOOD", dos_date(1994, 5, 6), 362496, 266240, 'Y');
    int zero = test::add_test_disk("ZERO", static_cast<uint16_t>(dos_date(1980, 1, 0) & ~0x01E0));
    int thirteen = test::add_test_disk("THIRTEEN");
    disk_at(static_cast<uint16_t>(thirteen)).date_indexed =
        static_cast<uint16_t>((14 << 9) | (13 << 5) | 31);
    (void)zero;
    settings().date_style = 3;  // 01-Jan-87
    update_date_style();
    std::vector<std::string> lines = split_lines(list_to_file("u", "n"));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[5], "GOOD            266240       362496        0        0     6-May-94     Y");
    EXPECT_EQ(lines[6],
              "ZERO              1000      1457664        0        0     0-?\?\?-80     N");
    EXPECT_EQ(lines[7],
              "THIRTEEN          1000      1457664        0        0    31-?\?\?-94     N");
}

TEST_F(VolumeListingTest, CommentsAndCategoriesBelowTheLineAndInExports) {
    int a = test::add_test_disk("TOOLS", dos_date(1993, 3, 3), 1457664, 20000, 'Y');
    test::add_test_file(a, 0, "", "ID", 0, 0, 0, "Tools disk", "UTILITY");
    test::add_test_file(a, 0, "A", "TXT");
    int b = test::add_test_disk("PLAIN", dos_date(1993, 3, 4), 1213952, 300000);
    test::add_test_file(b, 0, "B", "TXT");
    settings().texts_on_new_line = 1;
    std::vector<std::string> lines = split_lines(list_to_file("u", "y"));
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[5].substr(0, 11), "TOOLS      ");
    EXPECT_EQ(lines[6], "UTILITY");  // the category first, then the comment
    EXPECT_EQ(lines[7], "Tools disk");
    EXPECT_EQ(lines[8].substr(0, 11), "PLAIN      ");

    // Exports: with comments asked for, a disk without .ID entry ends with two
    // empty fields; without, the record ends at the bootable flag.
    const std::string name = dir.file("VOLS.CSV");
    const struct {
        const char* comments;
        std::vector<std::string> records;
    } cases[] = {
        {"y",
         {"\"TOOLS      \",20000,1457664,1,0,3,3,93,Y,UTILITY,Tools disk",
          "\"PLAIN      \",300000,1213952,1,0,3,4,93,N,,"}},
        {"n",
         {"\"TOOLS      \",20000,1457664,1,0,3,3,93,Y",
          "\"PLAIN      \",300000,1213952,1,0,3,4,93,N"}},
    };
    disk_at(0).files = 1;
    disk_at(1).files = 1;
    for (const auto& c : cases) {
        term->type(std::string("u") + c.comments + "e,n" + upper(name) + "\r");
        vollist(kAskVolumeListing);
        EXPECT_EQ(term->keys_left(), 0u);
        EXPECT_EQ(split_lines(test::read_bytes(name)), c.records) << c.comments;
        std::remove(name.c_str());
    }
}

// A disk that fills up mid-listing: the message, what fit is kept, and the
// listing stops there.
TEST_F(VolumeListingTest, AFullDiskEndsTheListing) {
    for (int i = 0; i < 60; ++i) test::add_test_disk("D");
    std::string bytes;
    {
        test::DiskFullAfter full(1000);
        bytes = list_to_file("u", "n", "\r ");
    }
    EXPECT_NE(printed().find("Output error (full disk?)"), std::string::npos);
    EXPECT_EQ(bytes.size(), 1000u);
    EXPECT_EQ(bytes.find("\r\n\r\n\r\nTALLYVOL.DIR Volume Listing"), 0u);
}

// The table of .ID entries by disk borrows the SubsetList, which holds an entry
// per disk even when the file table is smaller.
TEST_F(VolumeListingTest, MoreDisksThanFiles) {
    test::make_tables(4, 5, 40);
    for (int i = 0; i < 39; ++i) test::add_test_disk(i == 38 ? "LAST" : "D");
    test::add_test_file(38, 0, "", "ID", 0, 0, 0, "the last disk");
    settings().texts_on_new_line = 1;
    settings().use_form_feeds = 0;
    settings().paper_length = 200;
    std::vector<std::string> lines = split_lines(list_to_file("u", "y"));
    ASSERT_EQ(lines.size(), 3u + 2 + 39 + 1);
    EXPECT_EQ(lines[3 + 2 + 38].substr(0, 4), "LAST");
    EXPECT_EQ(lines[3 + 2 + 39], "the last disk");
}

// An .ID entry whose disk number lies past the disk table (a damaged database
// keeps it) belongs to no disk of the listing.
TEST_F(VolumeListingTest, AnIdEntryOfNoDiskIsLeftOut) {
    test::add_test_disk("ONLY");
    int stray = test::add_test_file(0, 0, "", "ID", 0, 0, 0, "stray");
    file_at(static_cast<uint16_t>(stray)).disk = 70;
    std::vector<std::string> lines = split_lines(list_to_file("u", "y"));
    ASSERT_EQ(lines.size(), 3u + 2 + 1 + 1);
    EXPECT_EQ(lines[5].substr(0, 4), "ONLY");
    EXPECT_EQ(lines[6], "\f");
}

TEST_F(VolumeListingTest, AnEntryTallerThanAPageIsCutToThePage) {
    int a = test::add_test_disk("TALL");
    std::string comment;
    for (int i = 0; i < 100; ++i) comment += "word ";
    test::add_test_file(a, 0, "", "ID", 0, 0, 0, comment.c_str());
    test::add_test_disk("SHORT");
    Settings& s = settings();
    s.paper_length = 8;
    s.top_margin = 1;
    s.bottom_margin = 1;  // 6 lines: the two heading lines and 4 more
    s.max_wrapped_lines = 20;
    s.max_comment_length = 1023;
    std::vector<std::string> lines = split_lines(list_to_file("u", "y"));
    // Page 1: top margin, headings, TALL and 3 lines of its comment; page 2 SHORT.
    ASSERT_EQ(lines.size(), 1u + 2 + 4 + 1 + 2 + 1 + 1);
    EXPECT_EQ(lines[3].substr(0, 4), "TALL");
    EXPECT_EQ(lines[6].substr(0, 4), "word");
    EXPECT_EQ(lines[7], "\f");
    EXPECT_EQ(lines[10].substr(0, 5), "SHORT");
}

TEST_F(VolumeListingTest, TheAbortQuestionBetweenDisks) {
    load_samples();
    // Ctrl-C typed while the first disk is printed.
    const std::string bytes = list_to_file("0", "n", "\r\x03y");
    EXPECT_NE(printed().find("Abort printing (Y/N)? "), std::string::npos);
    EXPECT_EQ(names_listed(bytes), std::vector<std::string>{"ARCHIVES"});
    EXPECT_EQ(split_lines(bytes).size(), 6u);  // no form feed after a given-up listing
}

// Merging a database into itself doubles every disk; the listing that follows
// the load shows each disk twice.  Merging distinct disks shows none.
TEST_F(VolumeListingTest, TheDuplicateListingAfterAMerge) {
    const std::string path = dir.file("SELF.DIR");
    load_samples();
    ASSERT_TRUE(test::save_catalog(path));
    set_volume_sort_option(kFreeSpace);
    program().database_name = path;
    term->type("y");   // merge
    term->type("\r");  // the file name as it stands
    term->type(" ");   // the listing's one page
    term->clear_stream();
    do_action(MenuAction::GetDatabase, kGetDatabase);
    EXPECT_EQ(term->keys_left(), 0u);
    EXPECT_EQ(catalog().disk_count, 8);
    const std::string out = printed();
    const size_t heading = out.find(" Duplicate Volume Listing");
    ASSERT_NE(heading, std::string::npos);
    const std::string listing = out.substr(heading);
    for (const char* name : {"ARCHIVES ", "BLANK ", "LETTERS ", "UTILITIES "}) {
        size_t first = listing.find(name), second = listing.find(name, first + 1);
        EXPECT_NE(second, std::string::npos) << name;
        EXPECT_EQ(listing.find(name, second + 1), std::string::npos) << name;
    }
    EXPECT_LT(listing.find("ARCHIVES "), listing.find("UTILITIES "));  // by name again
    EXPECT_EQ(volume_sort_option(), kVolumeName);

    // A and B merged into C.
    test::make_tables(50, 10, 10);
    test::add_test_disk("A");
    test::add_test_disk("B");
    ASSERT_TRUE(test::save_catalog(path));
    test::make_tables(50, 10, 10);
    test::add_test_disk("C");
    term->type("y\r");
    term->clear_stream();
    do_action(MenuAction::GetDatabase, kGetDatabase);
    EXPECT_EQ(catalog().disk_count, 3);
    EXPECT_NE(printed().find("No duplicated volume names found"), std::string::npos);
    EXPECT_EQ(printed().find(" Duplicate Volume Listing"), std::string::npos);
}

// Duplicates at both ends of the sorted order are found without reading past it.
TEST_F(VolumeListingTest, DuplicateNamesAtBothEnds) {
    for (const char* name : {"ZED", "AAA", "MID", "ZED", "AAA"}) test::add_test_disk(name);
    term->type(" ");
    merged_volume_listing();
    const std::string out = printed();
    const std::string listing = out.substr(out.find(" Duplicate Volume Listing"));
    EXPECT_EQ(count_in(listing, "AAA "), 2);
    EXPECT_EQ(count_in(listing, "ZED "), 2);
    EXPECT_EQ(count_in(listing, "MID "), 0);
}

TEST_F(VolumeListingTest, PagingForwardAndBackOnTheScreen) {
    use(kMethodVga);
    for (int i = 1; i <= 50; ++i) {
        char name[12];
        std::snprintf(name, sizeof name, "D%03d", i);
        test::add_test_disk(name);
    }
    // 24 rows a page: the two heading lines and 22 disks.
    const struct {
        std::vector<uint16_t> keys;
        const char* first_disk;
        const char* prompt;
    } cases[] = {
        {{key::kPgDn, 'q'}, "D023", "---PgUp/PgDn or Q for menu---"},
        {{key::kPgDn, key::kPgDn, 'q'}, "D045", "---End: PgUp or Q for menu---"},
        {{key::kPgDn, key::kPgDn, key::kPgUp, 'q'}, "D023", "---PgUp/PgDn or Q for menu---"},
        {{key::kPgDn, key::kPgDn, key::kHome, 'q'}, "D001", "---Top: PgDn or Q for menu---"},
    };
    for (const auto& c : cases) {
        for (uint16_t k : c.keys) term->push_key(k);
        quick_volume_list();
        EXPECT_EQ(term->keys_left(), 0u);
        EXPECT_EQ(row(0).find("TALLYVOL.DIR Volume Listing"), 0u);
        EXPECT_EQ(row(2).substr(0, 4), c.first_disk);
        EXPECT_EQ(row(24), c.prompt);
    }
}

TEST_F(VolumeListingTest, AListingOfOnePageWaitsForAKey) {
    load_samples();
    term->type(" ");
    quick_volume_list();
    EXPECT_EQ(term->keys_left(), 0u);
    EXPECT_NE(printed().find("Hit any key to return to menu..."), std::string::npos);
    EXPECT_EQ(count_in(printed(), "     5/ 6/94      "), 4);
}

TEST_F(VolumeListingTest, NothingToListAndEscape) {
    vollist(kAskVolumeListing);
    EXPECT_NE(printed().find("No disks in database"), std::string::npos);
    test::add_test_disk("ONE");
    catalog().previous_subset_valid = true;
    term->clear_stream();
    term->push_key(key::kEsc);  // at the sort option
    EXPECT_EQ(vollist(kAskVolumeListing), 1);
    EXPECT_TRUE(catalog().previous_subset_valid);
    term->type("0n");
    term->push_key(key::kEsc);  // at the destination
    EXPECT_EQ(vollist(kAskVolumeListing), 1);
    EXPECT_FALSE(catalog().previous_subset_valid);  // its storage held the disk table
    EXPECT_EQ(term->keys_left(), 0u);
}

}  // namespace
}  // namespace tv
