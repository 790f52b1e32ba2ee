/*
 * Takes the program from its command line to the menu loop and back out to the shell.
 * run_tallyvol() has read_command_line() turn the arguments into a ScriptRequest, drive mappings
 * and a few file-level variables, sets the edition, and then either hands over to run_script() or
 * prepares the screen with start_up() and stays in the main menu. The edition has to be settled
 * before the tables are allocated, and the default file names before the names from the command
 * line, which are completed from them. The remaining functions serve the running menus: checks and
 * banner, leaving the program, and a trip to a shell.
 */
#include "app/startup.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/hooks.h"
#include "app/menu_engine.h"
#include "app/menu_tables.h"
#include "app/scripted.h"
#include "app/size_limits.h"
#include "catalog/catalog.h"
#include "console/display.h"
#include "console/keyboard.h"
#include "console/macros.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/file_names.h"
#include "core/program.h"
#include "core/settings.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/host.h"
#include "platform/memory.h"
#include "platform/signals.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/terminal.h"

namespace tv {
namespace {

constexpr const char* kMakerNotice = "Catalogues disks, images and folders on Linux terminals";

void usage() {
    platform::write_stdout(
        "Usage: tallyvol [OPTION]... [CONFIGURATION-FILE [DATABASE-FILE]]\n"
        "A disk cataloguer: keeps a catalogue of the files on a collection of disks.\n\n"
        "  --drive X=PATH   map drive letter X to a folder, a disk image, or a\n"
        "                   pattern of images (a disk changer: 'A=~/floppies/*.img');\n"
        "                   TVLDRIVE_X=PATH in the environment does the same\n"
        "  --extended       start TALLYVOL/Extended: size limits as large as memory\n"
        "                   allows and the wider \"TVEXTEND\" database files;\n"
        "                   TVLEXTENDED=1 in the environment does the same\n"
        "  --keys           show the codes of the keys the terminal sends (Esc twice\n"
        "                   leaves): a check of the terminal's keyboard\n"
        "  --no-pause       go on without holding the start-up banner (for timing)\n"
        "  -h, --help       show this text and leave\n"
        "  -V, --version    show the version and leave\n\n"
        "Scripted use (no terminal needed; results on standard output as UTF-8 lines):\n"
        "  --find PATTERN   list the files whose names match PATTERN, as \"^F quick\n"
        "                   find\" does (repeat for more patterns)\n"
        "  --select OPTIONS select with an option list as typed at the selection\n"
        "                   prompt; --param VALUE answers its questions in order\n"
        "  --export         print export records instead of the file listing;\n"
        "                   --separator C (default ,), --header adds a header line\n"
        "  --volumes        print the volume listing: one line per disk, by name\n"
        "                   (with --export, as export records)\n"
        "  --index X        index every disk in drive X (a changer's every image);\n"
        "                   --save then writes the database (with its .BAK; with\n"
        "                   --extended the wider variant when the catalogue needs it)\n"
        "Exit status: 0 something listed or indexed, 1 nothing matched, 2 bad usage,\n"
        "a file that cannot be read or a question without an answer.\n\n"
        "A CONFIGURATION-FILE or DATABASE-FILE of * keeps the default; a DATABASE-FILE\n"
        "of = or - is the configuration file's name with the extension .DIR.\n");
}

// Holds the banner on screen until the clock's seconds have changed twice.
void pause_for_banner() {
    flush_screen();  // nothing else reaches the terminal before the pause ends
    // The first change comes at any moment within a second and the next a full second later, so
    // the banner stays between one and two seconds: started at 12.7, it ends at 14.0, a pause of
    // 1.3 seconds. Comparing for inequality lets the step from 59 to 0 count as well.
    int first = platform::time_of_day().second, changes = 0, last = first;
    while (changes < 2) {
        platform::sleep_ms(50);
        int now = platform::time_of_day().second;
        if (now != last) {
            ++changes;
            last = now;
        }
    }
}

bool check_date() {
    platform::LocalDate d = platform::today();
    Program& p = program();
    // Years are kept as an offset from 1900, so 2024 is stored as 124. All three fields are filled
    // before the test below, so a user who chooses to go on works with the date the clock gave.
    p.year = static_cast<uint16_t>(d.year - 1900);
    p.month = static_cast<uint16_t>(d.month);
    p.day = static_cast<uint16_t>(d.day);
    if (d.year >= 1993) return true;
    write_prompt(
        "You have not initialized the date properly.  This will mess up the\ndate indexed field if "
        "you add a new disk to the database, as well\nas giving an incorrect creation date for any "
        "volume labels written.\n\n\nDo you want to continue? ");
    beep();
    return ask_yes_no(0) == 1;
}

void default_file_names() {
    Program& p = program();
    auto cwd = platform::current_dir();
    // Without a current directory there is nothing to complete a name with, so bare file names are
    // used and the two environment variables are not consulted.
    if (!cwd) {
        show_message("Unable to determine current working directory", 0);
        p.config_name = "TALLYVOL.CNF";
        p.database_name = "TALLYVOL.DIR";
        return;
    }
    p.config_name = make_name(platform::env("TVLICNF").value_or(""), *cwd, "TALLYVOL.CNF");
    p.database_name = make_name(platform::env("TVLIDIR").value_or(""), *cwd, "TALLYVOL.DIR");
}

// The two positional arguments: configuration file, database file.
void apply_file_arguments(const std::vector<std::string>& files) {
    // The order of the loop matters: the configuration name is settled first, because the database
    // name may be derived from it. Each argument is completed from the name already in place, so
    // default_file_names() must have run.
    Program& p = program();
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& a = files[i];
        // Only the first surplus argument is reported, then the loop ends. A scripted run does not
        // come here with a third argument, since read_command_line() refuses it.
        if (i == 2) {
            write_strings(
                true, {"Extra command line parameter(s) starting with ", a.c_str(), " ignored"});
            newline(kToScreen);
            break;
        }
        // Set before the test for *, so a second argument of * also marks the database as named
        // although it keeps the default name.
        if (i == 1) p.database_named = true;
        // Only the first character is looked at, so *.CNF keeps the default just as * does.
        if (!a.empty() && a[0] == '*') continue;
        // For the first argument = and - change nothing; for the second they mean the name taken
        // from the configuration file.
        bool same_name = a == "=" || a == "-";
        if (i == 0) {
            if (!same_name) p.config_name = make_name(a, p.config_name, "");
        } else if (same_name) {
            p.database_name = make_name(".DIR", p.config_name, "");
        } else {
            p.database_name = make_name(a, p.database_name, "");
        }
    }
}

// What read_command_line() leaves for the later steps. It resets all three at its start, so
// nothing from an earlier call is carried over.
std::vector<std::string> file_arguments;
bool banner_pause = true;
bool extended_option = false;

// The keyboard check: every key read is shown with its PC key code.
void show_keys() {
    // This check runs while the options are still being read, before run_tallyvol() has installed
    // a terminal, so it installs its own and gives it back through restore_console().
    platform::set_terminal(platform::make_posix_terminal());
    settings().ibm_function_keys = 0;  // the keys as pressed
    display_setup(-1);
    clear_screen();
    write_text("Key codes as TALLYVOL reads them; Esc twice leaves.\n", kToScreen);
    uint16_t last = 0;
    while (true) {
        uint16_t k = read_key();
        char text[64];
        std::snprintf(text, sizeof text, "key %04Xh", k);
        write_line(text, kToScreen);
        // The two Esc keys must follow each other directly; another key in between replaces last
        // and the count starts again. The test comes after the output, so the closing Esc is shown
        // too.
        if (k == key::kEsc && last == key::kEsc) break;
        last = k;
    }
    restore_console();
}

}  // namespace

