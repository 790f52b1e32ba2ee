// The ZIP reader: comments of every length (and where the end record lies), a
// self-extractor, members in directories, "Only comments", the question before
// extracting, and directories that span disks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "archive_catalog.h"
#include "archive_memory_file.h"
#include "catalog/catalog.h"
#include "core/settings.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

using test::ArchiveTest;
using test::MemberInfo;

struct NamedComment {
    std::string name, ext, comment;
    bool operator==(const NamedComment&) const = default;
};

std::vector<NamedComment> named_comments() {
    std::vector<NamedComment> out;
    for (const MemberInfo& m : test::archive_members()) out.push_back({m.name, m.ext, m.comment});
    return out;
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// LONGCMT.ZIP's 1000 bytes squeezed: tabs, runs of blanks, line ends and the
// box-drawing characters become two blanks at most.
std::string long_comment_squeezed() {
    std::string out;
    char line[64];
    for (int i = 0; i < 24; ++i) {
        std::snprintf(line, sizeof line, "Line %02d: text  of the long  comment  ", i);
        out += line;
    }
    return out + "end of it." + std::string(25, '.');
}

const std::vector<NamedComment> kMembersZip = {{"A", "TXT", "Comment for A"},
                                               {"", "", "Directory comment"},
                                               {"README", "TXT", "Readme comment"},
                                               {"NOTES", "DOC", ""}};

TEST_F(ArchiveTest, ZipCommentsWhereverTheEndRecordLies) {
    struct Case {
        const char* file;
        std::string archive_comment;
        std::vector<NamedComment> members;
    } cases[] = {
        // A comment shorter than 24 bytes: fewer bytes follow the end record's
        // signature than a central header has.
        {"MEMBERS.ZIP", "Games, 1995", kMembersZip},
        // The end record lies in the last of the four blocks searched.
        {"LONGCMT.ZIP", long_comment_squeezed(), {{"NOTES", "DOC", ""}}},
        // A file of 732 bytes whose end record is not in its last 512: the next
        // block starts at 0, not before the file.
        {"TINYCMT.ZIP",
         repeated("tiny archive, long comment.  ", 21) + "tiny archive",
         {{"A", "TXT", ""}}},
        // The end record starts 492 bytes into a 512-byte block: its comment
        // length lies beyond it, so the record is read again from its start.
        {"EDGECMT.ZIP",
         repeated("edge of the block  ", 26) + "edge of bloc",
         {{"NOTES", "DOC", ""}, {"README", "TXT", ""}}},
        // Only control characters, box-drawing characters and blanks.
        {"BLANKCMT.ZIP", "", {{"A", "TXT", ""}}},
        // 700 bytes of program in front of the archive.
        {"SFX.ZIP", "Games, 1995", kMembersZip},
    };
    settings().extract_comments = 1;
    for (const Case& c : cases) {
        run_entry(zipadd, c.file);
        EXPECT_EQ(output(), "") << c.file;
        EXPECT_EQ(test::archive_comment(), c.archive_comment) << c.file;
        EXPECT_EQ(named_comments(), c.members) << c.file;
    }
}

TEST_F(ArchiveTest, ZipSwitchAndCommentSettings) {
    struct Case {
        int switch_value;
        bool extract;
        size_t members;
        const char* archive_comment;
        const char* first_member_comment;
    } cases[] = {
        {kSwitchYes, false, 4, "", ""},
        {kSwitchYes, true, 4, "Games, 1995", "Comment for A"},
        {kSwitchOnlyComments, true, 0, "Games, 1995", nullptr},
        {kSwitchOnlyComments, false, 0, "", nullptr},
    };
    for (const Case& c : cases) {
        settings().extract_comments = c.extract;
        run_entry(zipadd, "MEMBERS.ZIP", c.switch_value);
        auto members = test::archive_members();
        ASSERT_EQ(members.size(), c.members) << c.switch_value << c.extract;
        EXPECT_EQ(test::archive_comment(), c.archive_comment);
        if (c.first_member_comment) {
            EXPECT_EQ(members[0].comment, c.first_member_comment);
        }
    }
}

TEST_F(ArchiveTest, ZipMemberInADirectoryKeepsOnlyItsName) {
    run_entry(zipadd, "MEMBERS.ZIP");
    auto members = test::archive_members();
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[2],
              (MemberInfo{"README", "TXT", dos_date(1995, 3, 4), dos_time(5, 6, 8), 12, ""}));
    // The directory entry DOCS/ itself has no name left.
    EXPECT_EQ(members[1].name + members[1].ext, "");
}

