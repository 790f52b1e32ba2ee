/*
 * Turns database files into values that tests can compare, and runs the companion programs inside
 * the test process. read_dump and write_dump move a Dump from and to a file in the same fixed
 * order: header, disks, subdirectories, files, long names. The text views rest on `resolved`,
 * which replaces the numbers that change in a renumbering by names. The ToolsTest methods work on
 * process-wide state: terminal, script input, drives, heap budget, current directory and catalog.
 * index_samples and loads_in_tallyvol both fill the one catalog, so what a test reads there
 * belongs to the latest of these calls.
 */
#include "tools_fixture.h"

#include <cstdio>
#include <filesystem>

#include "catalog/catalog.h"
#include "catalog/config_file.h"
#include "catalog/long_name_section.h"
#include "core/program.h"
#include "core/settings.h"
#include "indexing/diskadd.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/script_input.h"
#include "support/console_fixture.h"
#include "support/indexing_fixture.h"

namespace tv::test {
namespace {

using tools::RecordReader;
using tools::RecordWriter;

// A missing field gives a bare dash and an empty one two quotes, so the two never look alike in a
// line.
std::string field_text(const std::optional<std::string>& f) {
    return f ? "'" + *f + "'" : "-";
}

std::string trimmed(const char* name) {
    std::string s = name;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The name takes up to 9 bytes and the extension up to 4 from offset 9; strnlen stops at those
// widths when no null byte comes earlier. The dot is always added, so an empty name with extension
// ID gives ".ID".
std::string record_name(const tools::StreamFile& r) {
    std::string name(reinterpret_cast<const char*>(r.head),
                     strnlen(reinterpret_cast<const char*>(r.head), 9));
    std::string ext(reinterpret_cast<const char*>(r.head + 9),
                    strnlen(reinterpret_cast<const char*>(r.head + 9), 4));
    return name + "." + ext;
}

}  // namespace

Dump read_dump(const std::string& path) {
    Dump d;
    auto f = platform::open_file(path, platform::OpenMode::Read);
    EXPECT_TRUE(f) << path;
    // ASSERT cannot be used in a function that returns a value, so the failure is noted and an
    // empty Dump handed back.
    if (!f) return d;
    RecordReader in(*f);
    EXPECT_EQ(in.read_header(d.header), tools::HeaderResult::Ok) << path;
    tools::StreamDisk disk;
    for (uint32_t i = 0; i < d.header.disks; ++i) {
        EXPECT_TRUE(in.read_disk(disk)) << path;
        d.disks.push_back(disk);
    }
    // Room for the 255 characters allowed below and the terminating null.
    char line[256];
    uint32_t n;
    for (uint32_t i = 0; i < d.header.subdirs; ++i) {
        EXPECT_TRUE(in.read_subdir(n, line, 255)) << path;
        d.subdirs.emplace_back(n, line);
    }
    tools::TextField field;
    for (uint32_t i = 0; i < d.header.files; ++i) {
        DumpFile r;
        EXPECT_TRUE(in.read_file(r.r)) << path;
        EXPECT_TRUE(in.read_field(field, 1024));
        // Copied out at once, because `field` is used again for the category. A field that is not
        // present leaves the optional unset, while an empty one sets it to "".
        if (field.present) r.comment = std::string(field.data, field.length);
        EXPECT_TRUE(in.read_field(field, 1024));
        if (field.present) r.category = std::string(field.data, field.length);
        d.files.push_back(r);
    }
    // Done with or without a section, so there is one slot per subdirectory and callers can index
    // or skip Root without asking.
    d.subdir_long_paths.resize(d.subdirs.size());
    // Bytes left after the last record have to be a long-name section; anything else fails here.
    if (f->tell() < f->size()) {
        LongNameReader section(*f, d.header.subdirs, d.header.files);
        EXPECT_EQ(section.start(), LongNameReader::Start::Present)
            << path << ": bytes after the last record";
        LongNameEntry e;
        LongNameReader::Next next;
        // Entries carry the number of the record they belong to, so they are stored by number and
        // not by the order in which they come.
        while ((next = section.next(e)) == LongNameReader::Next::Entry) {
            if (e.kind == LongNameKind::Subdir)
                d.subdir_long_paths[e.number] = e.name;
            else
                d.files[e.number].long_name = e.name;
        }
        // The loop also stops at damage; only a proper End passes.
        EXPECT_EQ(next, LongNameReader::Next::End) << path << ": " << section.damage();
    }
    EXPECT_EQ(f->getc(), -1) << path << ": bytes after the end";
    return d;
}

// The variant comes from `standard` and not from the dump's header, so a dump read from one
// variant can be written in the other.
void write_dump(const std::string& path, const Dump& d, bool standard) {
    auto f = platform::open_file(path, platform::OpenMode::Write);
    ASSERT_TRUE(f);
    RecordWriter w(*f, standard);
    // The counts are taken from the vectors, not from d.header, so they stay right after a test
    // has changed the dump. From here on `ok` skips every write after the first failure, and a
    // single check at the end covers them all.
    bool ok = w.write_header(static_cast<uint32_t>(d.disks.size()),
                             static_cast<uint32_t>(d.subdirs.size()),
                             static_cast<uint32_t>(d.files.size()));
    for (const auto& disk : d.disks) ok = ok && w.write_disk(disk);
    for (const auto& [n, path_text] : d.subdirs) ok = ok && w.write_subdir(n, path_text.c_str());
    for (const auto& r : d.files) {
        ok = ok && w.write_file(r.r);
        // Comment before category, the order in which read_dump takes them. An empty text is
        // written as text of length 0, not as a blank.
        for (const auto* text : {&r.comment, &r.category})
            ok = ok && (*text ? w.write_text((*text)->data(), (*text)->size()) : w.write_blank());
    }
    // Subdirectory paths go in before file names; the test that cuts a section in half counts on
    // that order.
    LongNameWriter section(*f);
    for (size_t i = 0; i < d.subdir_long_paths.size(); ++i)
        if (const auto& p = d.subdir_long_paths[i])
            ok = ok &&
                 section.add(LongNameKind::Subdir, static_cast<uint32_t>(i), p->data(), p->size());
    for (size_t i = 0; i < d.files.size(); ++i)
        if (const auto& n = d.files[i].long_name)
            ok = ok &&
                 section.add(LongNameKind::File, static_cast<uint32_t>(i), n->data(), n->size());
    ASSERT_TRUE(ok && section.finish() && f->close());
}

std::vector<std::string> resolved(const Dump& d) {
    std::vector<std::string> lines;
    for (const DumpFile& f : d.files) {
        const tools::StreamFile& r = f.r;
        uint32_t disk = r.disk_number();
        // A number out of range becomes a "?" text, so a broken link shows as a differing line and
        // does not index past the table.
        std::string line = disk < d.disks.size() ? trimmed(d.disks[disk].name) : "?disk";
        // What `parent` means depends on the record: for a member it is the index of its archive
        // among the files, otherwise a subdirectory number, with 0 for Root.
        if (r.is_member())
            line += r.parent < d.files.size() ? " in " + record_name(d.files[r.parent].r) : " in ?";
        else if (r.parent == 0)
            line += " \\";
        else
            line += r.parent < d.subdirs.size() ? " " + d.subdirs[r.parent].second : " ?dir";
        if (!r.is_member() && r.parent < d.subdir_long_paths.size() &&
            d.subdir_long_paths[r.parent])
            line += " [" + *d.subdir_long_paths[r.parent] + "]";
        // The record and its subdirectory each carry a disk number. If a renumbering shifts only
        // one of them, this text gives it away.
        if (!r.is_member() && r.parent != 0 && r.parent < d.subdirs.size() &&
            d.subdirs[r.parent].first != disk)
            line += " (subdirectory of another disk)";
        char fixed[64];
        // Each group is printed from its highest byte down: bytes 17 to 20 holding 00 02 00 00
        // come out as 00000200.
        std::snprintf(fixed, sizeof fixed, " %02X%02X %02X%02X %02X%02X%02X%02X", r.head[14],
                      r.head[13], r.head[16], r.head[15], r.head[20], r.head[19], r.head[18],
                      r.head[17]);
        line += " " + record_name(r) + fixed + " " + field_text(f.comment) + " " +
                field_text(f.category);
        if (f.long_name) line += " [" + *f.long_name + "]";
        lines.push_back(line);
    }
    return lines;
}

std::map<std::string, std::vector<std::string>> by_disk(const Dump& d) {
    std::map<std::string, std::vector<std::string>> m;
    // The bare index creates an empty entry, so a disk without records is in the map too and its
    // loss is noticed.
    for (const auto& disk : d.disks) m[trimmed(disk.name)];
    // The key is the line up to its first blank, which fits disk names without a blank inside.
    // Disks of the same name share one entry.
    for (const std::string& line : resolved(d)) m[line.substr(0, line.find(' '))].push_back(line);
    return m;
}

std::vector<std::string> lines_of_disk(const Dump& d, const std::string& disk) {
    return by_disk(d)[disk];
}

std::vector<std::string> disk_names(const Dump& d) {
    std::vector<std::string> names;
    for (const auto& disk : d.disks) names.push_back(trimmed(disk.name));
    return names;
}

std::map<std::string, std::vector<std::string>> subdirs_by_disk(const Dump& d) {
    std::map<std::string, std::vector<std::string>> m;
    for (const auto& disk : d.disks) m[trimmed(disk.name)];
    // Starts behind entry 0, the Root that all disks share.
    for (size_t i = 1; i < d.subdirs.size(); ++i) {
        const auto& [disk, path] = d.subdirs[i];
        std::string line = path;
        if (i < d.subdir_long_paths.size() && d.subdir_long_paths[i])
            line += " [" + *d.subdir_long_paths[i] + "]";
        m[disk < d.disks.size() ? trimmed(d.disks[disk].name) : "?disk"].push_back(line);
    }
    return m;
}

void give_long_names(Dump& d) {
    d.subdir_long_paths.assign(d.subdirs.size(), std::nullopt);
    for (size_t i = 1; i < d.subdirs.size(); ++i)
        d.subdir_long_paths[i] = d.subdirs[i].second + " spelt long #" + std::to_string(i);
    for (size_t i = 0; i < d.files.size(); ++i) {
        const tools::StreamFile& r = d.files[i].r;
        // Leaves out indexes 2, 5, 8 and so on, so records with and without a name are mixed and a
        // name shifted by one is noticed. A record README.TXT at index 4 gets "Long README.TXT
        // #4".
        if (i % 3 == 2 || (r.name_is("", "ID") && !r.is_member())) continue;
        d.files[i].long_name = "Long " + record_name(r) + " #" + std::to_string(i);
    }
}

Dump without_long_names(Dump d) {
    d.subdir_long_paths.assign(d.subdirs.size(), std::nullopt);
    for (DumpFile& f : d.files) f.long_name.reset();
    return d;
}

void ToolsTest::TearDown() {
    // Script input and drives outlive the fixture object; left in place they would reach the next
    // test in this process.
    platform::set_script_input(nullptr);
    platform::unmap_all_drives();
}

std::string ToolsTest::index_samples(const std::string& name, bool id_entries) {
    platform::HeadlessTerminal& term = use_headless(kMethodDos);
    const std::string samples = std::string(TV_SOURCE_DIR) + "/samples";
    program().config_name = samples + "/SAMPLE.CNF";
    EXPECT_EQ(getconf(1), 0);
    // Set after getconf, so that the value in the configuration file does not override the test's
    // choice.
    settings().make_id_entries = id_entries ? 1 : 0;
    make_tables(400, 60, 20);
    platform::unmap_all_drives();
    platform::map_drive('A', samples + "/*.img");
    // The keys are typed ahead and diskadd takes them as it goes, so they must match the sample
    // images in number and order.
    term.type("  ");         // UTILITIES, LETTERS
    term.type(" Eblank\r");  // the disk without a label
    term.type(" ");          // ARCHIVES
    term.type(" n");         // the drive is empty: give up
    diskadd(IndexMode::Normal);
    // Shows at once when the typed keys and the images have got out of step.
    EXPECT_EQ(catalog().disk_count, 4);
    std::string path = file(name);
    EXPECT_TRUE(save_catalog(path));
    platform::unmap_all_drives();
    return path;
}

ToolResult ToolsTest::run(tools::ToolBody body, const std::vector<std::string>& args,
                          const std::vector<std::string>& lines) {
    // A new terminal for each run, so r.text holds only what this run wrote.
    platform::HeadlessTerminal& term = use_headless(kMethodDos);
    platform::set_script_input(platform::make_fixed_lines(lines));
    // The limit counts from what is in use now: with 1,000,000 bytes used and heap_for_run at
    // 50,000 the budget is 1,050,000.
    if (heap_for_run >= 0) mem::set_budget(mem::used_bytes() + heap_for_run);
    tools::ToolRun how;
    how.pause = false;
    ToolResult r;
    // Default names lie in the current directory: the test's own.
    std::filesystem::path was = std::filesystem::current_path();
    // The current directory belongs to the whole process, so it is put back right after the body
    // returns.
    std::filesystem::current_path(dir.path());
    r.status = body(args, how);
    std::filesystem::current_path(was);
    platform::set_script_input(nullptr);
    mem::set_budget(mem::default_budget());
    r.text = strip_controls(term.stream());
    return r;
}

bool ToolsTest::loads_in_tallyvol(const std::string& path, uint32_t files) {
    use_headless(kMethodDos);
    make_tables(16383, 16383, 2000);
    load_catalog(path);
    // Success is judged by the counts alone, so a database without disks gives false. The catalog
    // stays loaded, and callers go on to examine it.
    return catalog().file_count == files && catalog().disk_count > 0;
}

}  // namespace tv::test
