// Ctrl-C during the companion programs' copies.  While a CopyBreak lives,
// SIGINT sets the abort flag instead of ending the program, and interrupted()
// looks at that flag and, on a terminal, for a Ctrl-C typed there (the raw
// terminal delivers it as a key).  Other keys typed meanwhile stay in the
// typeahead queue.  From a script only the signal counts: the script's lines
// are answers, never keys to look at.
#pragma once

#include <cstdint>

namespace tv::tools {

class CopyBreak {
  public:
    CopyBreak();
    ~CopyBreak();
    CopyBreak(const CopyBreak&) = delete;
    CopyBreak& operator=(const CopyBreak&) = delete;

    // Called once per record: true once the copy is to stop.  The keyboard is
    // looked at every few thousand records, a few times in a millisecond of
    // copying, which costs nothing the copy would notice.
    bool interrupted() {
        if (--countdown_ != 0) return false;
        countdown_ = kEvery;
        return check();
    }

  private:
    static constexpr uint32_t kEvery = 4096;
    bool check();
    uint32_t countdown_ = 1;  // the first call looks
};

}  // namespace tv::tools
