// Scripted use without a terminal: a search, an export or the volume listing
// printed to standard output, and an indexing run with an optional save.  The program's own
// dialogues run on a terminal in memory whose questions are answered from the command line (or with
// their defaults), so the results are exactly those of the menus.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tv {

struct ScriptRequest {
    std::vector<std::string> find;  // --find PATTERN (repeatable)
    bool select_given = false;      // --select OPTIONS
    std::string select;
    std::vector<std::string> params;  // --param VALUE (repeatable), in order
    bool export_records = false;      // --export
    char separator = ',';             // --separator C
    bool header = false;              // --header
    bool volumes = false;             // --volumes
    char index_drive = 0;             // --index X
    bool save = false;                // --save

    bool listing() const { return !find.empty() || select_given || export_records || volumes; }
    bool active() const { return listing() || index_drive != 0; }
};

// The request of the command line read last.
ScriptRequest& script_request();

// Runs the request with the file names of the command line (already applied over
// the default names) and returns the exit status: 0 when something was listed or
// indexed, 1 when nothing matched, 2 when a file cannot be read or a question had
// no answer (the reason on standard error).
// name_files sets the file names once the terminal in memory is in place.
int run_script(const ScriptRequest& request, bool config_named,
               const std::function<void()>& name_files);

}  // namespace tv
