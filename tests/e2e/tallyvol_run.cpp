/*
 * Runs the program in a tmux session and walks it through its menus by sending keys and waiting
 * for the text each one should bring up. The session must exist before any helper that goes
 * through s(), whether start made it or a test assigned it directly. The menu helpers begin at the
 * main menu, and save_and_quit ends the program, after which load_saved can read the written file
 * in this process. Scripted runs use no session but a pipe and a file for errors. A failed ASSERT
 * leaves only the helper it is in, not the calling test.
 */
#include "tallyvol_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "catalog/config_file.h"
#include "catalog/database.h"
#include "console_fixture.h"
#include "core/settings.h"

namespace tv::e2e {

void TallyvolRun::start(const std::vector<std::string>& args, SessionOptions options) {
    // A folder chosen by the caller is kept. Left empty, TmuxSession would fall back to /tmp
    // instead of the run's own folder.
    if (options.cwd.empty()) options.cwd = dir.path();
    session = std::make_unique<TmuxSession>(program_path("tallyvol"), args, options);
}

void TallyvolRun::start_to_main_menu(SessionOptions options) {
    start({}, options);
    ASSERT_TRUE(s().wait_for("not found.")) << s().screen();
    s().keys("Space");
    ASSERT_TRUE(s().wait_for("database file name")) << s().screen();
    s().keys("Enter");
    ASSERT_TRUE(s().wait_for("default name updated")) << s().screen();
    s().keys("Space");
    ASSERT_TRUE(s().wait_for("Tallyvol Main Menu")) << s().screen();
}

ScriptedRun run_scripted_tallyvol(const test::TempDir& dir, const std::vector<std::string>& args) {
    // The && keeps the program from running anywhere else if the folder cannot be entered. Paths
    // and arguments are quoted one by one, so blanks and quotes in them reach the program
    // unchanged.
    std::string command =
        "cd " + shell_quote(dir.path()) + " && " + shell_quote(program_path("tallyvol"));
    for (const std::string& a : args) command += " " + shell_quote(a);
    command += " </dev/null 2>" + shell_quote(dir.file("stderr.txt"));
    ScriptedRun r;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        int raw = pclose(p);
        // A program ended by a signal has no exit code and reports -1, as does a command that
        // could not be started.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // Read only after pclose has waited for the command, when the error file is complete.
    r.err = test::read_bytes(dir.file("stderr.txt"));
    return r;
}

void TallyvolRun::index_one_disk(const std::string& volume, int timeout_ms) {
    TmuxSession& t = s();
    t.keys("a");
    ASSERT_TRUE(t.wait_for("Tallyvol Indexing Menu")) << t.screen();
    t.keys("i");
    ASSERT_TRUE(t.wait_for("Hit space bar to read next disk from drive A")) << t.screen();
    t.keys("Space");
    // The prompt after the walk, not the one still on screen from before it.
    ASSERT_TRUE(t.wait_for_after("Volume name: " + volume, "Hit space bar", timeout_ms))
        << t.screen();
    t.keys("Enter");
    // No particular text is awaited after Enter, so the screen is given time to come to rest
    // before Escape is sent.
    t.settle();
    t.keys("Escape");
    ASSERT_TRUE(t.wait_for("Tallyvol Main Menu")) << t.screen();
    t.settle();
}

void TallyvolRun::save_and_quit() {
    TmuxSession& t = s();
    t.keys("w");
    ASSERT_TRUE(t.wait_for("output database file name")) << t.screen();
    t.keys("Enter");
    // Quitting waits for this word, so that Ctrl-Q is not sent while the database is still being
    // written.
    ASSERT_TRUE(t.wait_for("Ready")) << t.screen();
    t.keys("C-q");
    int status = -1;
    ASSERT_TRUE(t.wait_exit(status));
    EXPECT_EQ(status, 0);
}

void TallyvolRun::show_long_names() {
    TmuxSession& t = s();
    t.keys("o");
    ASSERT_TRUE(t.wait_for("Primary Configuration Menu")) << t.screen();
    t.keys("w");
    // The key toggles the setting, so the starting value is checked first: with YES already there,
    // "l" would switch it off.
    ASSERT_TRUE(t.wait_for("Show Long names    NO")) << t.screen();
    t.keys("l");
    ASSERT_TRUE(t.wait_for("Show Long names   YES")) << t.screen();
    // One Escape for each of the two menus opened above. keys pauses 150 ms after each, so they
    // arrive as separate keys.
    t.keys("Escape");
    t.keys("Escape");
    ASSERT_TRUE(t.wait_for("Tallyvol Main Menu")) << t.screen();
}

void TallyvolRun::quick_find(const std::string& pattern) {
    TmuxSession& t = s();
    t.keys("C-f");
    ASSERT_TRUE(t.wait_for("Filespec:")) << t.screen();
    t.type(pattern);
    t.keys("Enter");
    t.keys("Enter");
    ASSERT_TRUE(t.wait_for("Hit any key to return to menu...")) << t.screen();
}

void TallyvolRun::load_saved(const std::string& name) {
    test::use_headless();
    test::make_tables(400, 60, 20);
    ASSERT_TRUE(load_database(dir.file(name), false));
}

void write_default_configuration(const std::string& path) {
    ASSERT_TRUE(write_configuration_file(path));
}

}  // namespace tv::e2e
