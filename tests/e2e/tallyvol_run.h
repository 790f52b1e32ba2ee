// Starting TALLYVOL in a real terminal, in a temporary folder of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalog_fixture.h"
#include "tmux_session.h"

namespace tv::e2e {

struct TallyvolRun {
    test::TempDir dir;
    std::unique_ptr<TmuxSession> session;

    // Starts the program with these arguments in the folder.
    void start(const std::vector<std::string>& args, SessionOptions options = {});
    // Starts without configuration or database and answers the two not-found
    // questions, ending in the main menu.
    void start_to_main_menu(SessionOptions options = {});
    TmuxSession& s() { return *session; }

    // From the main menu: "Start Indexing" on drive A, one disk, whose volume name
    // appears; back in the main menu afterwards.
    void index_one_disk(const std::string& volume, int timeout_ms = 15000);
    // From the main menu: the database written under its default name, then the
    // program ended with status 0.
    void save_and_quit();
    // From the main menu: "Show Long names" switched on in the output fields menu,
    // back in the main menu afterwards.
    void show_long_names();
    // From the main menu: "^F quick find" of the pattern, every file; ends with the
    // listing on the screen, waiting for a key.
    void quick_find(const std::string& pattern);
    // The file the run saved, loaded into a fresh catalogue in this process.
    void load_saved(const std::string& name = "TALLYVOL.DIR");
};

// A scripted run of tallyvol (no terminal, standard input closed) in the folder:
// its exit status, standard output and standard error.
struct ScriptedRun {
    int status = -1;
    std::string out, err;
};
ScriptedRun run_scripted_tallyvol(const test::TempDir& dir, const std::vector<std::string>& args);

// Writes a configuration file with the built-in settings (after the start-up
// defaults), changed by the caller first when wanted.
void write_default_configuration(const std::string& path);

}  // namespace tv::e2e
