// What every reader shares: a full file table, memory running low, and long
// host paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "archive_catalog.h"
#include "catalog/catalog.h"
#include "core/settings.h"
#include "platform/memory.h"

namespace tv {
namespace {

using test::ArchiveTest;

// Runs the public entry point of each reader under conditions that do not depend on the format: a
// file table with room for one member, a tight memory budget and a very long search path. Each run
// prepares a catalogue, clears the terminal stream, calls the reader on a fixture and then looks
// at members, messages and the limit flag. Keys are queued only where a message waits for one, and
// none may be left over.
struct ReaderCase {
    ArchiveReader reader;
    const char* file;
};

// Each fixture must hold at least two members, because the full-table test expects one to be kept
// and another refused.
const ReaderCase kReaders[] = {
    {zipadd, "MEMBERS.ZIP"}, {arcadd, "STORE.ARC"},   {arjadd, "DOCS.ARJ"}, {lzhadd, "LEVEL0.LZH"},
    {zooadd, "DELCMT.ZOO"},  {lbradd, "SECTORS.LBR"}, {hypadd, "PLAIN.HYP"}};

TEST_F(ArchiveTest, AFullFileTableStopsEveryReader) {
    settings().extract_comments = 1;
    for (const ReaderCase& c : kReaders) {
        // Room for the .ID entry, the archive and one member.
        test::archive_catalog(c.file, 4);
        // Measured after the catalogue is set up and before the reader runs, so the comparison
        // after the restart shows whatever the reader failed to release.
        const int64_t used = mem::used_bytes();
        term->clear_stream();
        term->push_key(' ');
        c.reader((test::archive_fixture_dir() + "/*.*").c_str(), c.file, kSwitchYes);
        EXPECT_EQ(test::archive_members().size(), 1u) << c.file;
        EXPECT_TRUE(catalog().limit_reached) << c.file;
        EXPECT_NE(output().find("Reached limit of 4 files"), std::string::npos) << c.file;
        // The single key must have been used: the limit message waits for it once.
        EXPECT_EQ(term->keys_left(), 0u) << c.file;
        // The refused member's comment went with it: only kept comments remain.
        test::archive_catalog_restart();
        EXPECT_EQ(mem::used_bytes(), used) << c.file;
    }
}

TEST_F(ArchiveTest, LowMemory) {
    // A null message means that the reader finishes silently, so no key is queued and the output
    // is not searched.
    struct Case {
        ReaderCase reader;
        int64_t free_bytes;
        bool extract;
        size_t members;
        const char* message;
        bool limit_reached;
    } cases[] = {
        // Fewer than 4096 bytes left after a member: the readers that check stop there.
        {{zipadd, "MEMBERS.ZIP"},
         4000,
         false,
         1,
         "Almost out of memory, directory partially processed",
         false},
        {{arcadd, "STORE.ARC"},
         4000,
         false,
         1,
         "Almost out of memory, directory partially processed",
         false},
        {{arjadd, "DOCS.ARJ"},
         4000,
         false,
         1,
         "Almost out of memory, directory partially processed",
         false},
        {{zooadd, "DELCMT.ZOO"},
         4000,
         false,
         1,
         "Almost out of memory, directory partially processed",
         false},
        {{hypadd, "PLAIN.HYP"},
         4000,
         false,
         1,
         "Almost out of memory, directory partially processed",
         false},
        // The LZH and LBR readers do not check.
        {{lzhadd, "LEVEL0.LZH"}, 4000, false, 3, nullptr, false},
        {{lbradd, "SECTORS.LBR"}, 4000, false, 2, nullptr, false},
        // No room for a comment: ZIP stops the run, ARJ and ZOO only the archive.
        {{zipadd, "MEMBERS.ZIP"}, 8, true, 0, "Out of memory in zipadd", true},
        {{arjadd, "DOCS.ARJ"}, 8, true, 0, "Out of memory in arjadd", false},
        {{zooadd, "DELCMT.ZOO"}, 8, true, 0, "Out of memory in zooadd", false},
    };
    for (const Case& c : cases) {
        settings().extract_comments = c.extract;
        test::archive_catalog(c.reader.file);
        // The budget counts what the catalogue already uses, so it is set after the catalogue is
        // prepared. With 4000 bytes to spare, the readers that check against 4096 stop after their
        // first member; with 8, the first comment does not fit.
        mem::set_budget(mem::used_bytes() + c.free_bytes);
        term->clear_stream();
        if (c.message) term->push_key(' ');
        c.reader.reader((test::archive_fixture_dir() + "/*.*").c_str(), c.reader.file, kSwitchYes);
        // Restored before the checks, so that neither they nor the next case's catalogue run under
        // the tight budget.
        mem::set_budget(mem::default_budget());
        EXPECT_EQ(test::archive_members().size(), c.members)
            << c.reader.file << " " << c.free_bytes;
        if (c.message) {
            EXPECT_NE(output().find(c.message), std::string::npos) << output();
        }
        // Tells a reader that ends the whole run, as ZIP does without room for a comment, from one
        // that gives up only its archive.
        EXPECT_EQ(catalog().limit_reached, c.limit_reached) << c.reader.file;
        EXPECT_EQ(term->keys_left(), 0u) << c.reader.file;
    }
}

TEST_F(ArchiveTest, ArchivesOpenUnderLongPaths) {
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() /
                         ("tallyvol-archives-" + std::to_string(::getpid())) /
                         std::string(130, 'd') / "SUB";
    fs::create_directories(dir);
    const std::string search_spec = dir.string() + "/*.*";
    // Guards the premise of the test. The fixed parts come to 157 characters, and the process id
    // and the temporary directory must bring the total above 160.
    ASSERT_GT(search_spec.size(), 160u);
    for (const ReaderCase& c : kReaders) {
        fs::copy_file(test::archive_fixture_dir() + "/" + c.file, dir / c.file);
        test::archive_catalog(c.file);
        term->clear_stream();
        c.reader(search_spec.c_str(), c.file, kSwitchYes);
        // Silence matters here because a reader that cannot open its file prints a message.
        EXPECT_EQ(output(), "") << c.file;
        EXPECT_FALSE(test::archive_members().empty()) << c.file;
    }
    // Two levels above SUB is the directory named after the process, so the whole tree goes and
    // the shared temporary directory stays.
    fs::remove_all(dir.parent_path().parent_path());
}

}  // namespace
}  // namespace tv
