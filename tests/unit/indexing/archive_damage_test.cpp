// Damaged archives: every reader on its fixtures cut at every byte and with
// random bytes changed.  A reader keeps what it could read and prints its own
// message or nothing; it never crashes, never loops and never reads outside its
// buffers (the sanitizer build checks the last).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "archive_catalog.h"
#include "archive_memory_file.h"
#include "core/settings.h"

namespace tv {
namespace {

using test::ArchiveTest;
using test::InnerReader;
using test::MemberInfo;

// Feeds damaged archives to the inner readers and checks that the members found and the text
// printed stay within bounds. The table ties each reader to its permitted messages and its
// fixtures, and run_damaged performs one run and returns the members without comments. One test
// cuts each fixture at each length and compares with the uncut result, another changes random
// bytes under a fixed seed, and the last gives plain text to each reader.
constexpr const char* kZip = " is corrupted, continued on another disk or not a ZIP archive\n";
constexpr const char* kArc = " is corrupted or not an ARC archive\n";
constexpr const char* kArj = " is corrupted or not an ARJ archive\n";
constexpr const char* kLzh = " is corrupted or not an LZH archive\n";
constexpr const char* kLzhLevel = " header format not recognized or not an LZH archive\n";
constexpr const char* kZoo = " is corrupted or not a ZOO archive\n";
constexpr const char* kLbr = " is not a valid Novosielski .LBR file\n";
constexpr const char* kHyper = " is corrupted or not a HYPER archive\n";

// Any one of the messages is acceptable after damage. LZH has two, because a header level the
// reader does not handle has its own text.
struct Format {
    InnerReader inner;
    std::vector<const char*> messages;
    std::vector<const char*> files;
};

const Format kFormats[] = {
    {readers::zip_members,
     {kZip},
     {"MEMBERS.ZIP", "LONGCMT.ZIP", "TINYCMT.ZIP", "EDGECMT.ZIP", "BLANKCMT.ZIP", "SFX.ZIP",
      "SPAN.ZIP"}},
    {readers::arc_members, {kArc}, {"STORE.ARC", "EXTCMT.PAK", "AREACMT.ARC"}},
    {readers::arj_members, {kArj}, {"DOCS.ARJ", "VOL.ARJ", "VOL.A01"}},
    {readers::lzh_members,
     {kLzh, kLzhLevel},
     {"LEVEL0.LZH", "LEVEL1.LZH", "LEVEL2.LZH", "LEVEL3.LZH", "LONGDIR.LZH"}},
    {readers::zoo_members, {kZoo}, {"DELCMT.ZOO"}},
    {readers::lbr_members, {kLbr}, {"SECTORS.LBR"}},
    {readers::hyper_members, {kHyper}, {"PLAIN.HYP"}},
};

// The spanning dialogue of a ZIP (answered with the space bar) taken out.
std::string without_disk_dialogue(std::string out) {
    // Each pass removes one dialogue, from its first words through the newline after the question.
    // If the question or that newline is absent, the rest of the output goes, so the search always
    // ends.
    for (size_t at; (at = out.find("ZIP file directory for ")) != std::string::npos;) {
        size_t question = out.find("Hit space when ready", at);
        size_t end = question == std::string::npos ? question : out.find('\n', question);
        out.erase(at, end == std::string::npos ? end : end + 1 - at);
    }
    return out;
}

// Adds a run that accepts either silence or a single known message, which both damage tests share.
class ArchiveDamageTest : public ArchiveTest {
  protected:
    // Runs the reader on bytes; the result must be one of its messages or nothing.
    std::vector<MemberInfo> run_damaged(const Format& format, const char* file,
                                        const std::vector<uint8_t>& bytes) {
        while (term->keys_left() < 2) term->push_key(' ');
        // The reader gets its file from the bytes in memory, so the thousands of damaged copies
        // are not written to disk. The lambda holds only a reference, so the bytes must outlive
        // the run.
        run_inner(format.inner, file, bytes, kSwitchYes,
                  [&bytes]() { return test::archive_memory_file(bytes, 7); });
        std::string out = without_disk_dialogue(output());
        bool allowed = out.empty();
        // The whole output is compared, so a message printed twice or with other text around it
        // fails.
        for (const char* text : format.messages) allowed = allowed || out == message(file, text);
        EXPECT_TRUE(allowed) << file << " (" << bytes.size() << " bytes): " << out;
        std::vector<MemberInfo> members = test::archive_members();
        // Comments may lie after the members, as in ARC files, so a cut can lose a comment while
        // its member stays. They are left out of the comparison.
        for (MemberInfo& m : members) m.comment.clear();
        return members;
    }
};

TEST_F(ArchiveDamageTest, EveryTruncationKeepsTheMembersBeforeTheCut) {
    settings().extract_comments = 1;
    for (const Format& format : kFormats) {
        for (const char* file : format.files) {
            const std::vector<uint8_t> whole = test::archive_fixture(file);
            const std::vector<MemberInfo> all = run_damaged(format, file, whole);
            // Length 0 gives an empty file, and the last length is one byte short of the whole.
            for (size_t length = 0; length < whole.size(); ++length) {
                std::vector<uint8_t> cut(whole.begin(), whole.begin() + length);
                std::vector<MemberInfo> members = run_damaged(format, file, cut);
                // This must stop the test before std::equal, which would otherwise read past the
                // end of the longer run's list if the cut file gave more members.
                ASSERT_LE(members.size(), all.size()) << file << " cut at " << length;
                EXPECT_TRUE(std::equal(members.begin(), members.end(), all.begin()))
                    << file << " cut at " << length;
            }
        }
    }
}

TEST_F(ArchiveDamageTest, RandomlyChangedBytes) {
    settings().extract_comments = 1;
    // The fixed seed repeats the same sequence of changes, so a failing round can be run again.
    std::mt19937 random(19950304);
    for (const Format& format : kFormats) {
        for (const char* file : format.files) {
            const std::vector<uint8_t> whole = test::archive_fixture(file);
            for (int round = 0; round < 3000; ++round) {
                std::vector<uint8_t> bytes = whole;
                int changes = 1 + static_cast<int>(random() % 4);
                // The XOR value lies between 1 and 255, never 0, so each step really alters the
                // byte it picks.
                for (int i = 0; i < changes; ++i)
                    bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1 + random() % 255);
                // A changed byte may alter a name, date or size, so the members are not compared
                // with the originals. Only their number is bounded: 800 bytes allow at most 50.
                std::vector<MemberInfo> members = run_damaged(format, file, bytes);
                // Every member comes from at least one header of its own.
                EXPECT_LE(members.size(), bytes.size() / 16) << file << " round " << round;
            }
        }
    }
}

TEST_F(ArchiveTest, EachReaderNamesItsFormatWhenTheFileIsNoneOfIt) {
    // This is 21 bytes long; the HYPER case adds 11 to make 32.
    const std::string text = "not an archive at all";
    struct Case {
        InnerReader inner;
        const char* message;
        std::string text;
    } cases[] = {{readers::zip_members, kZip, text},
                 {readers::arc_members, kArc, text},
                 {readers::arj_members, kArj, text},
                 {readers::lzh_members, kLzh, text},
                 {readers::zoo_members, kZoo, text},
                 {readers::lbr_members, kLbr, text},
                 // Fewer bytes than a header would be an archive that has ended.
                 {readers::hyper_members, kHyper, text + ", only text"}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes(c.text.begin(), c.text.end());
        run_inner(c.inner, "NOTE.TXT", bytes);
        EXPECT_TRUE(test::archive_members().empty()) << c.message;
        EXPECT_EQ(output(), message("NOTE.TXT", c.message));
    }
}

}  // namespace
}  // namespace tv
