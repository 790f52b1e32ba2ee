// The console a benchmark of a dialogue starts from: a headless terminal that the
// program writes to, with the start-up settings and a cleared screen.
#pragma once

#include <memory>

#include "console/screen.h"
#include "core/settings.h"
#include "platform/terminal/headless_terminal.h"

namespace tv::bench {

// Installs the terminal and returns it, for the keys a measured dialogue reads.
inline platform::HeadlessTerminal& start_headless_console() {
    auto terminal = std::make_unique<platform::HeadlessTerminal>();
    platform::HeadlessTerminal& term = *terminal;
    platform::set_terminal(std::move(terminal));
    reset_settings();
    reset_screen();
    return term;
}

}  // namespace tv::bench
