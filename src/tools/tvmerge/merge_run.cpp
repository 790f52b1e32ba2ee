// TVMERGE up to the copy: names, both inputs, the variant of the output, the
// output file and the common categories.
#include <cstdio>
#include <cstring>

#include "console/file_prompts.h"
#include "console/file_window.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/file_names.h"
#include "core/settings.h"
#include "platform/file.h"
#include "platform/host.h"
#include "platform/memory.h"
#include "tools/common/output_check.h"
#include "tools/common/tool_names.h"
#include "tools/tvmerge/merge_job.h"
#include "tools/tvmerge/tvmerge.h"

namespace tv::tools {

const ToolIdentity kTvmerge = {
    "tvmerge", "TVMERGE database merge utility",
    "[CONFIGURATION-FILE [FIRST-INPUT [SECOND-INPUT [OUTPUT [FIRST-CATEGORY "
    "[SECOND-CATEGORY]]]]]]",
    "Merges two TALLYVOL database files into a third, written in the extended\n"
    "variant when the result is too large for the standard one.  A name of * keeps\n"
    "the default; a category of - gives the files without a category an empty one.\n"};

namespace {

// Go carries on, Done ends the run with status 0 after the user backs out, Fail ends it with
// status 1.
enum class Step { Go, Done, Fail };

// Edits a file name on a line of its own; false on Esc.
bool edit_name(std::string& name) {
    newline(kToScreen);
    // The zeroed buffer has one byte more than strncpy may fill, so the text stays terminated; a
    // longer name is cut.
    char buf[kNameCapacity + 1] = {};
    std::strncpy(buf, name.c_str(), kNameCapacity);
    int k = edit_file_name(buf, false);
    newline(kToScreen);
    // Esc leaves the caller's name as it was.
    if (k == 27) return false;
    name = buf;
    trim_blanks(name.data());
    // trim_blanks works on the characters in place and can't change the string's own length, so it
    // is set again from the terminator.
    name.resize(std::strlen(name.c_str()));
    return true;
}

std::string counts_text(const std::string& name, const DbHeader& h) {
    char text[96];
    std::snprintf(text, sizeof text, ": %ld disks, %ld subdirectories, %ld files",
                  static_cast<long>(h.disks), static_cast<long>(h.subdirs),
                  static_cast<long>(h.files));
    return name + text;
}

// Asks for (unless given), opens and checks one input.
Step open_input(MergeInput& in, bool given, const char* prompt) {
    // A name from the command line skips the prompt. An empty answer asks again; Esc ends the run.
    while (!given) {
        say(prompt);
        if (!edit_name(in.name)) return Step::Done;
        if (!in.name.empty()) break;
        say("Need a file name!");
    }
    // A name that can't be opened ends the run, even when it was typed at the prompt.
    in.file = platform::open_file(in.name, platform::OpenMode::Read, platform::kStreamBuffer);
    if (!in.file) {
        say_and_wait("Can't open file " + in.name);
        return Step::Fail;
    }
    // The reader works on in.file, which MergeInput declares first and so destroys last. The copy
    // later goes on with this same reader after the header.
    in.reader = std::make_unique<RecordReader>(*in.file);
    switch (in.reader->read_header(in.header)) {
        case HeaderResult::Ok:
            break;
        case HeaderResult::NotDatabase:
            say_and_wait(in.name + " is not a TALLYVOL database!");
            return Step::Fail;
        case HeaderResult::Release1:
            say(in.name +
                " is a release 1 database.  It must be loaded and resaved by\nTALLYVOL version "
                "2.0 or later to convert it to a form which this\nroutine can handle.");
            say_and_wait("Bad version");
            return Step::Fail;
        case HeaderResult::ReadError:
            say_and_wait("Error reading input file " + in.name);
            return Step::Fail;
    }
    newline(kToScreen);
    say(counts_text(in.name, in.header));
    newline(kToScreen);
    return Step::Go;
}

// Settles the output name, then creates the file. The checks come first so that an input or an
// unconfirmed existing file isn't overwritten.
Step open_output(MergeJob& job, bool given) {
    while (true) {
        while (!given) {
            say("\nEnter/edit name for merged database:");
            if (!edit_name(job.out_name)) return Step::Done;
            if (!job.out_name.empty()) break;
            say("Need an output file name");
        }
        // A clash with an input asks for another name, but a name from the command line fails at
        // once, as asking again would bring up the same one.
        if (same_as_another(job.out_name, {&job.in[0].name, &job.in[1].name})) {
            if (given) return Step::Fail;
            continue;
        }
        // Any answer but 0 ends the run with status 0, not as an error.
        if (confirm_overwrite(job.out_name.c_str()) != 0) return Step::Done;
        break;
    }
    job.out = create_output(job.out_name);
    if (!job.out) {
        say_and_wait("Can't open output file " + job.out_name);
        return Step::Fail;
    }
    return Step::Go;
}

// Gives no category when getname returns null.
std::optional<std::string> ask_category(const char* prompt) {
    newline(kToScreen);
    say(prompt);
    newline(kToScreen);
    char* text = getname(settings().max_category_length, 0, nullptr);
    newline(kToScreen);
    if (!text) return std::nullopt;
    // The text is copied before its memory is released; getname leaves that release to the caller.
    std::string s = text;
    mem::release(text);
    return s;
}

// "-" is an empty category; an empty argument, like an empty answer, is none.
std::optional<std::string> category_argument(const std::string& arg) {
    if (arg == "-") return std::string();
    if (arg.empty()) return std::nullopt;
    // The limit comes from the settings, so this must run after the configuration file has been
    // read.
    return arg.substr(0, settings().max_category_length);
}

// Adds in 64 bits: two counts of 3,000,000,000 would wrap in 32 bits and could wrongly seem to
// fit.
bool fits_standard(const MergeJob& job) {
    uint64_t d = uint64_t{job.in[0].header.disks} + job.in[1].header.disks;
    uint64_t s = uint64_t{job.in[0].header.subdirs} + job.in[1].header.subdirs;
    uint64_t f = uint64_t{job.in[0].header.files} + job.in[1].header.files;
    return fits_standard_variant(d, s, f);
}

int finish(Step step) {
    if (step == Step::Done) {
        say("** Done **\n");
        last_words("** Done **");
        return 0;
    }
    return 1;
}

}  // namespace

// Settles names and settings first, then opens both inputs, since their headers decide the
// output's variant, and asks for the categories last, before copy_merged does the work. Each early
// exit goes through finish().
int run_tvmerge(const std::vector<std::string>& args, const ToolRun& run) {
    start_tool_screen();
    show_tool_banner(kTvmerge);
    MergeJob job;
    std::string config;
    std::string cwd;
    if (tool_current_dir(cwd)) {
        config = name_from_environment("TVLICNF", cwd, "TALLYVOL.CNF");
        // Both inputs start from the same default; the arguments or prompts then tell them apart.
        job.in[0].name = job.in[1].name = name_from_environment("TVLIDIR", cwd, ".DIR");
        job.out_name = make_name("MERGED.DIR", platform::env("TVLIDIR").value_or(""), cwd);
    } else {
        // Without a current directory the input names stay empty, so the prompts start blank.
        config = "TALLYVOL.CNF";
        job.out_name = "MERGED.DIR";
    }
    // Indexed like the arguments: 0 configuration, 1 and 2 inputs, 3 output, 4 and 5 categories. A
    // set entry suppresses the matching prompt.
    bool given[6] = {};
    for (size_t i = 0; i < args.size(); ++i) {
        // Only the first extra argument is reported, and the rest are passed over.
        if (i == 6) {
            report_extra_parameter(args[i]);
            break;
        }
        // An argument of * counts as given too: the default is kept and not asked about.
        given[i] = true;
        if (i == 0) apply_name_argument(args[i], config);
        if (i == 1 || i == 2) apply_name_argument(args[i], job.in[i - 1].name);
        if (i == 3) apply_name_argument(args[i], job.out_name);
    }
    if (run.pause) pause_for_banner();
    read_tool_configuration(config);
    // Waits until here because category_argument cuts to the configured length.
    if (given[4]) job.in[0].common_category = category_argument(args[4]);
    if (given[5]) job.in[1].common_category = category_argument(args[5]);

    Step step = open_input(job.in[0], given[1], "\nEnter/edit name of first input database:");
    if (step == Step::Go)
        step = open_input(job.in[1], given[2], "\nEnter/edit name of second input database:");
    if (step != Step::Go) return finish(step);

    job.output_standard = fits_standard(job);
    // The question comes up only when two standard inputs outgrow the standard variant; with an
    // extended input the larger output needs no consent.
    if (!job.output_standard && job.in[0].header.standard && job.in[1].header.standard) {
        say("Output database size will require Tallyvol/Extended, is this acceptable: ");
        if (!ask_yes_no(-1)) return finish(Step::Done);
    }
    step = open_output(job, given[3]);
    if (step != Step::Go) return finish(step);

    if (!given[4] || !given[5])
        say("\nYou may specify common categories to be assigned to all files from\neach "
            "database, or just hit return if you do not want to do this.\nIn any case, existing "
            "categories will not be overwritten");
    // Asked for each database separately, so one category may come from the command line and the
    // other from the prompt.
    if (!given[4])
        job.in[0].common_category =
            ask_category("Enter common category for files from first database:");
    if (!given[5])
        job.in[1].common_category =
            ask_category("Enter common category for files from second database:");
    return copy_merged(job);
}

}  // namespace tv::tools
