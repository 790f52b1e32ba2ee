// Printer devices on the host: a path, a command through a pipe, and the ways a
// command fails (cannot start, ends at once, dies midway, stops reading).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/critical_error.h"
#include "platform/printer.h"
#include "temp_files.h"

namespace tv::platform {
namespace {

// Sets an environment variable for the length of a test.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class PrinterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        set_printer_stall_timeout(5000);
        install_guard();
    }
    void TearDown() override {
        remove_guard();
        set_printer_stall_timeout(30000);
    }
    // Opens LPT1 mapped to the value, writes the text, closes; whether all of it
    // went well.
    static bool print(const std::string& text, bool* opened = nullptr) {
        std::unique_ptr<File> f = open_printer("LPT1");
        if (opened) *opened = f != nullptr;
        if (!f) return false;
        bool ok = f->puts(text) && f->flush();
        ok = f->close() && ok;
        return ok;
    }
    test::TempDir dir;
};

TEST_F(PrinterTest, APathIsWrittenLikeAFile) {
    ScopedEnv lpt("TVLPRN_LPT1", dir.file("lpt1.prn"));
    EXPECT_TRUE(print("line\r\n"));
    EXPECT_EQ(test::read_bytes(dir.file("lpt1.prn")), "line\r\n");
    EXPECT_EQ(critical_error_code(), 0);
}

// A FIFO or a device as the printer's path is never waited on in the open, and a
// reader that stops taking bytes stalls the way a command does.
TEST_F(PrinterTest, AFifoOrADeviceIsOfflineOrStallsInsteadOfHanging) {
    set_printer_stall_timeout(300);
    enum Reader { Nobody, ReadsAll, NeverReads, Leaves, Device };
    struct Case {
        const char* label;
        Reader reader;
        bool printed;
    } cases[] = {
        {"a FIFO nobody reads", Nobody, false},
        {"a FIFO read to its end", ReadsAll, true},
        {"a FIFO whose reader takes nothing", NeverReads, false},
        {"a FIFO whose reader goes away midway", Leaves, false},  // no SIGPIPE
        {"a character device", Device, true},
    };
    const std::string text(200000, 'f');  // more than a FIFO holds at once
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        install_guard();
        const std::string fifo = dir.file(std::string("fifo") + std::to_string(c.reader));
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        // The read end is open before the printer is; a reader that takes
        // nothing never reads it.
        int held = -1;
        if (c.reader == NeverReads || c.reader == ReadsAll || c.reader == Leaves)
            held = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        std::string received;
        std::thread reader;
        if (c.reader == ReadsAll || c.reader == Leaves) {
            reader = std::thread([&] {
                const size_t wanted = c.reader == Leaves ? 1 : text.size();
                auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
                char buf[4096];
                while (received.size() < wanted && std::chrono::steady_clock::now() < deadline) {
                    ssize_t n = ::read(held, buf, sizeof buf);
                    if (n > 0)
                        received.append(buf, static_cast<size_t>(n));
                    else
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                if (c.reader == Leaves) ::close(held);
            });
        }
        ScopedEnv lpt("TVLPRN_LPT1", c.reader == Device ? "/dev/null" : fifo);
        auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(print(text), c.printed);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
        EXPECT_EQ(critical_error_code(), c.printed ? 0 : kWriteFault + 1);
        if (reader.joinable()) reader.join();
        if (held >= 0 && c.reader != Leaves) ::close(held);
        if (c.reader == ReadsAll) {
            EXPECT_EQ(received, text);
        }
    }
}

TEST_F(PrinterTest, ACommandReceivesTheBytesOnItsInput) {
    ScopedEnv lpt("TVLPRN_LPT1", "|cat > '" + dir.file("piped.prn") + "'");
    std::string big(300000, 'x');  // more than a pipe holds at once
    EXPECT_TRUE(print("\r" + big + "\r\n"));
    EXPECT_EQ(test::read_bytes(dir.file("piped.prn")), "\r" + big + "\r\n");
    EXPECT_EQ(critical_error_code(), 0);
}

TEST_F(PrinterTest, ACommandThatCannotTakeTheFirstBytesIsOffline) {
    for (const char* command :
         {"|no-such-printer-command-tallyvol", "|exit 0", "|exec 0<&-; sleep 2"}) {
        SCOPED_TRACE(command);
        ScopedEnv lpt("TVLPRN_LPT1", command);
        install_guard();
        bool opened = false;
        EXPECT_FALSE(print("\r", &opened));
        EXPECT_TRUE(opened);
        EXPECT_EQ(critical_error_code(), kWriteFault + 1);
    }
}

