// TVSTAMP: names, the input, the output, and the copy with the .ID entries.
#include <cstdio>
#include <memory>

#include "console/file_prompts.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/file_names.h"
#include "core/program.h"
#include "platform/file.h"
#include "tools/common/copy_break.h"
#include "tools/common/output_check.h"
#include "tools/common/tool_names.h"
#include "tools/tvstamp/id_insertion.h"
#include "tools/tvstamp/stamp_long_names.h"
#include "tools/tvstamp/tvstamp.h"

namespace tv::tools {

const ToolIdentity kTvstamp = {
    "tvstamp", "TVSTAMP .ID entry utility", "[CONFIGURATION-FILE [DATABASE]]",
    "Copies a TALLYVOL database file to ID-ADDED.DIR beside it, adding an .ID entry\n"
    "(which carries a comment) for every disk and subdirectory that has none.\n"};

namespace {

constexpr size_t kCommentCapacity = 1024;
constexpr size_t kCategoryCapacity = 65;
constexpr size_t kPathCapacity = 255;

// Also the way out when the user aborts a prompt, so that too returns 0.
int done() {
    say("** Done **\n");
    last_words("** Done **");
    return 0;
}

int fail(const std::string& text) {
    say_and_wait(text);
    last_words(text);
    return 1;
}

// What the steps of a run share. reader is built on *in and declared after it, so it is destroyed
// first.
struct Stamp {
    std::string in_name, out_name;
    std::unique_ptr<platform::File> in, out;
    std::unique_ptr<RecordReader> reader;
    DbHeader header;
    int64_t sections_at = 0;  // where the disk records start
    bool out_standard = true;
};

// The whole file-record section read once, to learn whether the insertions
// still fit the standard variant.  False on a read error.
bool count_insertions(Stamp& s, IdInsertion& counted) {
    // Disk and subdirectory records are read only to bring the stream to the file records.
    StreamDisk d;
    for (uint32_t i = 0; i < s.header.disks; ++i)
        if (!s.reader->read_disk(d)) return false;
    char path[kPathCapacity + 1];
    uint32_t disk;
    for (uint32_t i = 0; i < s.header.subdirs; ++i)
        if (!s.reader->read_subdir(disk, path, kPathCapacity)) return false;
    StreamFile r;
    TextField comment, category;
    for (uint32_t i = 0; i < s.header.files; ++i) {
        if (!s.reader->read_record(r, comment, kCommentCapacity, category, kCategoryCapacity))
            return false;
        // The answer is ignored; the call is made for its counters, which match those of copy()
        // since both feed the same records in the same order.
        counted.next(r);
    }
    // Back to the first disk record, because copy() reads all sections again; a failed seek counts
    // as a read error.
    return s.in->seek(s.sections_at, SEEK_SET);
}

enum class Copy { Ok, ReadError, WriteError, Aborted };

// Copies the sections in file order, with .ID entries added among the file records. inserted is
// set only once all file records are written, and the caller uses it to correct the header.
Copy copy(Stamp& s, uint32_t& inserted, RecordWriter& w, CopyBreak& ctrl_c) {
    const DbHeader& h = s.header;
    // The file count is the input's for now; how many entries get added is known only at the end.
    if (!w.write_header(h.disks, h.subdirs, h.files)) return Copy::WriteError;
    StreamDisk d;
    for (uint32_t i = 0; i < h.disks; ++i) {
        if (!s.reader->read_disk(d)) return Copy::ReadError;
        if (!w.write_disk(d)) return Copy::WriteError;
    }
    char path[kPathCapacity + 1];
    uint32_t disk;
    for (uint32_t i = 0; i < h.subdirs; ++i) {
        if (ctrl_c.interrupted()) return Copy::Aborted;
        if (!s.reader->read_subdir(disk, path, kPathCapacity)) return Copy::ReadError;
        if (!w.write_subdir(disk, path)) return Copy::WriteError;
    }
    // A fresh object, as the counters of the counting pass must not carry over.
    IdInsertion ids;
    RunMap moved;  // each record's number in the output, for the long names
    StreamFile r;
    TextField comment, category;
    for (uint32_t i = 0; i < h.files; ++i) {
        if (ctrl_c.interrupted()) return Copy::Aborted;
        if (!s.reader->read_record(r, comment, kCommentCapacity, category, kCategoryCapacity))
            return Copy::ReadError;
        // Must come before r is written: next() may rename it or shift its parent.
        IdInsertion::Before before = ids.next(r);
        // The entry takes its disk from r, so it lands with the record it precedes; && stops at
        // the first failed write.
        auto insert = [&](uint32_t parent) {
            return w.write_file(IdInsertion::entry(r.disk_number(), parent)) && w.write_blank() &&
                   w.write_blank();
        };
        // A record that opens both a disk and a subdirectory can get two entries, the disk's first
        // with parent 0.
        if (before.disk_entry && !insert(0)) return Copy::WriteError;
        // r.parent is unshifted here, because subdir_entry is set only for records that are not
        // members.
        if (before.subdir_entry && !insert(r.parent)) return Copy::WriteError;
        if (!w.write_record(r, comment, category)) return Copy::WriteError;
        // inserted() already includes the entries just put before this record: record 5 with 2
        // insertions so far becomes number 7.
        moved.note(i, 0, i + ids.inserted());
    }
    inserted = ids.inserted();
    // The long names follow the last file record, so this must wait until the loop has read them
    // all.
    if (!copy_stamped_long_names(*s.in, h, s.in_name, moved, *s.out)) return Copy::WriteError;
    return Copy::Ok;
}

}  // namespace

// Settles the input, checks whether the format can stay standard, settles the output, copies, and
// then corrects the file count. The output is created only after both names and the format are
// decided.
int run_tvstamp(const std::vector<std::string>& args, const ToolRun& run) {
    start_tool_screen();
    show_tool_banner(kTvstamp);
    if (run.pause) pause_for_banner();
    Stamp s;
    std::string config = "TALLYVOL.CNF";
    s.in_name = "TALLYVOL.DIR";
    std::string cwd;
    if (tool_current_dir(cwd)) {
        config = name_from_environment("TVLICNF", cwd, "TALLYVOL.CNF");
        s.in_name = name_from_environment("TVLIDIR", cwd, "TALLYVOL.DIR");
    }
    bool named = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i == 2) {
            report_extra_parameter(args[i]);
            break;
        }
        if (i == 0) apply_name_argument(args[i], config);
        if (i == 1) {
            apply_name_argument(args[i], s.in_name);
            named = true;
        }
    }
    read_tool_configuration(config);

    Program& p = program();
    p.database_name = s.in_name;
    while (true) {
        // A name from the command line skips the prompt once; if that file can't be opened, the
        // next round asks.
        if (!named) {
            newline(kToScreen);
            ask_database_name(0);
            if (command_aborted()) return done();
            newline(kToScreen);
        }
        named = false;
        s.in_name = p.database_name;
        s.in = platform::open_file(s.in_name, platform::OpenMode::Read, platform::kStreamBuffer);
        if (s.in) break;
        say("Can't open file " + s.in_name + "\n");
    }
    s.reader = std::make_unique<RecordReader>(*s.in);
    switch (s.reader->read_header(s.header)) {
        case HeaderResult::Ok:
            break;
        case HeaderResult::NotDatabase:
            return fail("Not a TALLYVOL database!");
        case HeaderResult::Release1:
            say("This is a release 1 database.  It must be loaded and resaved by\nany TALLYVOL "
                "2.xx or 3.xx version to convert it to a form which this\nroutine can handle.\n");
            return fail("Bad version");
        case HeaderResult::ReadError:
            return fail("Error reading input file " + s.in_name);
    }
    // Taken right after the header, so that count_insertions() can return here.
    s.sections_at = s.in->tell();
    char counts[96];
    std::snprintf(counts, sizeof counts, "%ld disks, %ld subdirectories, %ld files",
                  static_cast<long>(s.header.disks), static_cast<long>(s.header.subdirs),
                  static_cast<long>(s.header.files));
    say(counts);
    newline(kToScreen);

    // A standard database stays standard unless the new entries push a count or
    // an archive member's parent past what its 16-bit words hold.
    s.out_standard = s.header.standard;
    // An extended input needs no counting pass, as it stays extended.
    if (s.header.standard) {
        IdInsertion counted;
        if (!count_insertions(s, counted)) return fail("Error reading input file " + s.in_name);
        // Added in 64 bits so the sum can't wrap. For example, 60,000 files and 6,000 entries make
        // 66,000, more than a 16-bit word holds.
        if (uint64_t{s.header.files} + counted.inserted() > kStandardLimit ||
            counted.highest_parent() > kStandardLimit) {
            say("Output database size will require Tallyvol/Extended, is this acceptable: ");
            if (!ask_yes_no(-1)) return done();
            s.out_standard = false;
        }
    }

    p.database_name = make_name("ID-ADDED", s.in_name, "");
    while (true) {
        newline(kToScreen);
        ask_database_name(1);
        if (command_aborted()) return done();
        newline(kToScreen);
        s.out_name = p.database_name;
        // A clash with the input or a refused overwrite asks for another name instead of ending
        // the run.
        if (same_as_another(s.out_name, {&s.in_name})) continue;
        if (confirm_overwrite(s.out_name.c_str()) == 0) break;
    }
    s.out = create_output(s.out_name);
    if (!s.out) return fail("Can't open output file " + s.out_name + "\n");

    CopyBreak ctrl_c;  // before the text, so that a Ctrl-C seen after it stops the copy
    say("\nWriting to " + s.out_name + "...");
    RecordWriter w(*s.out, s.out_standard);
    uint32_t inserted = 0;
    Copy result = copy(s, inserted, w, ctrl_c);
    if (result == Copy::ReadError) {
        s.out->close();
        return fail("Error reading input file " + s.in_name);
    }
    if (result == Copy::WriteError) {
        s.out->close();
        return fail("Error writing output file " + s.out_name);
    }
    if (result == Copy::Aborted) {
        s.out->close();
        return fail("\nAborting, output file " + s.out_name + " is incomplete");
    }
    // With nothing inserted, the count already written in the header is right.
    if (inserted > 0) {
        char text[64];
        std::snprintf(text, sizeof text, "\n%lu .ID entries made",
                      static_cast<unsigned long>(inserted));
        say(text);
        newline(kToScreen);
        if (!w.patch_file_count(s.header.files + inserted)) {
            s.out->close();
            return fail(w.seek_failed() ? "Error positioning to patch number of files"
                                        : "Error writing output file " + s.out_name);
        }
    }
    s.in->close();
    // Checked, since buffered data may fail to reach the file only at close.
    if (!s.out->close()) return fail("Error closing output file " + s.out_name);
    newline(kToScreen);
    return done();
}

}  // namespace tv::tools
