// TVMERGE's copy: the header, the disks of both inputs (their names kept for the
// duplicate check), the subdirectories and the file records, the second input's
// renumbered behind the first's.
#include <cstring>

#include "console/prompts.h"
#include "output/sorting/sort_entries.h"
#include "tools/common/copy_break.h"
#include "tools/common/grow_table.h"
#include "tools/common/tool_console.h"
#include "tools/tvmerge/merge_job.h"
#include "tools/tvmerge/merge_long_names.h"

namespace tv::tools {
namespace {

// A copy of a disk's name for the duplicate check; strcmp needs its terminator within the 12
// bytes.
struct NameSlot {
    char name[12];
};

constexpr size_t kCommentCapacity = 1024;
constexpr size_t kCategoryCapacity = 65;
constexpr size_t kPathCapacity = 255;

struct Failure {
    enum Kind { Read, Write, Abort } kind = Write;
    std::string name;
};

class Merger {
  public:
    explicit Merger(MergeJob& job) : job_(job), out_(*job.out, job.output_standard) {}

    // Writes the output strictly front to back: header, disks, subdirectories, files, long names.
    // Both inputs are read in the same order, so no step can move without breaking the streams.
    int run() {
        const DbHeader& a = job_.in[0].header;
        const DbHeader& b = job_.in[1].header;
        // The Root entry of the second input is not written again.
        uint32_t subdirs = a.subdirs + b.subdirs - (b.subdirs > 0 ? 1 : 0);
        // The totals go out before any record, so they must match what the copy steps write: 3 and
        // 4 subdirectories give 6.
        if (!out_.write_header(a.disks + b.disks, subdirs, a.files + b.files))
            return write_failed();
        if (!copy_disks(0) || !copy_disks(1)) return failed();
        // Duplicates are only reported; the merge goes on with both disks.
        check_duplicates();
        if (!copy_subdirs(0, 0) || !copy_subdirs(1, a.disks)) return failed();
        // The last three arguments renumber the second input. With 5 subdirectories in the first,
        // numbered 0 to 4, the second's number 1 becomes 1 + 4 = 5, because its Root is dropped.
        if (!copy_files(0, 0, 0, 0) ||
            !copy_files(1, a.disks, a.files, a.subdirs > 0 ? a.subdirs - 1 : 0))
            return failed();
        if (!copy_merged_long_names(job_)) return write_failed();
        for (MergeInput& in : job_.in) in.file->close();
        // A failed close also fails the run, since buffered data may reach the disk only here.
        if (!job_.out->close()) {
            say_and_wait("Error closing output file " + job_.out_name);
            return 1;
        }
        say("** Done **\n");
        last_words("** Done **");
        return 0;
    }

  private:
    // This and the next two helpers note the cause in failure_ and return false, so a copy step
    // can return their result directly; failed() turns the cause into the message.
    bool read_failed(const MergeInput& in) {
        failure_ = {Failure::Read, in.name};
        return false;
    }
    bool write_error() {
        failure_ = {Failure::Write, job_.out_name};
        return false;
    }
    // Ctrl-C: the output stays as far as it was written.
    bool aborted() {
        failure_ = {Failure::Abort, job_.out_name};
        return false;
    }
    int write_failed() {
        write_error();
        return failed();
    }
    // Closes the output but does not delete it, and gives exit status 1.
    int failed() {
        std::string text = failure_.kind == Failure::Read
                               ? "Error reading input file " + failure_.name
                           : failure_.kind == Failure::Write
                               ? "Error writing output file " + failure_.name
                               : "Aborting, output file " + failure_.name + " is incomplete";
        say_and_wait(text);
        last_words(text);
        job_.out->close();
        return 1;
    }