namespace {

// Returns false in every case, so that a caller can report the error and leave with one return
// statement.
bool usage_error(const std::string& text, int& status) {
    platform::write_stderr("tallyvol: " + text + " (try --help)\n");
    status = 2;
    return false;
}

// The value of an option: "--name=VALUE" or the next argument.
bool option_value(const std::vector<std::string>& args, size_t& i, const std::string& name,
                  std::string& value, int& status) {
    const std::string& a = args[i];
    // An option written as --find= yields an empty value and succeeds; whether empty is acceptable
    // is left to the caller.
    if (a.size() > name.size() && a.compare(0, name.size() + 1, name + "=") == 0) {
        value = a.substr(name.size() + 1);
        return true;
    }
    if (i + 1 >= args.size()) return usage_error("option " + name + " needs a value", status);
    // Moves the caller's index onto the value, and the caller's loop then steps past it. The next
    // argument is taken whatever it looks like: --find --export searches for the pattern --export.
    value = args[++i];
    return true;
}

// The character after the name must be the end or an equals sign, so --find and --find=X match
// while --finder does not.
bool is_option(const std::string& a, const char* name) {
    const size_t n = std::strlen(name);
    return a.compare(0, n, name) == 0 && (a.size() == n || a[n] == '=');
}

// A mapping to a path that does not exist is "Drive not ready" when the drive is
// used; the warning comes before the screen starts.
void warn_missing_path(char letter, const std::string& path) {
    // A pattern stands for a set of images, not one path, so its existence cannot be tested by
    // asking for a file of that name.
    if (path.find_first_of("*?") != std::string::npos) return;
    if (platform::file_kind(path) != platform::FileKind::Absent) return;
    platform::write_stderr(std::string("tallyvol: warning: drive ") + letter + ": is mapped to " +
                           path + ", which does not exist\n");
}

}  // namespace

