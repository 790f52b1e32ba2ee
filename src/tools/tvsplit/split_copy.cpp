// TVSPLIT's copy: each record to the output of its disk's mark, the disk numbers,
// subdirectory numbers and archive links renumbered by what went to the other
// output before them.
#include <memory>

#include "console/screen.h"
#include "tools/common/copy_break.h"
#include "tools/common/tool_console.h"
#include "tools/tvsplit/split_job.h"
#include "tools/tvsplit/split_long_names.h"

namespace tv::tools {
namespace {

constexpr size_t kCommentCapacity = 1024;
constexpr size_t kCategoryCapacity = 1024;
constexpr size_t kPathCapacity = 255;

enum class Fault { None, Read, Write, Seek, Close, Abort };

class Splitter {
  public:
    explicit Splitter(SplitJob& job) : job_(job) {
        for (int k = 0; k < 2; ++k)
            out_[k] = std::make_unique<RecordWriter>(*job.out[k], job.header.standard);
    }

    int run() {
        say("\nWriting...");
        Fault f = copy();
        if (f == Fault::None) f = patch_and_close();
        job_.in->close();
        if (f == Fault::None) {
            say("\n** Done **\n");
            last_words("** Done **");
            return 0;
        }
        std::string text;
        switch (f) {
            case Fault::Read:
                text = "\nError reading input file\n";
                break;
            case Fault::Write:
                text = "\nError writing output file " + job_.out_name[fault_out_] + "\n";
                break;
            case Fault::Seek:
                text = "\nError positioning to patch number of files\n";
                break;
            case Fault::Abort:
                text = "\nAborting, output files " + job_.out_name[0] + " and " + job_.out_name[1] +
                       " are incomplete\n";
                break;
            default:
                text = "\nError closing output file " + job_.out_name[fault_out_] + "\n";
                break;
        }
        for (auto& o : job_.out) o->close();
        say_and_wait(text);
        last_words(text);
        return 1;
    }

  private:
    Fault write_fault(int k) {
        fault_out_ = k;
        return Fault::Write;
    }

    Fault copy() {
        if (job_.header.subdirs == 0) counts_[0].subdirs = counts_[1].subdirs = 0;
        for (int k = 0; k < 2; ++k)
            if (!out_[k]->write_header(0, 1, 0)) return write_fault(k);
        Fault f = copy_disks();
        if (f == Fault::None) f = copy_subdirs();
        if (f == Fault::None) f = copy_files();
        if (f == Fault::None && !copy_split_long_names(job_, subdir_map_, file_map_, fault_out_))
            f = Fault::Write;
        return f;
    }

    Fault copy_disks() {
        StreamDisk d;
        for (size_t i = 0; i < job_.disks.size(); ++i) {
            // The records were read before marking; the stream is past them.
            SplitDisk& s = job_.disks[i];
            s.number = counts_[s.mark].disks++;
            d = s.record;
            if (!out_[s.mark]->write_disk(d)) return write_fault(s.mark);
        }
        return Fault::None;
    }

    Fault copy_subdirs() {
        char path[kPathCapacity + 1];
        uint32_t disk = 0;
        const uint32_t n = job_.header.subdirs;
        for (uint32_t i = 0; i < n; ++i) {
            if (break_.interrupted()) return Fault::Abort;
            if (!job_.reader->read_subdir(disk, path, kPathCapacity)) return Fault::Read;
            if (i == 0) {
                // Root goes to both outputs.
                for (int k = 0; k < 2; ++k)
                    if (!out_[k]->write_subdir(0, path)) return write_fault(k);
                continue;
            }
            if (disk >= job_.disks.size()) return Fault::Read;
            SplitDisk& s = job_.disks[disk];
            ++s.subdirs;
            if (!out_[s.mark]->write_subdir(s.number, path)) return write_fault(s.mark);
            subdir_map_.note(i, s.mark, counts_[s.mark].subdirs);
            ++counts_[s.mark].subdirs;
        }
        // Subdirectory entries are grouped by disk in ascending order, so those
        // that left before a disk's own are the entries of lower disks marked
        // for the other output.
        uint32_t away[2] = {0, 0};  // entries so far that went to output k
        for (size_t i = 0; i < job_.disks.size(); ++i) {
            SplitDisk& s = job_.disks[i];
            s.subdirs_away = away[1 - s.mark];
            away[s.mark] += s.subdirs;
        }
        return Fault::None;
    }

    Fault copy_files() {
        StreamFile r;
        uint32_t went[2] = {0, 0};  // file records so far that went to output k
        for (uint32_t i = 0; i < job_.header.files; ++i) {
            if (break_.interrupted()) return Fault::Abort;
            if (!job_.reader->read_record(r, comment_, kCommentCapacity, category_,
                                          kCategoryCapacity))
                return Fault::Read;
            uint32_t d = r.disk_number();
            if (d >= job_.disks.size()) return Fault::Read;
            const SplitDisk& s = job_.disks[d];
            int k = s.mark;
            r.disk = s.number | (r.disk & kMemberFlag);
            // A number that would go below zero is a damaged link: kept as it is.
            uint32_t away = r.is_member() ? went[1 - k] : r.parent != 0 ? s.subdirs_away : 0;
            if (r.parent >= away) r.parent -= away;
            if (!out_[k]->write_record(r, comment_, category_)) return write_fault(k);
            file_map_.note(i, static_cast<uint8_t>(k), went[k]);
            ++went[k];
        }
        counts_[0].files = went[0];
        counts_[1].files = went[1];
        return Fault::None;
    }

    Fault patch_and_close() {
        for (int k = 0; k < 2; ++k) {
            const Counts& c = counts_[k];
            if (!out_[k]->patch_counts(c.disks, c.subdirs, c.files)) {
                fault_out_ = k;
                return out_[k]->seek_failed() ? Fault::Seek : Fault::Write;
            }
            if (!job_.out[k]->close()) {
                fault_out_ = k;
                return Fault::Close;
            }
        }
        return Fault::None;
    }

    struct Counts {
        uint32_t disks = 0, subdirs = 1, files = 0;  // Root in both
    };

    CopyBreak break_;
    SplitJob& job_;
    std::unique_ptr<RecordWriter> out_[2];
    Counts counts_[2];
    TextField comment_, category_;
    RunMap subdir_map_, file_map_;  // where each record went, for the long names
    int fault_out_ = 0;
};

}  // namespace

int copy_split(SplitJob& job) {
    return Splitter(job).run();
}

}  // namespace tv::tools
