// The host services that stand in for DOS's: the clock, the environment, the
// current directory and starting a program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tv::platform {

struct LocalDate {
    int year = 1993, month = 1, day = 1;
};
struct LocalTime {
    int hour = 0, minute = 0, second = 0;
};
LocalDate today();
LocalTime time_of_day();

// An environment variable, or nothing when it is not set.
std::optional<std::string> env(std::string_view name);
void set_env(std::string_view name, std::string_view value);

// The host's current directory, ending in '/'.
std::optional<std::string> current_dir();
// The home directory (HOME), for names starting with "~/".
std::optional<std::string> home_dir();

// Runs a program (argument 0 = the program) and waits for it: its exit status, or
// -1 when it could not be started.
int run_program(const std::string& path);

// Pauses about the given number of milliseconds (the start-up banner).
void sleep_ms(int ms);

}  // namespace tv::platform

namespace tv::platform {
// Writes text straight to standard output (used while the terminal is handed back,
// before a shell starts).
void write_stdout(std::string_view text);
// A new empty folder for the program's own temporary files ("" when none can be
// made), and its removal with the files in it.
std::string make_temp_folder();
void remove_temp_folder(const std::string& path);
// Writes text straight to standard error (usage errors, reasons of failures).
void write_stderr(std::string_view text);
}  // namespace tv::platform
