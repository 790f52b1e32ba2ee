// Carrying the long-name section (catalog/long_name_section.h) through the
// companion programs.  The section follows the file records, so a program copies
// the records first, noting where each one went, and then copies the section's
// entries renumbered by those notes.  The notes are runs of records that went
// one after the other to the same output, so they hold about one entry per disk
// (per inserted .ID entry for TVSTAMP), not one per record.
#pragma once

#include <cstdint>
#include <string>

#include "catalog/long_name_section.h"
#include "platform/file.h"
#include "tools/common/grow_table.h"
#include "tools/common/record_stream.h"

namespace tv::tools {

// Where each input record (or subdirectory entry) went: output and number there.
class RunMap {
  public:
    // Records are noted in ascending input order.
    void note(uint32_t input, uint8_t out, uint32_t output) {
        if (have_ && out == last_.out && input == last_in_ + 1 &&
            output == last_.output + (last_in_ - last_.input) + 1) {
            last_in_ = input;
            return;
        }
        start_run(input, out, output);
    }
    // Where input went; false when it was never noted, or the notes did not fit
    // the heap (lost() then tells).  Asked in ascending order.
    bool find(uint32_t input, uint8_t& out, uint32_t& output);
    bool lost() const { return lost_; }

  private:
    struct Run {
        uint32_t input, output, length;
        uint8_t out;
    };
    void start_run(uint32_t input, uint8_t out, uint32_t output);
    void close_run();
    GrowTable<Run> runs_;
    Run last_{};
    uint32_t last_in_ = 0;
    bool have_ = false, lost_ = false;
    size_t cursor_ = 0;
};

// An input's section, read entry by entry after its last file record.  A
// damaged section is told on the screen once; what came before the damage has
// been handed out.
class SectionInput {
  public:
    SectionInput(platform::File& f, const DbHeader& h, const std::string& name)
        : reader_(f, h.subdirs, h.files), name_(name) {}
    // The entry at hand; null once the section has ended, or when there is none.
    const LongNameEntry* peek();
    void take() { pending_ = false; }

  private:
    void warn();
    LongNameReader reader_;
    std::string name_;
    LongNameEntry entry_;
    bool started_ = false, pending_ = false, done_ = false;
};

// Tells once that the long names could not all be carried for lack of memory.
void warn_long_names_dropped();

}  // namespace tv::tools