TEST_F(ArchiveTest, AskBeforeExtractingAnsweredNoLeavesAPlainFile) {
    settings().ask_before_extracting = 1;
    struct Case {
        uint16_t key;
        size_t members;
    } cases[] = {{'n', 0}, {'y', 4}, {key::kEnter, 4}};
    for (const Case& c : cases) {
        term->push_key(c.key);
        run_entry(zipadd, "MEMBERS.ZIP");
        EXPECT_EQ(test::archive_members().size(), c.members) << c.key;
        EXPECT_NE(output().find("Extract file/comment info from MEMBERS.ZIP? "), std::string::npos);
        EXPECT_EQ(term->keys_left(), 0u);
    }
}

// SPAN.ZIP is the last disk of MEMBERS.ZIP cut in two: it holds the end of the
// central directory (from inside its second header) and the end record; SPAN.Z01
// holds the rest.  The disks come from memory, in the order asked for.
TEST_F(ArchiveTest, ZipDirectorySpanningDisks) {
    settings().extract_comments = 1;
    run_entry(zipadd, "MEMBERS.ZIP");
    const std::vector<MemberInfo> whole = test::archive_members();
    const std::string previous =
        "ZIP file directory for SPAN.ZIP spans disks, insert previous disk\n"
        "Hit space when ready, any other to skip this ZIP file: ";
    const std::string next =
        "ZIP file directory for SPAN.ZIP spans disks, insert next disk\n"
        "Hit space when ready, any other to stop indexing: ";
    struct Case {
        std::vector<uint16_t> keys;
        size_t members;
        bool limit_reached;
        std::vector<std::string> prompts;
    } cases[] = {
        {{'x'}, 0, false, {previous}},
        {{' ', 'q'}, 1, true, {previous, next}},
        {{' ', ' '}, whole.size(), false, {previous, next}},
    };
    for (const Case& c : cases) {
        for (uint16_t k : c.keys) term->push_key(k);
        std::vector<std::string> disks = {"SPAN.Z01", "SPAN.ZIP"};
        size_t served = 0;
        run_inner(readers::zip_members, "SPAN.ZIP", test::archive_fixture("SPAN.ZIP"), kSwitchYes,
                  [&]() -> std::unique_ptr<platform::File> {
                      if (served >= disks.size()) return nullptr;
                      return test::archive_memory_file(test::archive_fixture(disks[served++]));
                  });
        auto members = test::archive_members();
        ASSERT_EQ(members.size(), c.members) << c.keys.size();
        EXPECT_TRUE(std::equal(members.begin(), members.end(), whole.begin()));
        EXPECT_EQ(catalog().limit_reached, c.limit_reached);
        EXPECT_EQ(test::archive_comment(), c.members == whole.size() ? "Games, 1995" : "");
        std::string out = output();
        size_t at = 0;
        for (const std::string& prompt : c.prompts) {
            at = out.find(prompt, at);
            ASSERT_NE(at, std::string::npos) << out;
        }
        EXPECT_EQ(out.find("corrupted"), std::string::npos) << out;
        EXPECT_EQ(term->keys_left(), 0u);
    }
    // Through the entry point, another key than space leaves SPAN.ZIP a plain file.
    term->push_key('n');
    run_entry(zipadd, "SPAN.ZIP");
    EXPECT_TRUE(test::archive_members().empty());
    EXPECT_NE(output().find(previous), std::string::npos);
}

}  // namespace
}  // namespace tv
