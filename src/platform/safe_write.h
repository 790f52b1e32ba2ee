// Writing a file so that a failure never costs the file it replaces.  The bytes
// go to a temporary file in the target's own directory; only once they are all
// written, flushed and synced is the temporary file renamed over the target (an
// atomic step on the host).  Until then the target, and anything beside it, is
// exactly as it was, and a failed or abandoned write removes its temporary file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace tv::platform {

class SafeWrite {
  public:
    // Starts writing a replacement for name.  Null when name is not a regular file
    // or absent (file.h: FileKind), or the temporary file cannot be created (a
    // read-only disk records its critical error, as open_file does).
    static std::unique_ptr<SafeWrite> begin(std::string_view name);
    ~SafeWrite();
    SafeWrite(const SafeWrite&) = delete;
    SafeWrite& operator=(const SafeWrite&) = delete;

    File& file() { return *file_; }
    // Writes out what is buffered: false when a write failed (the disk is full).
    bool flush();
    // Syncs and closes the temporary file: false when the bytes may not be on the
    // disk.
    bool finish();
    // Renames the finished file over the target; false (and nothing replaced) when
    // that fails.
    bool commit();

  private:
    SafeWrite(std::unique_ptr<File> file, std::string temp, std::string target);
    std::unique_ptr<File> file_;
    std::string temp_, target_;
    bool finished_ = false, committed_ = false;
};

// Renames from over to, replacing a regular file at to in one step; false, with
// nothing changed, when to is something other than a regular file or the rename
// fails.  On a drive without host files: remove to, then rename.
bool replace_file(std::string_view from, std::string_view to);

}  // namespace tv::platform
