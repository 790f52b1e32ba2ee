// Scripted use of the real program without a terminal: an indexing run over a
// changer saved to a new database, searches, exports, and every exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "catalog_fixture.h"
#include "console_fixture.h"
#include "core/settings.h"
#include "tallyvol_run.h"
#include "tmux_session.h"

namespace tv::e2e {
namespace {

using Result = ScriptedRun;

// Runs tallyvol in the folder with the arguments, standard input closed.
Result run(const test::TempDir& dir, const std::vector<std::string>& args) {
    return run_scripted_tallyvol(dir, args);
}

// Three sample floppies, the third without a label, indexed into NEW.DIR.
class Scripted : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* image : {"1-utils.img", "2-letters.img", "3-blank.img"})
            test::write_bytes(dir.file(image),
                              test::read_bytes(std::string(TV_SOURCE_DIR) + "/samples/" + image));
        changer = "A=" + dir.path() + "/*.img";
    }
    Result index() {
        return run(dir, {"--drive", changer, "--index", "A", "--save", "*", "NEW.DIR"});
    }
    test::TempDir dir;
    std::string changer;
};

TEST_F(Scripted, IndexingAChangerSavesEveryDiskAndAnUnlabelledOneIsNamedAfterItsImage) {
    Result r = index();
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string everything = run(dir, {"--find", "*.*", "*", "NEW.DIR"}).out;
    EXPECT_EQ(r.out,
              "UTILITIES: 9 files, 3 subdirectories, 266240 bytes free\n"
              "LETTERS: 4 files, 2 subdirectories, 141824 bytes free\n"
              "3-BLANK: 1 files, 0 subdirectories, 159744 bytes free\n");
    EXPECT_TRUE(test::exists(dir.file("NEW.DIR")));
    EXPECT_FALSE(test::exists(dir.file("NEW.BAK")));  // nothing to back up the first time

    // Again: the old copies are replaced, the earlier file kept as .BAK.
    Result again = index();
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, r.out);
    EXPECT_TRUE(test::exists(dir.file("NEW.BAK")));
    // Each disk once, with its files once.
    EXPECT_EQ(run(dir, {"--find", "*.*", "*", "NEW.DIR"}).out, everything);
    EXPECT_NE(everything.find("LETTERS"), std::string::npos) << everything;
}

TEST_F(Scripted, SearchesAndExportsOfTheSavedDatabase) {
    ASSERT_EQ(index().status, 0);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string out;  // the whole output, or its first line when first_line_only
        bool first_line_only;
    } cases[] = {
        {"a name pattern",
         {"--find", "readme*"},
         0,
         "README   TXT      52   1/20/93  10:00:00  UTILITIES    \\DOCS\n",
         false},
        {"two patterns, in the listing's order",
         {"--find", "*.com", "--find", "letter1.*"},
         0,
         "COMMAND  COM   47845   4/ 9/91   5:00:00  UTILITIES    Root\n",
         true},
        {"the selection options with their values",
         {"--select", "1", "--param", "autoexec.bat"},
         0,
         "AUTOEXEC BAT      26   1/15/93   9:00:00  UTILITIES    Root\n",
         false},
        {"export records",
         {"--export", "--find", "autoexec.bat"},
         0,
         "AUTOEXEC,BAT,26,1,15,93,9,0,0,\"UTILITIES  \",Root,,,\n",
         false},
        {"export with a header and another separator",
         {"--export", "--header", "--separator", ";", "--find", "autoexec.bat"},
         0,
         "name;extension;size;month;day;year;hour;minute;second;volume;subdirectory;archive;"
         "category;comment\n"
         "AUTOEXEC;BAT;26;1;15;93;9;0;0;\"UTILITIES  \";Root;;;\n",
         false},
        {"nothing matches", {"--find", "nothing.*"}, 1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"*", "NEW.DIR"});
        Result r = run(dir, args);
        EXPECT_EQ(r.status, c.status) << r.err;
        std::string out = c.first_line_only ? r.out.substr(0, r.out.find('\n') + 1) : r.out;
        EXPECT_EQ(out, c.out);
    }
}

// The volume listing: a line per disk by volume name, or export records with
// their header; the counts are those the indexing run reported.
TEST_F(Scripted, TheVolumeListingByName) {
    ASSERT_EQ(index().status, 0);
    Result r = run(dir, {"--volumes", "*", "NEW.DIR"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(r.out.substr(at, end - at));
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0].substr(0, 35), "3-BLANK         159744       160256");
    EXPECT_EQ(lines[1].substr(0, 22), "LETTERS         141824");
    EXPECT_EQ(lines[2].substr(0, 22), "UTILITIES       266240");
    EXPECT_EQ(lines[2].back(), 'Y');  // the bootable flag of the system disk

    Result e = run(dir, {"--volumes", "--export", "--header", "*", "NEW.DIR"});
    EXPECT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(e.out.substr(0, e.out.find('\n') + 1),
              "volume,free,total,files,subdirectories,month,day,year,bootable\n");
    EXPECT_NE(e.out.find("\"LETTERS    \",141824,160256,4,2,"), std::string::npos) << e.out;
}

