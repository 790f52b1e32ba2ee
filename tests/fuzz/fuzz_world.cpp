/*
 * Keeps one terminal and one run folder for the whole process, and rebuilds the catalogue tables
 * on request. start_world() must come first: it creates the terminal that script_keys() types into
 * and the folder that input_file() writes to. Scripted keys are served before the made-up answers,
 * and a run that keeps asking is aborted.
 */
#include "fuzz_world.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/reset_state.h"
#include "app/size_limits.h"
#include "catalog/catalog.h"
#include "console/keyboard.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/program.h"
#include "core/settings.h"
#include "platform/memory.h"
#include "platform/signals.h"
#include "platform/terminal/headless_terminal.h"
#include "platform/terminal/keys.h"

namespace tv::fuzz {
namespace {

// A run that asks this many unscripted questions is stuck in a loop: a fault.
constexpr int kMostAnswers = 100000;

class AnsweringTerminal : public platform::HeadlessTerminal {
  public:
    std::optional<platform::InputEvent> read_input(int wait_ms) override {
        if (keys_left() > 0) return HeadlessTerminal::read_input(wait_ms);
        // A wait of zero or more gets no event and is not counted; only a negative wait_ms is
        // answered.
        if (wait_ms >= 0) return std::nullopt;
        if (++answers_ > kMostAnswers) {
            std::fprintf(stderr, "more than %d questions: the run does not end\n", kMostAnswers);
            std::abort();
        }
        // Esc cancels prompts and line editors; a question that takes only Y or N
        // gets an N every other time.
        platform::InputEvent e;
        // The count was raised above, so answer 1 is Esc, answer 2 is n, answer 3 is Esc again.
        e.key = answers_ % 2 ? key::kEsc : 'n';
        return e;
    }
    void new_run() {
        clear_input();
        answers_ = 0;
    }

  private:
    int answers_ = 0;
};

// Does not own the terminal, which goes to set_terminal(); non-null also marks the setup as done.
AnsweringTerminal* terminal = nullptr;
std::string run_folder;

}  // namespace

void start_world() {
    if (terminal) {
        // Keys left over from the previous input would otherwise answer this run's questions.
        terminal->new_run();
        platform::clear_abort();
        return;
    }
    auto t = std::make_unique<AnsweringTerminal>();
    terminal = t.get();
    platform::set_terminal(std::move(t));
    reset_all_state();
    apply_setting_defaults();
    set_screen_method(kMethodDos, 80, 25);
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    run_folder = base + "/tallyvol-fuzz-" + std::to_string(getpid());
    std::filesystem::create_directories(run_folder);
    std::atexit([] { std::filesystem::remove_all(run_folder); });
}

void fresh_catalog(uint16_t files, uint16_t subdirs, uint16_t disks) {
    release_catalog_tables();
    reset_catalog();
    // allocate_tables() takes no sizes, so the limits must be set before it.
    settings().max_files = files;
    settings().max_subdirs = subdirs;
    settings().max_disks = disks;
    if (!allocate_tables()) std::abort();
}

void script_keys(std::string_view keys) {
    terminal->type(keys);
}

std::string input_file(const char* name, const uint8_t* data, size_t size) {
    std::string path = run_folder + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    // With no bytes the file is still created, empty.
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

const std::string& folder() {
    return run_folder;
}

}  // namespace tv::fuzz
