#include "tallyvol_run.h"

#include <gtest/gtest.h>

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

void write_default_configuration(const std::string& path) {
    ASSERT_TRUE(write_configuration_file(path));
}

}  // namespace tv::e2e