TEST_F(Scripted, UsageErrorsAndUnreadableFilesEndWithStatusTwoAndTheReason) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--find"}, "option --find needs a value"},
        {{"--drive"}, "option --drive needs a value"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--drive", "AB"}, "--drive takes X=PATH with a letter A-Z: AB"},
        {{"--index", "7"}, "--index takes a drive letter A-Z: 7"},
        {{"--separator", ";;", "--export"}, "--separator takes one character: ;;"},
        {{"--save"}, "--save needs --index"},
        {{"--find", "x", "NO.CNF"}, "cannot read the configuration file"},
        {{"--find", "x", "*", "NO.DIR"}, "cannot read the database file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Result r = run(dir, c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("tallyvol: " + c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(Scripted, AMappingToAMissingPathIsWarnedAboutAndTheDriveIsNotReady) {
    Result r = run(dir, {"--drive", "A=" + dir.file("gone"), "--index", "A", "*", "NEW.DIR"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(
        r.err.find("warning: drive A: is mapped to " + dir.file("gone") + ", which does not exist"),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("drive A: could not be read"), std::string::npos) << r.err;
    EXPECT_FALSE(test::exists(dir.file("NEW.DIR")));
}

// A database the load refuses ends the command with status 2 and the load's own
// words on standard error.
TEST_F(Scripted, ARefusedDatabaseEndsWithStatusTwoAndTheLoadsMessage) {
    test::write_bytes(
        dir.file("EXT.DIR"),
        test::read_bytes(std::string(TV_SOURCE_DIR) + "/tests/fuzz/seeds/extended/SAMPLE_EXT.DIR"));
    test::write_bytes(dir.file("JUNK.DIR"), "not a catalogue\n");
    struct Case {
        const char* file;
        std::vector<std::string> said;
    } cases[] = {
        {"EXT.DIR", {"This database requires TALLYVOL/Extended", "--extended"}},
        {"JUNK.DIR", {"is not a TALLYVOL database!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Result r = run(dir, {"--find", "*.*", "*", c.file});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("cannot read the database file " + dir.file(c.file)),
                  std::string::npos)
            << r.err;
        for (const std::string& words : c.said)
            EXPECT_NE(r.err.find(words), std::string::npos) << r.err;
    }
}

// The run's designed messages come out as plain lines among the disk lines.
TEST_F(Scripted, TheRunsMessagesArePrintedAsLines) {
    test::use_headless();
    apply_setting_defaults();
    settings().max_files = 5;
    write_default_configuration(dir.file("SMALL.CNF"));
    Result r = run(dir, {"--drive", changer, "--index", "A", "SMALL.CNF", "NEW.DIR"});
    EXPECT_NE(r.out.find("Reached limit of 5 files\n"), std::string::npos) << r.out;
}

// Without .BAK files the save asks before overwriting, a question without a
// default: the command ends naming it and the database stays as it was.
TEST_F(Scripted, AQuestionWithoutADefaultEndsTheCommand) {
    test::use_headless();
    apply_setting_defaults();
    settings().create_bak = 0;
    write_default_configuration(dir.file("NOBAK.CNF"));
    ASSERT_EQ(index().status, 0);
    const std::string saved = test::read_bytes(dir.file("NEW.DIR"));
    Result r = run(dir, {"--drive", changer, "--index", "A", "--save", "NOBAK.CNF", "NEW.DIR"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("tallyvol: no answer to the question: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("already exists, OK to overwrite it (Y/N)?"), std::string::npos) << r.err;
    EXPECT_EQ(test::read_bytes(dir.file("NEW.DIR")), saved);
}

TEST(ScriptedHelp, HelpAndVersionHaveShortForms) {
    test::TempDir dir;
    for (const char* option : {"-h", "--help"}) {
        Result r = run(dir, {option});
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("--index X"), std::string::npos) << option;
    }
    EXPECT_EQ(run(dir, {"-V"}).out, run(dir, {"--version"}).out);
    EXPECT_EQ(run(dir, {"-V"}).out.rfind("TALLYVOL ", 0), 0u);
}

}  // namespace
}  // namespace tv::e2e