// Returns true when the program should go on; on false, status holds the exit status, 0 after
// --help, --version or --keys and 2 after a usage error. Options act in the order given, so a
// --drive ahead of a faulty option has already been mapped.
bool read_command_line(const std::vector<std::string>& args, int& status) {
    file_arguments.clear();
    ScriptRequest& script = script_request();
    script = ScriptRequest{};
    banner_pause = true;
    extended_option = false;
    size_t i = 1;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Everything after -- is a file name, which allows names that begin with a dash.
        if (a == "--") {
            ++i;
            break;
        }
        // The first argument that is not an option ends the options, and whatever follows it is
        // taken as a file name. A lone - also stops here, because it is a valid file argument.
        if (a.size() < 2 || a[0] != '-') break;
        if (a == "--help" || a == "-h") {
            usage();
            status = 0;
            return false;
        }
        if (a == "--version" || a == "-V") {
            platform::write_stdout(std::string("TALLYVOL ") + kVersionText + "\n");
            status = 0;
            return false;
        }
        if (a == "--no-pause") {
            banner_pause = false;
            continue;
        }
        if (a == "--extended") {
            extended_option = true;
            continue;
        }
        if (a == "--keys") {
            show_keys();
            status = 0;
            return false;
        }
        // The conditional expression selects the member itself, not its value, so the assignment
        // sets exactly one flag.
        if (a == "--export" || a == "--header" || a == "--save" || a == "--volumes") {
            (a == "--export"    ? script.export_records
             : a == "--header"  ? script.header
             : a == "--volumes" ? script.volumes
                                : script.save) = true;
            continue;
        }
        std::string value;
        if (is_option(a, "--drive")) {
            if (!option_value(args, i, "--drive", value, status)) return false;
            char letter =
                value.empty()
                    ? '\0'
                    : static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
            // At least one character must follow the equals sign: a=/x maps drive A to /x, while
            // A= is refused. An empty value gives the letter '\0' above, so its first character is
            // never needed.
            if (value.size() < 3 || value[1] != '=' || letter < 'A' || letter > 'Z')
                return usage_error("--drive takes X=PATH with a letter A-Z: " + value, status);
            platform::map_drive(letter, value.substr(2));
            warn_missing_path(letter, value.substr(2));
        } else if (is_option(a, "--find")) {
            if (!option_value(args, i, "--find", value, status)) return false;
            script.find.push_back(value);
        } else if (is_option(a, "--select")) {
            if (!option_value(args, i, "--select", value, status)) return false;
            // Measured against the field in the settings, so an option list too long for it is
            // refused before any search begins.
            if (value.size() >= sizeof settings().selection_list)
                return usage_error("--select takes at most 31 characters: " + value, status);
            script.select_given = true;
            script.select = value;
        } else if (is_option(a, "--param")) {
            if (!option_value(args, i, "--param", value, status)) return false;
            script.params.push_back(value);
        } else if (is_option(a, "--separator")) {
            if (!option_value(args, i, "--separator", value, status)) return false;
            // The size is counted in bytes, so a character that takes several bytes in UTF-8 is
            // refused. Line ends are refused because they already separate the records.
            if (value.size() != 1 || value[0] == '\r' || value[0] == '\n')
                return usage_error("--separator takes one character: " + value, status);
            script.separator = value[0];
        } else if (is_option(a, "--index")) {
            if (!option_value(args, i, "--index", value, status)) return false;
            // Both b and B: give B; any other form becomes '\0' and fails the range test below.
            char letter =
                value.size() == 1 || (value.size() == 2 && value[1] == ':')
                    ? static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])))
                    : '\0';
            if (letter < 'A' || letter > 'Z')
                return usage_error("--index takes a drive letter A-Z: " + value, status);
            script.index_drive = letter;
        } else {
            return usage_error("unknown option " + a, status);
        }
    }
    for (; i < args.size(); ++i) file_arguments.push_back(args[i]);
    // The combinations are checked only after all options are read, so their order on the command
    // line makes no difference.
    if (script.index_drive && script.listing())
        return usage_error("--index cannot be combined with --find, --select or --export", status);
    if (!script.index_drive && script.save) return usage_error("--save needs --index", status);
    // An --index run does not count as a listing, so these options are refused with it too.
    if (!script.listing() && (!script.params.empty() || script.header || script.separator != ','))
        return usage_error("--param, --header and --separator need --find, --select or --export",
                           status);
    if (script.active() && file_arguments.size() > 2)
        return usage_error("extra argument " + file_arguments[2], status);
    return true;
}