TEST_F(PrinterTest, ACommandDyingMidwayFailsTheOutputWithoutEndingTheProgram) {
    for (const char* tail : {"", "; exit 3"}) {
        SCOPED_TRACE(tail);
        ScopedEnv lpt("TVLPRN_LPT1", "|head -c 10 > '" + dir.file("head.prn") + "'" + tail);
        EXPECT_FALSE(print(std::string(400000, 'y')));  // SIGPIPE would end the test here
        EXPECT_EQ(test::read_bytes(dir.file("head.prn")), std::string(10, 'y'));
    }
    ScopedEnv lpt("TVLPRN_LPT1", "|cat > /dev/null; exit 1");
    EXPECT_FALSE(print("all taken, but the command failed"));
}

// Whether a process of the group still runs (a killed orphan may stay a zombie
// until init reaps it).
bool group_alive(int group) {
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        std::string stat = test::read_bytes(e.path().string() + "/stat");
        size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int ppid = 0, pgrp = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d %d", &state, &ppid, &pgrp) == 3 &&
            pgrp == group && state != 'Z')
            return true;
    }
    return false;
}

// Whether the group is still alive after a grace of two seconds: a killed process
// leaves the process table a moment after the signal, later on a loaded machine.
bool group_outlives_its_kill(int group) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (group_alive(group)) {
        if (std::chrono::steady_clock::now() > deadline) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The cancel check says yes once the command has written its process id.
std::string pid_file;
bool alive_while_waiting = false;
bool cancel_once_started() {
    std::string pid = test::read_bytes(pid_file);
    if (pid.find('\n') == std::string::npos) return false;
    alive_while_waiting = group_alive(std::atoi(pid.c_str()));
    return true;
}

TEST_F(PrinterTest, AWaitGivenUpFailsAtOnceAndEndsTheCommand) {
    struct Case {
        const char* label;
        size_t bytes;  // a few: the online check waits; many: the write itself waits
    } cases[] = {{"the first bytes", 1}, {"a full pipe", 400000}};
    pid_file = dir.file("pid");
    set_printer_cancel_check(cancel_once_started);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::write_bytes(pid_file, "");
        alive_while_waiting = false;
        ScopedEnv lpt("TVLPRN_LPT1", "|echo $$ > '" + pid_file + "'; sleep 30; true");
        auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(print(std::string(c.bytes, 'z')));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        EXPECT_EQ(critical_error_code(), kWriteFault + 1);
        int pid = std::atoi(test::read_bytes(pid_file).c_str());
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(alive_while_waiting);
        EXPECT_FALSE(group_outlives_its_kill(pid)) << "the command's group lives on";
    }
    set_printer_cancel_check(nullptr);
}

TEST_F(PrinterTest, WhatAFinishedCommandLeavesRunningIsEnded) {
    std::string pid = dir.file("pid");
    ScopedEnv lpt("TVLPRN_LPT1", "|cat > /dev/null; echo $$ > '" + pid + "'; sleep 30 &");
    EXPECT_TRUE(print("printed"));
    int group = std::atoi(test::read_bytes(pid).c_str());
    ASSERT_GT(group, 0);
    EXPECT_FALSE(group_outlives_its_kill(group)) << "the command's group lives on";
}

TEST_F(PrinterTest, ACommandThatStopsReadingFailsAfterTheStallTimeout) {
    set_printer_stall_timeout(200);
    ScopedEnv lpt("TVLPRN_LPT1", "|head -c 1 > /dev/null; sleep 30");
    EXPECT_FALSE(print(std::string(400000, 'z')));
    EXPECT_EQ(critical_error_code(), kWriteFault + 1);
}

TEST_F(PrinterTest, WithoutAVariableEveryDeviceIsLprWhenThereIsOne) {
    ScopedEnv none("TVLPRN_PRN", "");
    {
        ScopedEnv path("PATH", dir.path());
        EXPECT_FALSE(printer_sink("PRN").has_value());
        EXPECT_EQ(open_printer("PRN"), nullptr);
    }
    test::write_bytes(dir.file("lpr"), "#!/bin/sh\ncat > \"$(dirname \"$0\")/spooled\"\n");
    chmod(dir.file("lpr").c_str(), 0755);
    ScopedEnv path("PATH", dir.path() + ":/usr/bin:/bin");
    std::optional<PrinterSink> sink = printer_sink("PRN");
    ASSERT_TRUE(sink.has_value());
    EXPECT_TRUE(sink->is_command);
    EXPECT_EQ(sink->target, "lpr");
    std::unique_ptr<File> f = open_printer("PRN");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->puts("spooled\r\n"));
    EXPECT_TRUE(f->close());
    EXPECT_EQ(test::read_bytes(dir.file("spooled")), "spooled\r\n");
}

}  // namespace
}  // namespace tv::platform
