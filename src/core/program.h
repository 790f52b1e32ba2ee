// Program-wide values of a run: today's date, the two file names and the flags
// that go with them.  One Program for the whole run, reached through program().
#pragma once

#include <cstdint>
#include <string>

namespace tv {

constexpr const char* kVersionText = "5.26";
constexpr const char* kReleaseDate = "February 7, 1993";

struct Program {
    // Today, read once at start-up: year - 1900, month 1-12, day 1-31.
    uint16_t year = 93, month = 1, day = 1;
    // Major * 100 + minor of the DOS version the host answers.
    uint16_t dos_version = 622;
    std::string config_name = "TALLYVOL.CNF";
    std::string database_name = "TALLYVOL.DIR";
    bool database_named = false;     // the command line named the database: load it unasked
    bool prompt_changed = true;      // the shell prompt has not been changed yet
    bool no_database_notice = true;  // "No database loaded" not shown yet
    bool integrity_checked = false;
    bool is_tallyvol = true;     // false in the companion programs (no file window)
    bool tables_failed = false;  // the last allocation of the catalogue tables failed
    bool load_failed = false;    // the last database load was refused or failed
    // TALLYVOL/Extended (--extended, TVLEXTENDED=1): 32-bit tables and "TVEXTEND" files.
    bool extended_edition = false;
    // The 1024-byte work area of the run, taken from the heap at start-up so that a
    // heap too small for it ends the program at once.
    void* scratch = nullptr;

    uint16_t today_dos_date() const;
};

Program& program();
void reset_program();

}  // namespace tv