bool banner_pause_requested() {
    return banner_pause;
}

void start_edition() {
    Program& p = program();
    // Only the exact value 1 switches the edition on from the environment. The flag decides the
    // caps and the kind of allocation in allocate_tables(), so it must be set before the first
    // tables are made.
    p.extended_edition = extended_option || platform::env("TVLEXTENDED").value_or("") == "1";
    if (!p.extended_edition) return;
    // The tables may take what the host has to give; the same budget checks and
    // "Out of memory" paths guard every allocation.
    const int64_t available = mem::host_available_bytes();
    // The budget covers memory already in use as well, hence the sum: with 10 MB used and 500 MB
    // available it becomes 510 MB. When the host gives no figure, the existing budget stays.
    if (available > 0) mem::set_budget(mem::used_bytes() + available);
}

void apply_command_line_files() {
    apply_file_arguments(file_arguments);
}

// On false the caller must restore the console and leave with how.exit_status: 1 when memory is
// short, 0 when the user declines to go on with a wrong date.
bool start_up(const std::vector<std::string>& args, StartUp& how) {
    Program& p = program();
    p.dos_version = 622;
    install_hooks();
    display_setup(-1);
    p.scratch = mem::alloc(1024);
    if (!p.scratch) {
        show_message("Not enough memory to run program", 0);
        how.exit_status = 1;
        return false;
    }
    clear_screen();
    show_banner();
    if (!video_method() && settings().menu_screen_height > 24)
        write_prompt(
            "If you see garbage characters below, see the overview section of the manual.\n\n");
    if (how.pause) pause_for_banner();
    if (!check_date()) {
        how.exit_status = 0;
        return false;
    }
    platform::install_break_hook();
    default_file_names();
    (void)args;
    // The names must be final here, because size_limits() below reads the configuration file and
    // then the database under them.
    apply_command_line_files();
    keyboard_macros(kMacrosClear);
    // A nonzero result means the tables could not be allocated and the user chose to stay, so the
    // limits menu opens before the main menu.
    if (size_limits(kLimitsStartUp)) run_menu(size_limits_menu(), false);
    return true;
}

void run_tallyvol(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    int status = 0;
    if (!read_command_line(args, status)) std::exit(status);
    start_edition();
    platform::map_drives_from_environment();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        auto value = platform::env(std::string("TVLDRIVE_") + letter);
        // Warns only when the environment's value is the mapping in effect; a letter that --drive
        // mapped to another path was already checked while the options were read.
        if (value && platform::drive_mapping(letter) == *value) warn_missing_path(letter, *value);
    }
    if (script_request().active()) {
        // The arguments *, = and - keep the default configuration name, so they do not count as
        // naming one.
        const bool config_named = !file_arguments.empty() && file_arguments[0][0] != '*' &&
                                  file_arguments[0] != "=" && file_arguments[0] != "-";
        // The names are set from a callback because both functions may write messages to the
        // screen, which needs the terminal in memory. The real terminal is not installed on this
        // path.
        std::exit(run_script(script_request(), config_named, [] {
            default_file_names();
            apply_command_line_files();
        }));
    }
    platform::set_terminal(platform::make_posix_terminal());
    StartUp how;
    how.pause = banner_pause;
    if (!start_up(args, how)) {
        restore_console();
        exit_program(how.exit_status);
    }
    while (true) run_menu(main_menu(), true);
}

