// The size limits of the catalogue tables: turning the configured maximum numbers
// of files, subdirectories and disks into allocated tables, and the statistics.
#pragma once

#include <cstdint>

namespace tv {

enum LimitsMode : int {
    kLimitsStartUp = 0,  // defaults, configuration file, tables, database
    kLimitsLoadConfiguration =
        3,                       // "^G get database and CNF file" after its name prompt (no merge)
    kLimitsApply = 5,            // leaving "Database size limits" or the configuration menu
    kLimitsAllocateAndShow = 6,  // "Allocate Memory and display status"
};

// 1 when allocating the tables failed and the user chose to stay in the program.
int size_limits(int mode);
// "^G get database and CNF file" after its name prompt: reads the configuration
// file, sets the limits it gives and loads the database of the same name (merged
// into the catalogue in memory when merging).  1 when allocating the tables failed
// and the user chose to stay.
int load_configuration_and_database(bool merging);
// "Display statistics".
void show_statistics();

// The limits the tables were allocated with (0 files: no tables).
struct LimitsInEffect {
    uint32_t files = 0, subdirs = 0, disks = 0;
};
LimitsInEffect& limits_in_effect();

// Allocates the tables for the configured limits (each at least 1, at most
// 16384) whatever is in effect.  False when memory ran out (nothing allocated).
bool allocate_tables();

}  // namespace tv
