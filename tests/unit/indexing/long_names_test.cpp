// Every record the walk or a reader makes keeps the name as the medium spells
// it: host files and folders indexed by the indexing run, members of archives
// that store long names, and the records a full table refuses give theirs back.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "archive_catalog.h"
#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "core/settings.h"
#include "indexing/archive_frame.h"
#include "indexing/diskadd.h"
#include "platform/drives.h"
#include "platform/memory.h"
#include "support/indexing_fixture.h"

namespace tv {
namespace {

std::string spelt(const FileRecord& f) {
    return f.long_name ? f.long_name : "";
}

std::string short_name(const FileRecord& f) {
    return f.ext[0] ? std::string(f.name) + "." + f.ext : std::string(f.name);
}

// The long names of disk 0's plain files by their long name (or 8.3 name when
// they have none): "8.3 name in subdirectory path".
std::map<std::string, std::string> files_by_spelling() {
    std::map<std::string, std::string> out;
    const Catalog& c = catalog();
    for (uint16_t i = 0; i < c.file_count; ++i) {
        const FileRecord& f = c.file_table[i];
        if (is_id_entry(f) || f.is_member()) continue;
        std::string key = f.long_name ? f.long_name : short_name(f);
        EXPECT_EQ(out.count(key), 0u) << key;
        out[key] = short_name(f) + " in " + subdir_path(f.parent);
    }
    return out;
}

class HostLongNames : public test::IndexingTest {};

TEST_F(HostLongNames, IndexedTreeKeepsEveryHostName) {
    const std::string latin1 = "caf\xe9 list.txt";  // not UTF-8
    tree.file("readme.txt");
    tree.file("PLAIN.TXT");
    tree.file("Makefile");
    tree.file("changelog.Debian.gz");
    tree.file("Program Files Data.txt");
    tree.file("Program Files Docs.txt");
    tree.file(latin1);
    tree.file("My Documents/notes for later.txt");
    tree.file("My Documents/Sub Dir/X.TXT");
    tree.file("UPPER/lower/Mixed.Case");
    keys(" Edisk\r\r");
    diskadd(IndexMode::Normal);
    ASSERT_EQ(catalog().disk_count, 1);

    std::map<std::string, std::string> files = files_by_spelling();
    // 8.3 names are made as they always were; only the spelling is new.
    const std::map<std::string, std::string> expected = {
        {"readme.txt", "README.TXT in Root"},
        {"PLAIN.TXT", "PLAIN.TXT in Root"},
        {"Makefile", "MAKEFILE in Root"},
        {"changelog.Debian.gz", "CHANGE~1.GZ in Root"},
        {"Program Files Data.txt", "PROGRA~1.TXT in Root"},
        {"Program Files Docs.txt", "PROGRA~2.TXT in Root"},
        {"notes for later.txt", "NOTESF~1.TXT in \\MYDOCU~1"},
        {"X.TXT", "X.TXT in \\MYDOCU~1\\SUBDIR~1"},
        {"Mixed.Case", "MIXED~1.CAS in \\UPPER\\LOWER"},
    };
    for (const auto& [name, where] : expected) {
        ASSERT_EQ(files.count(name), 1u) << name;
        EXPECT_EQ(files[name], where) << name;
    }
    // The bytes of a name that is not UTF-8 stay as they are.
    ASSERT_EQ(files.count(latin1), 1u);
    EXPECT_EQ(files.size(), expected.size() + 1);

    const Catalog& c = catalog();
    std::map<std::string, std::string> paths;
    for (uint16_t i = 1; i < c.subdir_count; ++i)
        paths[c.subdir_paths[i]] = subdir_long_path(i) ? subdir_long_path(i) : "";
    EXPECT_EQ(paths, (std::map<std::string, std::string>{
                         {"\\MYDOCU~1", "\\My Documents"},
                         {"\\MYDOCU~1\\SUBDIR~1", "\\My Documents\\Sub Dir"},
                         {"\\UPPER", ""},
                         {"\\UPPER\\LOWER", "\\UPPER\\lower"},
                     }));
}

TEST_F(HostLongNames, FromTheStartingDirectoryOn) {
    tree.file("start/Deep Folder/file name.txt");
    std::strcpy(settings().start_path + 2, "\\START");
    keys(" Edisk\r\r");
    diskadd(IndexMode::Normal);
    ASSERT_EQ(catalog().disk_count, 1);
    const Catalog& c = catalog();
    ASSERT_EQ(c.subdir_count, 3);
    EXPECT_STREQ(c.subdir_paths[1], "\\START");
    EXPECT_STREQ(subdir_long_path(1), "\\start");
    EXPECT_STREQ(c.subdir_paths[2], "\\START\\DEEPFO~1");
    EXPECT_STREQ(subdir_long_path(2), "\\start\\Deep Folder");
    EXPECT_EQ(files_by_spelling().count("file name.txt"), 1u);
}

// A CD image's Rock Ridge or Joliet names are its long names.
TEST_F(HostLongNames, CdImagesKeepTheirNames) {
    for (const char* image : {"rock.iso", "joliet.iso"}) {
        SCOPED_TRACE(image);
        test::make_tables(400, 60, 20);
        platform::map_drive('A', std::string(TV_FIXTURES_DIR) + "/iso/" + image);
        keys(" \r");
        diskadd(IndexMode::Normal);
        platform::unmap_all_drives();
        ASSERT_EQ(catalog().disk_count, 1);
        std::map<std::string, std::string> files = files_by_spelling();
        EXPECT_EQ(files["Long File Name.text"], "LONGFI~1.TEX in Root");
        EXPECT_EQ(files["Read Me First.txt"], "README~1.TXT in \\DOCS");
        EXPECT_EQ(files["UPPER.TXT"], "UPPER.TXT in Root");
        const Catalog& c = catalog();
        std::map<std::string, std::string> paths;
        for (uint16_t i = 1; i < c.subdir_count; ++i)
            paths[c.subdir_paths[i]] = subdir_long_path(i) ? subdir_long_path(i) : "";
        EXPECT_EQ(paths["\\DOCS"], "\\docs");
        EXPECT_EQ(paths["\\DEEP\\LEVEL2\\LEVEL3"], "\\Deep\\level2\\level3");
    }
}

using test::ArchiveTest;

TEST_F(ArchiveTest, MembersKeepTheirStoredNames) {
    // Stored as docs/Read Me First.txt, docs/readme.txt, UPPER.TXT, changelog.Debian.gz.
    const std::vector<std::string> expected = {"Read Me First.txt", "readme.txt", "",
                                               "changelog.Debian.gz"};
    struct Case {
        ArchiveReader reader;
        const char* file;
    } cases[] = {{zipadd, "LONGNAME.ZIP"}, {arjadd, "LONGNAME.ARJ"}, {lzhadd, "LONGNAME.LZH"}};
    for (const Case& k : cases) {
        run_entry(k.reader, k.file);
        EXPECT_EQ(output(), "") << k.file;
        std::vector<std::string> names;
        for (uint16_t i = test::kArchiveIndex + 1; i < catalog().file_count; ++i)
            names.push_back(spelt(file_at(i)));
        EXPECT_EQ(names, expected) << k.file;
        EXPECT_EQ(short_name(file_at(test::kArchiveIndex + 3)), "UPPER.TXT") << k.file;
    }
    // The libarchive formats: a TAR of the same kind of tree.
    run_entry(taradd, "TREE.TAR");
    std::vector<std::string> names;
    for (uint16_t i = test::kArchiveIndex + 1; i < catalog().file_count; ++i)
        names.push_back(spelt(file_at(i)));
    EXPECT_EQ(names,
              (std::vector<std::string>{"", "Read Me First.txt", "Long File Name.text", ""}));
}

TEST_F(ArchiveTest, AMemberTheTableRefusesGivesItsLongNameBack) {
    test::archive_catalog("LONGNAME.ZIP", 4);
    term->type(" ");  // the key the limit's message waits for
    const int64_t before = mem::used_bytes();
    run_inner(readers::zip_members, "LONGNAME.ZIP", test::archive_fixture("LONGNAME.ZIP"));
    const Catalog& c = catalog();
    EXPECT_TRUE(c.limit_reached);
    ASSERT_GT(c.file_count, test::kArchiveIndex + 1);
    EXPECT_STREQ(file_at(test::kArchiveIndex + 1).long_name, "Read Me First.txt");
    EXPECT_EQ(c.file_table[c.file_count].long_name, nullptr);
    // Only the committed members' names are held.
    int64_t held = 0;
    for (uint16_t i = test::kArchiveIndex + 1; i < c.file_count; ++i)
        if (file_at(i).long_name)
            held += static_cast<int64_t>(std::strlen(file_at(i).long_name) + 1);
    EXPECT_EQ(mem::used_bytes() - before, held);
}

}  // namespace
}  // namespace tv
