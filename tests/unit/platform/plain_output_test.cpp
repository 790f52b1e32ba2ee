// The plain text of a run from a script, and telling two names of one file.
#include <gtest/gtest.h>

#include <string>

#include "catalog_fixture.h"
#include "platform/file_identity.h"
#include "platform/terminal/plain_terminal.h"

namespace tv::platform {
namespace {

TEST(PlainOutput, ControlBytesKeepOnlyTheLineFeeds) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"\n", "\n"}, {"\r\n", "\n"},   {"\033[2J\033[1;1H", ""}, {"\033[0;37;40m\n\033[K", "\n"},
        {"\a\b", ""}, {"\033[=3h", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(plain_control(c.in.data(), c.in.size()), c.out);
}

TEST(SameFile, NamesOfOneFile) {
    test::TempDir dir;
    test::write_bytes(dir.file("A.DIR"), "x");
    test::write_bytes(dir.file("B.DIR"), "x");
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {dir.file("A.DIR"), dir.file("A.DIR"), true},
        {dir.file("A.DIR"), dir.file("a.dir"), true},  // resolved without regard to case
        {dir.file("A.DIR"), dir.path() + "/./A.DIR", true},
        {dir.file("A.DIR"), dir.file("B.DIR"), false},
        {dir.file("NEW.DIR"), dir.file("new.dir"), true},  // neither exists yet
        {dir.file("NEW.DIR"), dir.file("OTHER.DIR"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(same_file(c.a, c.b), c.same) << c.a << " " << c.b;
}

}  // namespace
}  // namespace tv::platform
