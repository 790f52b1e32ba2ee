// The companion programs' test world: databases indexed by TALLYVOL from the
// sample floppy images, the programs run in-process with their answers as
// script lines, and the files they write read back record by record.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalog_fixture.h"
#include "tools/common/record_stream.h"
#include "tools/common/tool_console.h"

namespace tv::test {

// A database file in memory, as the shared reader gives it.
struct DumpFile {
    tools::StreamFile r;
    std::optional<std::string> comment, category;
    std::optional<std::string> long_name;  // from the long-name section
};
struct Dump {
    tools::DbHeader header;
    std::vector<tools::StreamDisk> disks;
    std::vector<std::pair<uint32_t, std::string>> subdirs;
    std::vector<std::optional<std::string>> subdir_long_paths;  // one per subdirectory
    std::vector<DumpFile> files;
};
// Reads a whole database file, its long-name section included; a failed read, a
// damaged section or bytes after the end fail the test.
Dump read_dump(const std::string& path);
// Writes it back, with a long-name section when any long name is set.
void write_dump(const std::string& path, const Dump& d, bool standard);

// One line per file record with every number resolved: the disk's name, the
// subdirectory's path (a member: "in" and its archive's name), the record's
// name, size, date and time, comment and category, and the long name and long
// path where there are any.  Renumbering that keeps every link gives the same
// lines.
std::vector<std::string> resolved(const Dump& d);
// The resolved lines of each disk, by disk name.
std::map<std::string, std::vector<std::string>> by_disk(const Dump& d);
// The resolved lines of one disk.
std::vector<std::string> lines_of_disk(const Dump& d, const std::string& disk);
// The disk names, blanks removed.
std::vector<std::string> disk_names(const Dump& d);
// "path [long path]" of each subdirectory entry but Root, by disk name.
std::map<std::string, std::vector<std::string>> subdirs_by_disk(const Dump& d);

// Gives two of every three records (not .ID entries) and every subdirectory
// entry but Root a long name made of its name and its index here, so that a
// name that lands on another record shows in the resolved lines.
void give_long_names(Dump& d);
// The same database without any long name.
Dump without_long_names(Dump d);

struct ToolResult {
    int status = 0;
    std::string text;  // everything written to the screen
};

class ToolsTest : public ::testing::Test {
  protected:
    void TearDown() override;
    // The sample disks indexed into a database file dir/name: UTILITIES, LETTERS,
    // BLANK, ARCHIVES, with or without .ID entries.
    std::string index_samples(const std::string& name, bool id_entries);
    // Runs a program body with the arguments and the script's lines.
    ToolResult run(tools::ToolBody body, const std::vector<std::string>& args,
                   const std::vector<std::string>& lines = {});
    // Loads a standard database in TALLYVOL: true when every record came in.
    bool loads_in_tallyvol(const std::string& path, uint32_t files);

    std::string file(const std::string& name) const { return dir.file(name); }
    TempDir dir;
    // Bytes of heap the next run may take beyond what is in use when it starts;
    // negative: the whole default budget.
    int64_t heap_for_run = -1;
};

}  // namespace tv::test
