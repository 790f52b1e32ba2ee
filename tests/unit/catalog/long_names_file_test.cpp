// The long names in the database file: the section after the last record, its
// bytes, the round trip, merging loads and damaged sections.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catalog/catalog.h"
#include "catalog/catalog_check.h"
#include "catalog/database.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "platform/file.h"
#include "platform/memory.h"

namespace tv {
namespace {

// Gives catalogue entries long names, writes the catalogue with write_catalog and reads it back
// with load_database, checking which entry each name lands on. The section is a magic line, a
// version line, the entries and an E; subdirectory entries come before file entries, each group by
// rising index. Names belong to records by index, so a merging load has to shift them as it shifts
// the records. Several tests edit or cut the saved bytes, and the rule throughout is that trouble
// in the section costs names but no records. Heap use is compared too, so the texts have to go
// through mem.
std::string le16(uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
std::string le32(uint32_t v) {
    return le16(static_cast<uint16_t>(v)) + le16(static_cast<uint16_t>(v >> 16));
}
// The length is stored ahead of the name and there is no terminator, which lets a name contain a
// line feed. Seven bytes precede the name, so entry('F', 0, "a.txt") is 12 bytes long.
std::string entry(char kind, uint32_t number, const std::string& name) {
    return kind + le32(number) + le16(static_cast<uint16_t>(name.size())) + name;
}

// The pointer is simply replaced, so this is for a record that has no long name yet; an earlier
// text would stay allocated.
void name_file(int i, const char* name) {
    catalog().file_table[i].long_name = mem::copy_text(name);
}
void name_subdir(int i, const char* path) {
    catalog().subdir_long_paths[i] = mem::copy_text(path);
}
// A dash stands for no long name, so test names must not be a lone dash.
std::string long_name(int i) {
    const char* n = catalog().file_table[i].long_name;
    return n ? n : "-";
}
std::string long_path(int i) {
    const char* p = subdir_long_path(static_cast<uint32_t>(i));
    return p ? p : "-";
}

class LongNamesFile : public test::ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        test::make_tables(200, 40, 20);
    }
    // Returns the path and not the bytes, so that a test can either load the file or read it.
    std::string save(const std::string& name) {
        std::string path = dir.file(name);
        auto f = platform::open_file(path, platform::OpenMode::Write);
        EXPECT_TRUE(f && write_catalog(*f) && f->close());
        return path;
    }
    // Root has to be made again after the release, because entry 0 is the parent of files in a
    // root directory. Its text then counts as used heap, which the out-of-memory test allows for.
    void clear() {
        free_catalog();
        make_root();
    }
    // An empty catalogue on a blank screen, for one more load.
    void fresh_console() {
        // A new terminal means that a message found on the screen belongs to the coming load and
        // not to an earlier one.
        term = &test::use_headless();
        test::make_tables(200, 40, 20);
    }
    // Disks A and B: A has \LONGDI~1 with an archive and a member, B \UTIL.
    // Every name differs from its 8.3 form but B's plain file and \UTIL.
    void two_disks() {
        // The resulting indexes are what the tests rely on: subdirectories 1 and 2, then files 0
        // to 4 in the order added. Long names go to subdirectory 1 and files 1, 2 and 4, which
        // makes four entries in the section.
        int a = test::add_test_disk("A");
        int b = test::add_test_disk("B");
        int dir_a = test::add_test_subdir(a, "\\LONGDI~1");
        int util = test::add_test_subdir(b, "\\UTIL");
        test::add_test_file(a, 0, "", "ID", 0);
        int zip = test::add_test_file(a, dir_a, "ARCHIV~1", "ZIP", 100);
        int member = test::add_test_file(a, zip, "READ_M~1", "TXT", 5, dos_date(1993, 1, 1), 0,
                                         nullptr, nullptr, true);
        test::add_test_file(b, util, "TOOL", "EXE", 7);
        int odd = test::add_test_file(b, util, "ODD", "", 8);
        name_subdir(dir_a, "\\Long directory");
        name_file(zip, "archive.of.things.zip");
        name_file(member, "read me first.txt");
        name_file(odd, "odd\nname\xff\x01");  // a line feed, a byte that is no UTF-8, a control
    }
    test::TempDir dir;
};

TEST_F(LongNamesFile, TheSectionFollowsTheRecordsByteForByte) {
    int d = test::add_test_disk("WORK");
    int s = test::add_test_subdir(d, "\\LONGNA~1");
    test::add_test_file(d, s, "README", "TXT", 5);
    test::add_test_file(d, s, "PLAIN", "TXT", 6);
    // Saved before any name is set, this is the catalogue without a section. Adding names must
    // leave these bytes alone and only append to them.
    const std::string records = test::read_bytes(save("PLAIN.DIR"));
    name_subdir(s, "\\Long name");
    name_file(0, "ReadMe.txt");
    // PLAIN has no entry, since records without a long name are skipped. The index in an entry is
    // therefore needed to find its record, and S 1 is the first subdirectory after Root.
    EXPECT_EQ(test::read_bytes(save("LONG.DIR")), records + "TVLNAMES\n1\n" +
                                                      entry('S', 1, "\\Long name") +
                                                      entry('F', 0, "ReadMe.txt") + "E");
}

TEST_F(LongNamesFile, LoadedAndSavedAgainEveryNameIsOnItsRecordAndEveryByteTheSame) {
    two_disks();
    const std::string first = test::read_bytes(save("AB.DIR"));
    clear();
    // The load replaces a cleared catalogue, so indexes stay as they were in the file.
    load_database(dir.file("AB.DIR"), false);
    ASSERT_EQ(catalog().file_count, 5);
    EXPECT_EQ(long_path(1), "\\Long directory");
    EXPECT_EQ(long_path(2), "-");
    const std::string names[] = {"-", "archive.of.things.zip", "read me first.txt", "-",
                                 "odd\nname\xff\x01"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(long_name(i), names[i]) << i;
    EXPECT_EQ(test::read_bytes(save("AGAIN.DIR")), first);
    // Without the names the records are those of the file without the section.
    const size_t section = first.find("TVLNAMES\n");
    ASSERT_NE(section, std::string::npos);
    // Cutting at the magic line leaves a complete file without long names. It must load without
    // them and save to the same bytes, with no empty section added.
    test::write_bytes(dir.file("RECORDS.DIR"), first.substr(0, section));
    clear();
    load_database(dir.file("RECORDS.DIR"), false);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(long_name(i), "-") << i;
    EXPECT_EQ(test::read_bytes(save("RECORDS_AGAIN.DIR")), first.substr(0, section));
}

TEST_F(LongNamesFile, AMergingLoadMovesTheFilesNamesWithItsRecords) {
    two_disks();
    const std::string ab = save("AB.DIR");
    clear();
    // Disk C takes up disk 0, subdirectory 1 and file 0, so the merged subdirectories and files
    // move up by one. The entry for file 1 in the section must end up on record 2, and that for
    // subdirectory 1 on subdirectory 2.
    int c = test::add_test_disk("C");
    int work = test::add_test_subdir(c, "\\WORKIN~1");
    test::add_test_file(c, work, "OLD", "TXT", 1);
    name_subdir(work, "\\Working");
    name_file(0, "old.txt");
    load_database(ab, true);
    Catalog& cat = catalog();
    ASSERT_EQ(cat.file_count, 6);
    ASSERT_EQ(cat.subdir_count, 4);
    EXPECT_EQ(long_path(1), "\\Working");
    EXPECT_EQ(long_path(2), "\\Long directory");
    EXPECT_EQ(long_path(3), "-");
    const std::string names[] = {"old.txt",           "-", "archive.of.things.zip",
                                 "read me first.txt", "-", "odd\nname\xff\x01"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(long_name(i), names[i]) << i;
    // The member was record 2 with parent 1 and is now record 3 with parent 2.
    EXPECT_EQ(cat.file_table[3].parent, 2);  // the member still finds its archive
}

// Out of memory part way through the names: every record loads, so do the names
// that fitted, and the shortage is told.
TEST_F(LongNamesFile, ANameThatDoesNotFitTheHeapIsToldAndTheRecordsStay) {
    two_disks();
    const std::string path = save("AB.DIR");
    clear();
    int64_t record_texts = 0;
    for (const char* t : {"Root", "\\LONGDI~1", "\\UTIL"})
        record_texts += static_cast<int64_t>(std::strlen(t) + 1);
    // Clearing left one Root allocated. It is taken off here because record_texts counts Root
    // again, and after the load there is one.
    const int64_t base = mem::used_bytes() - static_cast<int64_t>(std::strlen("Root") + 1);
    const int64_t two_names = static_cast<int64_t>(std::strlen("\\Long directory") + 1 +
                                                   std::strlen("archive.of.things.zip") + 1);
    // The record texts take 5 + 10 + 6 = 21 bytes and the two names 16 + 22 = 38. The 2048 on top
    // is not in use once the load is over, as the last check shows.
    mem::set_budget(base + record_texts + 2048 + two_names);
    term->push_key(' ');
    load_database(path, false);
    // The budget is restored before the first assertion, since a failing ASSERT leaves the test at
    // once and would pass the small budget on to later ones.
    mem::set_budget(mem::default_budget());
    ASSERT_EQ(catalog().file_count, 5);
    EXPECT_TRUE(screen_has("Out of memory in routine gettvl")) << row(3) << row(4);
    EXPECT_EQ(long_path(1), "\\Long directory");
    EXPECT_EQ(long_name(1), "archive.of.things.zip");
    EXPECT_EQ(long_name(2), "-");
    // The exact sum also shows that nothing of the names that were not loaded stays allocated.
    EXPECT_EQ(mem::used_bytes(), base + record_texts + two_names);
}

// Cut anywhere in the section: every record loads, and so does every name whose
// entry lies wholly before the cut.  Inside the records the load is taken back
// and nothing it copied stays allocated.
TEST_F(LongNamesFile, EveryCutKeepsTheRecordsAndTheNamesBeforeIt) {
    two_disks();
    const std::string bytes = test::read_bytes(save("AB.DIR"));
    const size_t section = bytes.find("TVLNAMES\n");
    ASSERT_NE(section, std::string::npos);
    // Where each entry ends, in the order they were written.
    std::vector<size_t> ends;
    size_t at = section + 11;
    while (bytes[at] != 'E') {
        // Skips the kind, the number and the length, then the name whose length is in bytes 5 and
        // 6. For the 15 characters of \Long directory that is 22 bytes. The casts keep a byte of
        // 0x80 or more from turning negative where char is signed.
        at += 7 + (static_cast<unsigned char>(bytes[at + 5]) |
                   static_cast<unsigned char>(bytes[at + 6]) << 8);
        ends.push_back(at);
    }
    ASSERT_EQ(ends.size(), 4u);
    const std::string cut = dir.file("CUT.DIR");
    // The cuts start within the records and stop one byte short of the whole file, so the end mark
    // is missing in every one.
    for (size_t n = section - 30; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        test::write_bytes(cut, bytes.substr(0, n));
        fresh_console();
        const int64_t used = mem::used_bytes();
        for (int i = 0; i < 4; ++i) term->push_key(' ');
        load_database(cut, false);
        Catalog& c = catalog();
        // Whatever the cut, the catalogue must be consistent, even when the load was taken back.
        EXPECT_EQ(catalog_fault(), "");
        if (n < section) {
            EXPECT_EQ(c.file_count, 0);
            EXPECT_LE(mem::used_bytes(), used + 8);
            continue;
        }
        ASSERT_EQ(c.file_count, 5);
        int names = 0;
        for (int i = 0; i < 5; ++i) names += c.file_table[i].long_name != nullptr;
        for (uint32_t j = 1; j < c.subdir_count; ++j) names += c.subdir_long_paths[j] != nullptr;
        int whole = 0;
        // An end is the offset just past its entry, so a file of exactly that many bytes still
        // holds the entry whole.
        for (size_t e : ends) whole += e <= n;
        EXPECT_EQ(names, whole);
        // A cut inside the magic line cannot be told from other trailing bytes.
        const bool told = n >= section + 9;
        EXPECT_EQ(screen_has("Long names"), told) << row(3) << row(4);
    }
}

TEST_F(LongNamesFile, ADamagedSectionIsReportedAndTheRecordsAndEarlierNamesStay) {
    int d = test::add_test_disk("WORK");
    int s = test::add_test_subdir(d, "\\LONGNA~1");
    test::add_test_file(d, s, "A", "TXT", 5);
    test::add_test_file(d, s, "B", "TXT", 6);
    const std::string records = test::read_bytes(save("PLAIN.DIR"));
    const std::string head = records + "TVLNAMES\n1\n";
    const std::string good = entry('F', 0, "a.txt");
    // The catalogue has two files and two subdirectories with Root, so index 2 is the first one
    // beyond either. Reading stops at the first bad entry: the good name counts when it comes
    // before the damage and is lost when it comes after. The name with a NUL is given its length,
    // as the literal would otherwise end at the b.
    struct Case {
        const char* what;
        std::string bytes;
        int names;            // long names loaded
        const char* message;  // shown, or null
    } cases[] = {
        {"no section", records, 0, nullptr},
        {"other bytes after the records", records + "TRAILER\nstuff", 0, nullptr},
        {"an empty section", head + "E", 0, nullptr},
        {"bytes after the end mark", head + good + "E" + "more", 1, nullptr},
        {"an unknown version", records + "TVLNAMES\n2\n" + good + "E", 0, "version"},
        {"an unknown kind", head + good + entry('X', 1, "b") + "E", 1, "unknown kind"},
        {"a number beyond the records", head + good + entry('F', 2, "c") + "E", 1, "beyond"},
        {"a subdirectory beyond them", head + entry('S', 2, "\\x") + good + "E", 0, "beyond"},
        {"a number repeated", head + good + entry('F', 0, "again") + "E", 1, "out of order"},
        {"a subdirectory after a file", head + good + entry('S', 1, "\\L") + "E", 1,
         "out of order"},
        {"an empty name", head + good + entry('F', 1, "") + "E", 1, "empty name"},
        {"a NUL in a name", head + good + entry('F', 1, std::string("b\0c", 3)) + "E", 1, "NUL"},
        {"no end mark", head + good, 1, "cut short"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::write_bytes(dir.file("X.DIR"), k.bytes);
        fresh_console();
        term->push_key(' ');
        load_database(dir.file("X.DIR"), false);
        ASSERT_EQ(catalog().file_count, 2);
        EXPECT_STREQ(catalog().file_table[1].name, "B");
        int names = (catalog().file_table[0].long_name != nullptr) +
                    (catalog().file_table[1].long_name != nullptr) +
                    (catalog().subdir_long_paths[1] != nullptr);
        EXPECT_EQ(names, k.names);
        // In the repeated case this also shows that the first name stays and the second does not
        // replace it.
        if (k.names) {
            EXPECT_EQ(long_name(0), "a.txt");
        }
        EXPECT_EQ(screen_has("Long names"), k.message != nullptr) << row(3) << row(4);
        if (k.message) {
            EXPECT_TRUE(screen_has(k.message)) << row(3) << row(4);
        }
        // The load reports completion even with a damaged section, because the records themselves
        // were read.
        EXPECT_TRUE(screen_has("Database load completed"));
    }
}

}  // namespace
}  // namespace tv
