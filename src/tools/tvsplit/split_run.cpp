// TVSPLIT up to the copy: names, the input and its disk table, both outputs and
// the marking.
#include <cstdio>
#include <cstring>

#include "console/file_prompts.h"
#include "console/file_window.h"
#include "console/line_editor.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/file_names.h"
#include "core/program.h"
#include "platform/file.h"
#include "tools/common/output_check.h"
#include "tools/common/tool_names.h"
#include "tools/tvsplit/mark_screen.h"
#include "tools/tvsplit/split_job.h"
#include "tools/tvsplit/tvsplit.h"

namespace tv::tools {

const ToolIdentity kTvsplit = {
    "tvsplit", "TVSPLIT database split utility",
    "[CONFIGURATION-FILE [INPUT [FIRST-OUTPUT [SECOND-OUTPUT]]]]",
    "Splits a TALLYVOL database file in two: the disks marked on its screen go to the\n"
    "second output, all others to the first.  A name of * keeps the default; an INPUT\n"
    "of = is the configuration file's name with the extension .DIR.  From a script,\n"
    "each line of the marking screen's input is keys (space marks and moves down,\n"
    "S sorts, W writes, A aborts; escape sequences give the arrows).\n"};

namespace {

// Returns the exit status so that callers can write return fail(...).
int fail(const std::string& text) {
    say_and_wait(text);
    last_words(text);
    return 1;
}

// Escape at a prompt ends the program.
int leave() {
    newline(kToScreen);
    return 0;
}

bool edit_output_name(int k, std::string& name) {
    char prompt[64];
    std::snprintf(prompt, sizeof prompt, "\nEnter/edit name for output database number %d:\n", k);
    say(prompt);
    char buf[kNameCapacity + 1] = {};
    // strncpy adds no terminator when 60 characters are copied; the zeroed buffer supplies it.
    std::strncpy(buf, name.c_str(), 60);
    // Kept as typed: host file names are case-sensitive.
    uint16_t key = edit_line(60, 60, -1, -1, buf, kEditMacros | kEditBeepStrange);
    newline(kToScreen);
    // Escape leaves name as it was and has the caller quit.
    if (key == 27) return false;
    name = buf;
    return true;
}

}  // namespace

// Runs in an order that matters: settings, input, header and disk table, output names, output
// files, marking, copy. The reader is left just past the disk records, where copy_split() goes on
// with the subdirectories.
int run_tvsplit(const std::vector<std::string>& args, const ToolRun& run) {
    start_tool_screen();
    show_tool_banner(kTvsplit);
    SplitJob job;
    std::string config = "TALLYVOL.CNF";
    job.in_name = "TALLYVOL.DIR";
    std::string cwd;
    if (tool_current_dir(cwd)) {
        // The environment is consulted before the arguments, so a name given as an argument has
        // the last word.
        config = name_from_environment("TVLICNF", cwd, "TALLYVOL.CNF");
        job.in_name = name_from_environment("TVLIDIR", cwd, "TALLYVOL.DIR");
    }
    std::string given_out[2];
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i == 4) {
            report_extra_parameter(a);
            break;
        }
        if (i == 0) apply_name_argument(a, config);
        if (i == 1) {
            // The configuration name was settled at i == 0, so = can build on it: MY.CNF gives
            // MY.DIR.
            if (a == "=")
                job.in_name = make_name(".DIR", config, "");
            else
                apply_name_argument(a, job.in_name);
        }
        // Arguments 2 and 3 land in slots 0 and 1, kept aside because the defaults they are
        // combined with need the input's final name.
        if (i >= 2 && !keeps_default(a)) given_out[i - 2] = a;
    }
    if (run.pause) pause_for_banner();
    read_tool_configuration(config);

    Program& p = program();
    // The prompt works on the program-wide name, so it is preset here and read back afterwards.
    p.database_name = job.in_name;
    newline(kToScreen);
    ask_database_name(0);
    if (command_aborted()) return leave();
    newline(kToScreen);
    job.in_name = p.database_name;
    job.in = platform::open_file(job.in_name, platform::OpenMode::Read, platform::kStreamBuffer);
    if (!job.in) return fail("Can't open file\n");
    job.reader = std::make_unique<RecordReader>(*job.in);
    // A result other than Ok ends the run here, before any output file is created.
    switch (job.reader->read_header(job.header)) {
        case HeaderResult::Ok:
            break;
        case HeaderResult::NotDatabase:
            return fail("Not a TALLYVOL database!\n");
        case HeaderResult::Release1:
            say("This is a release 1 database.  It must be loaded and resaved by\nTALLYVOL "
                "version 2.0 or later to convert it to a form which this\nroutine can handle.\n");
            return fail("Bad version\n");
        case HeaderResult::ReadError:
            return fail("\nError reading input file\n");
    }
    char counts[96];
    std::snprintf(counts, sizeof counts, "%ld disks, %ld subdirectories, %ld files\n",
                  static_cast<long>(job.header.disks), static_cast<long>(job.header.subdirs),
                  static_cast<long>(job.header.files));
    say(counts);

    // One object serves for every disk; its mark stays 0, so each disk starts out bound for the
    // first output.
    SplitDisk disk;
    for (uint32_t i = 0; i < job.header.disks; ++i) {
        if (!job.reader->read_disk(disk.record)) return fail("\nError reading input file\n");
        if (!job.disks.push(disk)) return fail("Not enough memory\n");
    }

    const char* defaults[2] = {"1ST_HALF.DIR", "2ND_HALF.DIR"};
    for (int k = 0; k < 2; ++k) {
        std::string& name = job.out_name[k];
        // The default is built from the input's name, and a given name is then completed from that
        // default. With k = 1 the base is 2ND_HALF.DIR.
        name = make_name(defaults[k], job.in_name, "");
        if (!given_out[k].empty()) name = make_name(given_out[k], name, "");
        if (!edit_output_name(k + 1, name)) return leave();
        // The second name is also compared with the first; for the first there is no earlier
        // output, hence the null.
        if (same_as_another(name, {&job.in_name, k == 1 ? &job.out_name[0] : nullptr})) return 1;
        if (confirm_overwrite(name.c_str()) != 0) return leave();
    }
    // Both names are checked before either file is created, so that neither can
    // destroy the other or the input.
    for (int k = 0; k < 2; ++k) {
        job.out[k] = create_output(job.out_name[k]);
        if (!job.out[k]) return fail("Can't open output file\n");
    }

    GrowTable<uint32_t> order;
    // mark_disks() writes order[i] for every disk, so the table must have its full length
    // beforehand; the zeros are placeholders.
    for (size_t i = 0; i < job.disks.size(); ++i)
        if (!order.push(0)) return fail("Not enough memory\n");
    MarkResult result = mark_disks(job.disks.data(), order.data(), job.disks.size());
    if (!scripted()) clear_screen();  // what follows is not written over the grid
    // The outputs were created before marking, so an abort leaves them empty on disk; it still
    // returns 0.
    if (result == MarkResult::Abort) {
        say("\nAborting, zero-byte output files have already been created\n");
        last_words("Aborting, zero-byte output files have already been created");
        return 0;
    }
    return copy_split(job);
}

}  // namespace tv::tools
