// Host files through POSIX file descriptors.
#pragma once

#include <memory>
#include <string>

#include "platform/file.h"

namespace tv::platform {

// Opens a host path as it stands (no name resolution).  Write creates or
// truncates.  A directory is refused.  Opening never waits: a pipe without a
// writer opens at once (and reads as empty), one without a reader is refused.
std::unique_ptr<FileBackend> open_host_backend(const std::string& path, OpenMode mode);

// A backend over an open descriptor, which it then owns.
std::unique_ptr<FileBackend> adopt_host_fd(int fd);

// After a failed write, create, rename or delete: a file system that refuses
// writes (EROFS, or EACCES on a write-protected mount or directory) records the
// "Write protect" critical error, an I/O error "Write fault".  A full disk is just
// a failed write.
void record_write_failure(int err);

// rename() that refuses to replace an existing target, as DOS does.
bool rename_host_path(const std::string& from, const std::string& to);

}  // namespace tv::platform