void restore_console() {
    set_raw_mode(2);
    ScreenState& s = screen_state();
    uint16_t method = s.method;
    // The start-up method is in place only while the colours are applied; the current one is put
    // back so that the screen state still describes the method in use.
    s.method = s.startup_method;
    apply_colours(true);
    s.method = method;
    clear_screen();
    // The cleared screen has to reach the terminal before it is suspended.
    flush_screen();
    platform::terminal().suspend();
}

// Does not touch the console itself, so callers that have used the screen call restore_console()
// first.
void exit_program(int status) {
    std::exit(status);
}

void first_menu_checks() {
    Program& p = program();
    if (p.no_database_notice && catalog().disk_count == 0) {
        // Cleared before the message, so the notice appears once and not at every return to the
        // menu.
        p.no_database_notice = false;
        show_message("No database loaded", kMsgNoBeep | kMsgNoWait);
    }
    int64_t left = mem::free_bytes();
    if (left < 4096) {
        char text[80];
        std::snprintf(text, sizeof text, "Warning, only %ld bytes of memory left",
                      static_cast<long>(left));
        show_message(text, kMsgBottomLine | kMsgNoBeep | kMsgNoWait);
    }
    platform::clear_abort();
}

void show_banner() {
    write_strings(
        true, {"\nTALLYVOL disk indexing program version ", kVersionText, " - ", kReleaseDate, "\n",
               kMakerNotice, "\n",
               program().extended_edition ? "TALLYVOL/Extended version for large catalogues"
                                          : "Standard version for most MS/PC-DOS machines",
               "\n"});
}

void quit_program(int quick) {
    // A changed catalogue without disks has nothing to lose and counts as saved.
    bool unsaved = catalog().changed && catalog().disk_count > 0;
    // Quick leaving skips the question only when nothing is unsaved; with unsaved data the warning
    // and the question come in both cases. Returning from this function means staying in the
    // program.
    if (!(quick && !unsaved)) {
        if (unsaved)
            show_message("Warning: in-memory data has not been saved to disk\n", kMsgNoWait);
        show_message("\nReturn to DOS? ", kMsgNoBeep | kMsgNoWait);
        if (!ask_yes_no(unsaved ? 0 : 1)) return;
    }
    restore_console();
    exit_program(0);
}

void push_to_dos() {
    Settings& s = settings();
    Program& p = program();
    // COMSPEC comes first, then SHELL, and /bin/sh when neither is set.
    std::string shell =
        platform::env("COMSPEC").value_or(platform::env("SHELL").value_or("/bin/sh"));
    restore_console();
    // The reminder goes into this process's own environment, which the shell inherits and which
    // outlasts it. Clearing the flag keeps a second visit from putting another copy in front of
    // the prompt.
    if (s.change_prompt && p.prompt_changed) {
        const std::string line = "type EXIT to return to Tallyvol";
        platform::set_env("PROMPT", line + "$_" + platform::env("PROMPT").value_or("$n$g"));
        platform::set_env("PS1", line + "\n" + platform::env("PS1").value_or("$ "));
        p.prompt_changed = false;
    }
    platform::write_stdout(
        "\nLoading secondary command processor, type EXIT to return to TALLYVOL\n");
    int status = platform::run_program(shell);
    // Undoes the suspend in restore_console(), and must come before anything is drawn again.
    platform::terminal().resume();
    display_setup(s.method);
    clear_screen();
    if (status != 0) {
        show_message("Error executing program or unable to load ",
                     kMsgBottomLine | kMsgNoBeep | kMsgNoWait);
        show_message(shell.c_str(), kMsgNoBeep | kMsgSameLine);
    }
    set_raw_mode(1);
}

}  // namespace tv
