// The dialogues around the database file: the name prompt, "Get or merge
// database" (with the merge question and the configuration hand-over) and
// "Write database to disk".
#pragma once

#include <string>

#include "console/file_prompts.h"  // ask_database_name

namespace tv {

enum GetDatabaseMode : int {
    kGetDatabase = 0,                  // "Get or merge database"
    kGetDatabaseAndConfiguration = 1,  // "^G get database and CNF file"
};

// "Get or merge database": mode 0 asks the merge question (with a catalogue in
// memory) and the file name, then loads; mode 1 ("^G get database and CNF file")
// asks the merge question and the configuration file name, then reads that file,
// sets the limits and loads the database of the same name.  A database named on
// the command line and not loaded yet is loaded without asking its name.
void gettvl(int mode);

// Loads the file, or merges it into the catalogue in memory; after a merge the
// disks whose names now occur twice are listed.  True when the file was read.
bool read_database(const std::string& name, bool merging);

// "Write database to disk": the name prompt, then the save.
void save_database();

}  // namespace tv
