// The test console: every program-wide state reset, a headless terminal in place.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "platform/terminal/headless_terminal.h"
#include "platform/terminal/keys.h"

namespace tv::test {

// Installs a fresh headless terminal, resets every program-wide state
// (reset_all_state) and sets up an 80 x 25 screen in the given writing method.
platform::HeadlessTerminal& use_headless(uint16_t method = kMethodVga);

class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override { term = &use_headless(); }
    // The characters of screen row y (trailing blanks removed).
    std::string row(int y) const;
    // Whether the screen shows the text, also across the end of a row (rows are
    // joined as the screen wraps them).
    bool screen_has(const std::string& text) const;
    int screen_count(const std::string& text) const;
    // The attribute byte of the screen cell at (x, y).
    int attr_at(int x, int y) const;
    platform::HeadlessTerminal* term = nullptr;
};

}  // namespace tv::test
