// The program's way in and out: the start-up sequence, the checks before each key
// wait of the main menu, "ABout Tallyvol", "Quit", "^Q quick quit" and "Push to DOS".
#pragma once

#include <string>
#include <vector>

namespace tv {

// Runs TALLYVOL; returns only through exit_program().
[[noreturn]] void run_tallyvol(int argc, char** argv);

// The start-up up to the main menu: display, banner, date check, file names, the
// command line, configuration, tables and database.  False when the program is to
// end (the status is in exit_status).
struct StartUp {
    bool pause = true;     // hold the banner for a second or two
    bool run_menu = true;  // go on into the main menu
    int exit_status = 0;
};
bool start_up(const std::vector<std::string>& args, StartUp& how);

// The command line: GNU-style options first (--drive X=PATH, --extended, --no-pause,
// --help, --version), then [configuration file [database file]].  False when the program
// should end at once (help, version, a bad option), with the status in status.
bool read_command_line(const std::vector<std::string>& args, int& status);
// False when the command line read last asked to skip the banner's pause.
bool banner_pause_requested();
// Chooses the edition: TALLYVOL/Extended when the command line read last gave
// --extended or TVLEXTENDED is 1; its memory budget is what the host has available.
void start_edition();
// Applies the file names of the command line read last over the default names.
void apply_command_line_files();

// Puts the console back the way the program found it.
void restore_console();
// Ends the program with a status (after restore_console where needed).
[[noreturn]] void exit_program(int status);

void first_menu_checks();
void show_banner();
enum QuitMode : int {
    kQuitAsking = 0,  // "Quit": always asks
    kQuitQuick = 1,   // "^Q quick quit": asks only with unsaved data
};
// "Quit" and "^Q quick quit" (quick: a QuitMode).
void quit_program(int quick);
void push_to_dos();

}  // namespace tv
