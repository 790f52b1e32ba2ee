#include "tallyvol_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "catalog/config_file.h"
#include "core/settings.h"

namespace tv::e2e {

void TallyvolRun::start(const std::vector<std::string>& args, SessionOptions options) {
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
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    r.err = test::read_bytes(dir.file("stderr.txt"));
    return r;
}

void write_default_configuration(const std::string& path) {
    ASSERT_TRUE(write_configuration_file(path));
}

}  // namespace tv::e2e
