/*
 * Runs a companion program from its command line to its exit status and carries its messages.
 * tool_main() reads the options, maps the drives, chooses a terminal, calls the program's body and
 * restores the console. When standard input is not a terminal it also sets a script input;
 * scripted() looks at that, and the display set-up then keeps to the DOS method. A text given to
 * last_words() waits until the console is restored.
 */
#include "tools/common/tool_console.h"

#include <cctype>

#include "catalog/config_file.h"
#include "console/display.h"
#include "console/macros.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/program.h"
#include "core/settings.h"
#include "platform/drives.h"
#include "platform/host.h"
#include "platform/script_input.h"
#include "platform/terminal/plain_terminal.h"
#include "platform/terminal/terminal.h"

namespace tv::tools {
namespace {

// Built at its first use and shared by last_words() and restore_tool_console().
std::string& final_text() {
    static std::string text;
    return text;
}

void usage(const ToolIdentity& id) {
    platform::write_stdout(std::string("Usage: ") + id.program + " [OPTION]... " + id.arguments +
                           "\n" + id.description +
                           "\n  --drive X=PATH   map drive letter X to a folder or a disk image"
                           "\n  --help           show this text and leave"
                           "\n  --version        show the version and leave\n\n"
                           "Run from a script (standard input not a terminal), the program writes\n"
                           "plain text and takes each answer as a line of its standard input; an\n"
                           "empty line keeps a field's default, the end of the input is Esc.\n");
}

}  // namespace

bool read_tool_options(const ToolIdentity& id, const std::vector<std::string>& args,
                       std::vector<std::string>& positional, int& status) {
    positional.clear();
    // Element 0 is the name the program was called by.
    size_t i = 1;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            ++i;
            break;
        }
        // The first argument that does not look like an option ends the options: from there on
        // everything is positional, even a later --drive. A single dash with a letter is
        // positional too.
        if (a.size() < 3 || a[0] != '-' || a[1] != '-') break;
        if (a == "--help") {
            usage(id);
            status = 0;
            return false;
        }
        if (a == "--version") {
            platform::write_stdout(std::string(id.title) + " " + kVersionText + "\n");
            status = 0;
            return false;
        }
        std::string value;
        if (a.rfind("--drive=", 0) == 0) {
            // The prefix has 8 characters, so "--drive=C=/data" leaves "C=/data".
            value = a.substr(8);
        } else if (a == "--drive" && i + 1 < args.size()) {
            // The next argument is taken as the value whatever it looks like. A --drive with
            // nothing behind it ends up among the unknown options below.
            value = args[++i];
        } else {
            platform::write_stdout(std::string(id.program) + ": unknown option " + a +
                                   " (try --help)\n");
            status = 2;
            return false;
        }
        if (!platform::map_drive_option(value)) {
            platform::write_stdout(std::string(id.program) +
                                   ": --drive takes X=PATH with a letter A-Z: " + value + "\n");
            status = 2;
            return false;
        }
    }
    for (; i < args.size(); ++i) positional.push_back(args[i]);
    return true;
}

int tool_main(const ToolIdentity& id, int argc, char** argv, ToolBody body) {
    std::vector<std::string> args(argv, argv + argc), positional;
    int status = 0;
    // Help, version and a wrong option leave here, before any terminal is set, so there is no
    // console to restore.
    if (!read_tool_options(id, args, positional, status)) return status;
    platform::map_drives_from_environment();
    if (platform::stdin_is_terminal()) {
        platform::set_terminal(platform::make_posix_terminal());
    } else {
        platform::set_terminal(platform::make_plain_terminal());
        // From here on scripted() is true.
        platform::set_script_input(platform::make_stdin_lines());
    }
    status = body(positional, ToolRun{});
    // Reached only when the body returns, so a body should hand back its status and not end the
    // process itself.
    restore_tool_console();
    return status;
}

bool scripted() {
    return platform::script_input() != nullptr;
}

void start_tool_screen() {
    program().is_tallyvol = false;
    display_setup(-1);
    // The method is known only after the first set-up. A script gets the DOS method whatever was
    // chosen there, and a second set-up is skipped when that is already in force.
    if (scripted() && settings().method != kMethodDos) display_setup(kMethodDos);
    clear_screen();
}

void show_tool_banner(const ToolIdentity& id) {
    write_strings(true, {"\n", id.title, " version ", kVersionText, " - ", kReleaseDate, "\n"});
}

void pause_for_banner() {
    // No second equals -1, so the first look already counts as a change. The third change is the
    // second tick of the clock after that, which makes the pause last between one and two seconds,
    // wherever in a second it began.
    int last = -1, changes = 0;
    while (changes < 3) {
        int now = platform::time_of_day().second;
        if (now != last) {
            ++changes;
            last = now;
            if (changes == 3) break;
        }
        platform::sleep_ms(50);
    }
}

bool tool_current_dir(std::string& dir) {
    auto cwd = platform::current_dir();
    if (!cwd) {
        show_message("Unable to determine current working directory", 0);
        return false;
    }
    dir = *cwd;
    return true;
}

void read_tool_configuration(const std::string& name) {
    // The defaults go in before the file is read, so that they do not overwrite what it sets.
    apply_setting_defaults();
    keyboard_macros(0);
    program().config_name = name;
    int failed = getconf(1);
    if (scripted() && settings().method != kMethodDos) {
        // The configuration's video screen does not go to a script: its notice is
        // given again in plain text.
        display_setup(kMethodDos);
        if (!failed) say("Configuration initialized from file " + name + "\n");
    }
}

void report_extra_parameter(const std::string& a) {
    write_strings(true, {"Extra command line parameter(s) starting with ", a.c_str(), " ignored"});
    newline(kToScreen);
}

void say(const char* text) {
    write_prompt(text);
}

void say(const std::string& text) {
    write_prompt(text.c_str());
}

void say_and_wait(const std::string& text) {
    show_message(text.c_str(), 0);
}

void last_words(const std::string& text) {
    // A later text replaces an earlier one, so at most one is shown at the end.
    final_text() = text;
}

void restore_tool_console() {
    // Asked before the steps below give up the screen, as the answer decides where the last text
    // goes.
    bool video = video_method();
    set_raw_mode(2);
    // Pending output has to go out while the terminal is still in use.
    flush_screen();
    platform::terminal().suspend();
    // The video screen was the alternate screen, which is gone now: its last
    // message goes to the normal screen, where it stays.
    if (video && !final_text().empty()) platform::write_stdout(final_text() + "\n");
    // A second call then has nothing to repeat.
    final_text().clear();
}

}  // namespace tv::tools
