/*
 * Gives each output test a fresh headless console and a catalogue built anew, and resets the
 * program's state afterwards. The console comes first, then the empty tables, then the sample
 * disks that fill them. Tests read results back as a copy of the subset, or as bytes caught by a
 * stream that writes to memory.
 */
#include "output_fixture.h"

#include "app/reset_state.h"
#include "output/output_target.h"
#include "output/selection/selection_criteria.h"
#include "output/sorting/sort_spec.h"

namespace tv::test {

void OutputTest::SetUp() {
    term = &use_headless(kMethodDos);
    make_tables(200, 50, 10);
    build_sample();
}

void OutputTest::TearDown() {
    reset_all_state();
}

// The order of the add calls must follow SampleFile, because tests address files by those indices.
// A file added in the middle shifts all later ones.
void OutputTest::build_sample() {
    int floppy = add_test_disk("FLOPPY");
    add_test_file(floppy, 0, "", "ID", 0, dos_date(1993, 2, 1), dos_time(9, 0, 0),
                  "Disk of documents");
    add_test_file(floppy, 0, "README", "TXT", 1234, dos_date(1993, 3, 3), dos_time(14, 5, 30),
                  "Read me first");
    add_test_file(floppy, 0, "ABC", "TXT");
    add_test_file(floppy, 0, "ABCZ", "TXT");
    add_test_file(floppy, 0, "ABD", "TXT");
    add_test_file(floppy, 0, "ABB", "TXT");
    int docs = add_test_subdir(floppy, "\\DOCS");
    add_test_file(floppy, docs, "", "ID", 0, 0, 0);
    add_test_file(floppy, docs, "GUIDE", "DOC", 300, dos_date(1992, 12, 24), dos_time(8, 0, 0),
                  nullptr, "Manual");
    // The archive's own index is kept, as its members name it as their parent in place of a
    // subdirectory.
    int prog = add_test_file(floppy, docs, "PROG", "ARJ", 5000);
    add_test_file(floppy, prog, "README", "TXT", 100, dos_date(1993, 1, 1), 0, nullptr, nullptr,
                  true);
    add_test_file(floppy, prog, "B", "TXT", 200, dos_date(1993, 1, 1), 0, nullptr, nullptr, true);
    int floppy2 = add_test_disk("FLOPPY2");
    add_test_file(floppy2, 0, "", "ID");
    add_test_file(floppy2, 0, "BIG", "DAT", 10000001);
    add_test_file(floppy2, 0, "EXACT", "DAT", 10000000);
    for (const char* ext : {"GIF", "BMP", "PCX", "TIF"})
        add_test_file(floppy2, 0, "PIC", ext, 4000);
    int work = add_test_disk("WORK");
    add_test_file(work, 0, "", "ID", 0, 0, 0);
    add_test_file(work, 0, "NOTES", "TXT", 10, dos_date(1993, 3, 3), 0, "a,b");
}

namespace {

class MemoryBackend : public platform::FileBackend {
  public:
    // Holds only a reference, so the string must outlive the backend.
    explicit MemoryBackend(std::string& out) : out_(out) {}
    int64_t read(void*, size_t) override { return -1; }
    int64_t write(const void* buf, size_t n) override {
        out_.append(static_cast<const char*>(buf), n);
        return static_cast<int64_t>(n);
    }
    bool seek(int64_t) override { return false; }
    int64_t size() override { return -1; }
    bool close() override { return true; }

  private:
    std::string& out_;
};

}  // namespace

std::string capture_output(const std::function<void()>& code) {
    std::string bytes;
    attach_stream(std::make_unique<platform::File>(std::make_unique<MemoryBackend>(bytes)));
    code();
    // Detached while bytes still exists, as the backend appends to it by reference.
    detach_stream();
    return bytes;
}

std::vector<int> OutputTest::subset() {
    const Catalog& c = catalog();
    // Only the first subset_count entries count; an empty selection gives an empty vector.
    return std::vector<int>(c.subset, c.subset + c.subset_count);
}

}  // namespace tv::test
