// The long-name section in the real program: the sample catalogue with long names
// loaded and saved comes back byte for byte, and merged into itself it saves the
// second copy's names on the second copy's records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/long_name_section.h"
#include "catalog_fixture.h"
#include "platform/file.h"
#include "tallyvol_run.h"
#include "tools/common/record_stream.h"

namespace tv::e2e {
namespace {

// TV_SOURCE_DIR is a string macro set by the build, so the samples are found whatever the working
// directory is.
const std::string kSamples = std::string(TV_SOURCE_DIR) + "/samples";

using Entries = std::vector<std::pair<std::string, std::string>>;  // "S 1" / "F 4", name

// The counts of a database and its long-name entries.
Entries read_section(const std::string& path, tools::DbHeader& h) {
    // The section follows the records and is reached by reading through them: disks,
    // subdirectories and files, in the numbers the header gives. Their contents are thrown away.
    // Skipping a loop would start the section reader at the wrong place. The checks are EXPECTs
    // because an ASSERT cannot be used in a function that returns a value.
    auto f = platform::open_file(path, platform::OpenMode::Read);
    EXPECT_TRUE(f) << path;
    Entries entries;
    if (!f) return entries;
    tools::RecordReader r(*f);
    EXPECT_EQ(r.read_header(h), tools::HeaderResult::Ok);
    tools::StreamDisk d;
    for (uint32_t i = 0; i < h.disks; ++i) EXPECT_TRUE(r.read_disk(d));
    char path_text[256];
    uint32_t disk;
    for (uint32_t i = 0; i < h.subdirs; ++i) EXPECT_TRUE(r.read_subdir(disk, path_text, 255));
    tools::StreamFile rec;
    tools::TextField comment, category;
    for (uint32_t i = 0; i < h.files; ++i)
        EXPECT_TRUE(r.read_record(rec, comment, 1024, category, 1024));
    LongNameReader section(*f, h.subdirs, h.files);
    EXPECT_EQ(section.start(), LongNameReader::Start::Present);
    LongNameEntry e;
    LongNameReader::Next next;
    // The kind's own value is the letter, so subdirectory 1 becomes "S 1". The loop stops at
    // anything that is not an entry, and the check after it tells a proper end from damage.
    while ((next = section.next(e)) == LongNameReader::Next::Entry)
        entries.emplace_back(
            std::string(1, static_cast<char>(e.kind)) + " " + std::to_string(e.number), e.name);
    EXPECT_EQ(next, LongNameReader::Next::End) << section.damage();
    return entries;
}

// Enter accepts the file name the program offers, so the save replaces the database that was
// loaded.
void save_under_the_same_name(TmuxSession& s) {
    s.keys("w");
    ASSERT_TRUE(s.wait_for("output database file name")) << s.screen();
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("Ready")) << s.screen();
    s.settle();
}

TEST(LongNames, TheRealProgramKeepsThemThroughALoadASaveAndAMerge) {
    TallyvolRun run;
    const std::string records = test::read_bytes(kSamples + "/SAMPLE.DIR");
    const std::string long_dir = run.dir.file("LONG.DIR");
    {
        test::write_bytes(long_dir, records);
        auto f = platform::open_file(long_dir, platform::OpenMode::ReadWrite);
        // The section is appended to the sample's unchanged records, so writing has to start at
        // the end of the file.
        ASSERT_TRUE(f && f->seek(0, SEEK_END));
        LongNameWriter w(*f);
        // The last argument is the length in bytes, not characters: "caf\xc3\xa9 r\xe9sum\xe9.txt"
        // is 16 bytes. That name mixes a UTF-8 letter with lone \xe9 bytes, so a save that
        // converted or repaired names would change the file.
        ASSERT_TRUE(w.add(LongNameKind::Subdir, 1, "\\Bin folder", 11) &&
                    w.add(LongNameKind::Subdir, 2, "\\Bin folder\\Old ones", 20) &&
                    w.add(LongNameKind::File, 0, "caf\xc3\xa9 r\xe9sum\xe9.txt", 16) &&
                    w.add(LongNameKind::File, 3, "a name.with.dots", 16) && w.finish() &&
                    f->close());
    }
    const std::string original = test::read_bytes(long_dir);
    tools::DbHeader h;
    const Entries before = read_section(long_dir, h);
    ASSERT_EQ(before.size(), 4u);

    test::write_bytes(run.dir.file("SAMPLE.CNF"), test::read_bytes(kSamples + "/SAMPLE.CNF"));
    SessionOptions options;
    options.env["TVLDRIVE_A"] = kSamples + "/*.img";
    run.start({"SAMPLE.CNF", "LONG.DIR"}, options);
    TmuxSession& s = run.s();
    ASSERT_TRUE(s.wait_for("Tallyvol Main Menu")) << s.screen();
    s.settle();
    save_under_the_same_name(s);
    EXPECT_EQ(test::read_bytes(long_dir), original);

    s.keys("g");
    ASSERT_TRUE(s.wait_for("Merge with in-memory database?")) << s.screen();
    s.keys("y");
    ASSERT_TRUE(s.wait_for("input database file name")) << s.screen();
    // The offered name is again LONG.DIR, so the database just saved is read in on top of itself.
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("Hit any key to return to menu...")) << s.screen();
    s.keys("Space");
    ASSERT_TRUE(s.wait_for("Tallyvol Main Menu")) << s.screen();
    s.settle();
    save_under_the_same_name(s);
    s.keys("C-q");
    int status = -1;
    // The program has ended before its file is read back.
    ASSERT_TRUE(s.wait_exit(status));

    tools::DbHeader merged;
    const Entries after = read_section(long_dir, merged);
    ASSERT_EQ(merged.files, 2 * h.files);
    // Subdirectory 0 is shared by the two copies, hence one less than double. With 3
    // subdirectories, the second copy's 1 and 2 become 3 and 4, and the total is 5. Files have no
    // shared entry, so file 3 of the second copy is h.files + 3.
    ASSERT_EQ(merged.subdirs, 2 * h.subdirs - 1);
    Entries expected = {{"S 1", "\\Bin folder"},
                        {"S 2", "\\Bin folder\\Old ones"},
                        {"S " + std::to_string(h.subdirs), "\\Bin folder"},
                        {"S " + std::to_string(h.subdirs + 1), "\\Bin folder\\Old ones"},
                        {"F 0", "caf\xc3\xa9 r\xe9sum\xe9.txt"},
                        {"F 3", "a name.with.dots"},
                        {"F " + std::to_string(h.files), "caf\xc3\xa9 r\xe9sum\xe9.txt"},
                        {"F " + std::to_string(h.files + 3), "a name.with.dots"}};
    EXPECT_EQ(after, expected);
}

}  // namespace
}  // namespace tv::e2e
