/*
 * Builds a global catalogue by hand, runs an archive reader against it and reads back the records
 * the reader left. Each run starts with the archive's record last, so new members land from slot 2
 * on. The results live in the shared catalogue and terminal stream, so a test must read them
 * before the next run replaces them. Entry-point runs rebuild the tables, while inner runs reuse
 * them when they exist.
 */
#include "archive_catalog.h"

#include "app/reset_state.h"
#include "archive_memory_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "catalog/catalog.h"
#include "console_fixture.h"
#include "core/names.h"
#include "platform/memory.h"

namespace tv::test {

std::ostream& operator<<(std::ostream& os, const MemberInfo& m) {
    return os << '{' << m.name << '.' << m.ext << " date " << m.date << " time " << m.time
              << " size " << m.size << " \"" << m.comment << "\"}";
}

// Releases any earlier tables first, so it can be called repeatedly. Each record is filled in
// place in the slot after the last committed one, then committed with add_file. The order
// therefore fixes the .ID entry at 0 and the archive at 1.
void archive_catalog(const char* archive_name, uint32_t max_files) {
    release_catalog_tables();
    Catalog& c = catalog();
    c.max_files = max_files;
    c.max_disks = 4;
    c.max_subdirs = 4;
    c.file_table = static_cast<FileRecord*>(mem::alloc_huge(sizeof(FileRecord) * max_files));
    c.disk_table = static_cast<DiskRecord*>(mem::alloc_huge(sizeof(DiskRecord) * c.max_disks));
    c.subdir_disks = static_cast<uint32_t*>(mem::alloc_cleared(c.max_subdirs, 2, sizeof(uint32_t)));
    c.subdir_paths = static_cast<char**>(mem::alloc_cleared(c.max_subdirs, 2, sizeof(char*)));
    c.subdir_long_paths = static_cast<char**>(mem::alloc_huge(sizeof(char*) * c.max_subdirs));
    c.subset = static_cast<uint32_t*>(mem::alloc_cleared(max_files, 2, sizeof(uint32_t)));
    c.subset_capacity = max_files;
    ASSERT_TRUE(c.file_table && c.disk_table && c.subdir_disks && c.subdir_paths && c.subset);
    ASSERT_TRUE(make_root());
    // The disk being indexed is not counted yet; its index is 0, the current count.
    c.disk_count = 0;
    make_id_entry(0, 0, 0);
    ASSERT_EQ(add_file(), 0);
    FileRecord& archive = file_at(kArchiveIndex);
    archive = FileRecord{};
    split_name_ext(archive_name, archive.name, archive.ext);
    ASSERT_EQ(add_file(), 0);
}

void archive_catalog_restart() {
    Catalog& c = catalog();
    // Runs over the old file_count, before it is cut, because the strings of dropped records could
    // not be reached afterwards. Slot 1 is included: a reader may have given the archive itself a
    // comment.
    for (uint32_t i = 0; i < c.file_count; ++i) {
        FileRecord& f = file_at(i);
        mem::release(f.comment);
        mem::release(f.category);
        mem::release(f.long_name);
        // Slots past the new count are used again, so they must not keep pointers to released
        // text.
        f.comment = f.category = f.long_name = nullptr;
    }
    c.file_count = kArchiveIndex + 1;
    c.limit_reached = false;
}

void archive_catalog_release() {
    release_catalog_tables();
}

std::vector<MemberInfo> archive_members() {
    std::vector<MemberInfo> out;
    const Catalog& c = catalog();
    for (uint32_t i = kArchiveIndex + 1; i < c.file_count; ++i) {
        const FileRecord& f = file_at(i);
        // The flag alone means a member on disk 0, since the disk index shares this field with the
        // flag.
        EXPECT_EQ(f.disk, ARCHIVE_MEMBER) << "record " << i;
        EXPECT_EQ(f.parent, kArchiveIndex) << "record " << i;
        EXPECT_EQ(f.category, nullptr) << "record " << i;
        EXPECT_LT(strnlen(f.name, sizeof f.name), sizeof f.name) << "record " << i;
        EXPECT_LT(strnlen(f.ext, sizeof f.ext), sizeof f.ext) << "record " << i;
        // A null comment becomes "", so a missing comment and an empty one compare equal.
        out.push_back({f.name, f.ext, f.date, f.time, f.size, f.comment ? f.comment : ""});
    }
    return out;
}

std::string archive_comment() {
    const FileRecord& f = file_at(kArchiveIndex);
    return f.comment ? f.comment : "";
}

std::string archive_fixture_dir() {
    return std::string(TV_FIXTURES_DIR) + "/archives";
}

std::vector<uint8_t> archive_fixture(const std::string& name) {
    std::ifstream in(archive_fixture_dir() + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ArchiveTest::SetUp() {
    // use_headless resets all state, so settings for the test can only be changed after it.
    term = &use_headless(kMethodDos);
    settings().max_comment_length = 1023;
    spec_ = archive_fixture_dir() + "/*.*";
}

void ArchiveTest::TearDown() {
    reset_all_state();
}

void ArchiveTest::run_entry(ArchiveReader reader, const std::string& name, int switch_value) {
    archive_catalog(name.c_str());
    term->clear_stream();
    reader(spec_.c_str(), name.c_str(), switch_value);
}

void ArchiveTest::run_inner(InnerReader inner, const std::string& name, std::vector<uint8_t> bytes,
                            int switch_value,
                            std::function<std::unique_ptr<platform::File>()> reopen) {
    // No files means no catalogue was built yet in this state. On a restart the archive's record
    // keeps its first name, and the new one reaches the reader through the job only.
    if (catalog().file_count == 0)
        archive_catalog(name.c_str());
    else
        archive_catalog_restart();
    term->clear_stream();
    readers::ArchiveJob job;
    job.search_spec = spec_.c_str();
    job.dir_len = spec_.size() - 3;
    job.name = name.c_str();
    job.archive = kArchiveIndex;
    job.switch_value = switch_value;
    job.reopen = std::move(reopen);
    auto file = archive_memory_file(std::move(bytes));
    inner(*file, job);
}

std::string ArchiveTest::output() const {
    return term->stream();
}

std::string ArchiveTest::message(const std::string& name, const char* text) const {
    return archive_fixture_dir() + "/" + name + text;
}

}  // namespace tv::test