    // Disks are copied unchanged: their numbers follow from their position, so the second input's
    // disk i becomes a.disks + i.
    bool copy_disks(int k) {
        MergeInput& in = job_.in[k];
        StreamDisk d;
        for (uint32_t i = 0; i < in.header.disks; ++i) {
            if (!in.reader->read_disk(d)) return read_failed(in);
            if (!out_.write_disk(d)) return write_error();
            // When the table can't grow, the check is given up for both inputs and the copy goes
            // on. names_ok_ stays false so that the second input doesn't start a partial table.
            if (names_ok_) {
                NameSlot slot;
                std::memcpy(slot.name, d.name, 12);
                if (!names_.push(slot)) {
                    names_.clear();
                    names_ok_ = false;
                    say_and_wait(
                        "Warning, not enough memory to do check for duplicate volume names");
                }
            }
        }
        return true;
    }

    void check_duplicates() {
        if (!names_ok_ || names_.size() < 2) return;
        // Sorting puts equal names next to each other, so comparing neighbours is enough.
        sort_entries(
            names_.data(), names_.size(),
            [](const NameSlot* x, const NameSlot* y) { return std::strcmp(x->name, y->name); },
            "hugesort failure");
        for (size_t i = 1; i < names_.size(); ++i) {
            bool same = std::strcmp(names_[i].name, names_[i - 1].name) == 0;
            // Gives one message per name: with A, A, A the pair at i = 1 is reported, and at i = 2
            // the earlier pair shows that it already was.
            bool reported = i >= 2 && std::strcmp(names_[i - 1].name, names_[i - 2].name) == 0;
            if (same && !reported)
                say_and_wait(std::string("Error: duplicate volume name ") + names_[i].name);
        }
        names_.clear();
    }

    bool copy_subdirs(int k, uint32_t disk_offset) {
        MergeInput& in = job_.in[k];
        char path[kPathCapacity + 1];
        uint32_t disk = 0;
        for (uint32_t i = 0; i < in.header.subdirs; ++i) {
            if (break_.interrupted()) return aborted();
            if (!in.reader->read_subdir(disk, path, kPathCapacity)) return read_failed(in);
            // Skipped only after it has been read, because the stream must move past it.
            if (k == 1 && i == 0) continue;  // the second input's Root
            if (!out_.write_subdir(disk + disk_offset, path)) return write_error();
        }
        return true;
    }

    // Copies the file records of input k, shifting each reference by the number of entries written
    // before that input's own.
    bool copy_files(int k, uint32_t disk_offset, uint32_t file_offset, uint32_t subdir_offset) {
        MergeInput& in = job_.in[k];
        const std::optional<std::string>& common = in.common_category;
        StreamFile r;
        for (uint32_t i = 0; i < in.header.files; ++i) {
            if (break_.interrupted()) return aborted();
            if (!in.reader->read_record(r, comment_, kCommentCapacity, category_,
                                        kCategoryCapacity))
                return read_failed(in);
            // The offset is added to the bare disk number and the member flag is put back
            // afterwards, so the flag takes no part in the sum.
            r.disk = (r.disk_number() + disk_offset) | (r.disk & kMemberFlag);
            // A member's parent counts file records, other files' parents count subdirectories.
            // Parent 0 of a non-member is Root, which both inputs share, so it stays 0.
            if (r.is_member())
                r.parent += file_offset;
            else if (r.parent != 0)
                r.parent += subdir_offset;
            // Only a record without a category takes the common one; an empty common text still
            // marks the category as present.
            if (!category_.present && common) {
                category_.present = true;
                category_.length = common->size();
                category_.data = common->data();
            }
            if (!out_.write_record(r, comment_, category_)) return write_error();
        }
        return true;
    }

    CopyBreak break_;
    // Held by reference: the job must outlive the Merger.
    MergeJob& job_;
    RecordWriter out_;
    GrowTable<NameSlot> names_;
    bool names_ok_ = true;
    TextField comment_, category_;
    Failure failure_;
};

}  // namespace

int copy_merged(MergeJob& job) {
    return Merger(job).run();
}

}  // namespace tv::tools
