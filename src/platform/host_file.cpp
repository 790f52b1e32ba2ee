/*
 * Opens, removes, renames and classifies files by the names the program is given. A name with a
 * drive letter goes to that drive's Volume; any other name is resolved to a host path and handled
 * here with POSIX calls. Opened host files are FdBackend objects, which open_file wraps in a
 * buffered File. Failures pass errno to record_write_failure or record_host_reason straight after
 * the failing call, before another call can change it.
 */
#include "platform/host_file.h"
#include "platform/host_reason.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/critical_error.h"
#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/host_path.h"

namespace tv::platform {
namespace {

// Owns one descriptor. fd_ is -1 once closed, which makes a second close, including the
// destructor's, do nothing.
class FdBackend : public FileBackend {
  public:
    explicit FdBackend(int fd) : fd_(fd) {}
    ~FdBackend() override { close(); }

    int64_t read(void* buf, size_t n) override {
        ssize_t got;
        // A signal can interrupt the call before any byte is moved, so EINTR means try again. A
        // short count is passed on as it is, 0 at the end of the file and -1 on an error.
        do got = ::read(fd_, buf, n);
        while (got < 0 && errno == EINTR);
        return got;
    }

    int64_t write(const void* buf, size_t n) override {
        ssize_t put;
        do put = ::write(fd_, buf, n);
        while (put < 0 && errno == EINTR);
        if (put < 0) record_write_failure(errno);
        return put;
    }

    // lseek fails with -1 on a pipe, which never equals a valid position, so the answer is then
    // false.
    bool seek(int64_t pos) override { return lseek(fd_, pos, SEEK_SET) == pos; }

    int64_t size() override {
        struct stat st {};
        if (fstat(fd_, &st) != 0) return -1;
        if (S_ISREG(st.st_mode)) return st.st_size;
        if (S_ISBLK(st.st_mode)) {
            // A disk given as a device: its size is where its end is.
            off_t here = lseek(fd_, 0, SEEK_CUR);
            // Finding the end moves the position that read and write share, so the old one is put
            // back; otherwise the next read would start at the end.
            off_t end = lseek(fd_, 0, SEEK_END);
            lseek(fd_, here, SEEK_SET);
            return end;
        }
        return -1;
    }

    bool sync() override {
        if (fd_ < 0) return false;
        // EROFS counts as success as well: on a read-only file system there is nothing to flush.
        if (::fsync(fd_) == 0 || errno == EINVAL || errno == EROFS)
            return true;  // EINVAL: a device
        record_write_failure(errno);
        return false;
    }

    bool close() override {
        if (fd_ < 0) return true;
        int rc = ::close(fd_);
        // Forgotten before the result is looked at, since Linux releases the descriptor even when
        // close reports an error. Closing the same number again could hit a file opened since,
        // which is also why EINTR is not retried.
        fd_ = -1;
        if (rc != 0 && errno != EINTR) {
            record_write_failure(errno);
            return false;
        }
        return true;
    }

  private:
    int fd_;
};

int open_flags(OpenMode mode) {
    switch (mode) {
        case OpenMode::Read:
            return O_RDONLY;
        case OpenMode::Write:
            return O_WRONLY | O_CREAT | O_TRUNC;
        case OpenMode::ReadWrite:
            return O_RDWR;
    }
    return O_RDONLY;
}

// The host calls take C strings, which end at the first NUL: "a\0b" would act on the file "a".
bool has_nul(std::string_view name) {
    return name.find('\0') != std::string_view::npos;
}

}  // namespace

void record_write_failure(int err) {
    record_host_reason(err);
    // Other errors, such as ENOSPC, leave only the reason text and raise no critical error.
    if (err == EROFS || err == EACCES) record_critical_error(kWriteProtect);
    if (err == EIO) record_critical_error(kWriteFault);
}

std::unique_ptr<FileBackend> adopt_host_fd(int fd) {
    return std::make_unique<FdBackend>(fd);
}

std::unique_ptr<FileBackend> open_host_backend(const std::string& path, OpenMode mode) {
    if (path.empty() || has_nul(path)) return nullptr;
    int fd;
    // O_NONBLOCK keeps the open from waiting on a pipe, O_NOCTTY keeps a terminal from becoming
    // the controlling one, and O_CLOEXEC keeps the descriptor out of programs started later. The
    // umask still narrows 0666.
    do fd = ::open(path.c_str(), open_flags(mode) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (mode != OpenMode::Read)
            record_write_failure(errno);
        else
            record_host_reason(errno);
        return nullptr;
    }
    struct stat st {};
    // Opening a directory for reading succeeds on the host, so it has to be refused here. Asking
    // the descriptor, not the path, tests the very object that was opened.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // Only the open had to be non-blocking. Left set, a read from a pipe with a writer but no data
    // yet would fail with EAGAIN instead of waiting.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<FdBackend>(fd);
}

bool rename_host_path(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the no-replace flag: test first.
        struct stat st {};
        // lstat also counts a link with a missing target as an existing name.
        if (lstat(to.c_str(), &st) == 0) return false;
        if (::rename(from.c_str(), to.c_str()) == 0) return true;
    }
    record_write_failure(errno);
    return false;
}

// Both branches may leave backend null: an unknown drive has no volume, and an empty path is
// refused by open_host_backend. So null is the one sign of failure, whatever the cause.
std::unique_ptr<File> open_file(std::string_view name, OpenMode mode, size_t buffer_size) {
    if (has_nul(name)) return nullptr;
    std::unique_ptr<FileBackend> backend;
    if (auto dp = split_drive_path(name)) {
        if (Volume* volume = drive_volume(dp->letter)) backend = volume->open(dp->path, mode);
    } else {
        backend = open_host_backend(resolve_host_path(name), mode);
    }
    if (!backend) return nullptr;
    return std::make_unique<File>(std::move(backend), buffer_size);
}

// Gives nothing for a drive without a volume and for whatever the volume itself has no host path
// for; file_kind then falls back to trying to open the name.
std::optional<std::string> host_path_of(std::string_view name) {
    if (has_nul(name)) return std::nullopt;
    if (auto dp = split_drive_path(name)) {
        Volume* volume = drive_volume(dp->letter);
        if (!volume) return std::nullopt;
        return volume->host_path(dp->path);
    }
    std::string path = resolve_host_path(name);
    if (path.empty()) return std::nullopt;
    return path;
}

FileKind file_kind(std::string_view name) {
    std::optional<std::string> path = host_path_of(name);
    if (!path) {
        // A disk image holds nothing but files and directories; open() refuses a directory.
        return open_file(name, OpenMode::Read) ? FileKind::Regular : FileKind::Absent;
    }
    struct stat st {};
    // stat follows links, so a link to a file is Regular, while a directory, a device or a link to
    // either is Other.
    if (stat(path->c_str(), &st) == 0)
        return S_ISREG(st.st_mode) ? FileKind::Regular : FileKind::Other;
    // A link whose target is missing: writing through it would create a file elsewhere.
    if (lstat(path->c_str(), &st) == 0) return FileKind::Other;
    return FileKind::Absent;
}

bool file_exists(std::string_view name) {
    // The kind is tested first so that a pipe or device is not opened just to see whether it is
    // there. The open then requires the file to be readable, too.
    return file_kind(name) == FileKind::Regular && open_file(name, OpenMode::Read) != nullptr;
}

bool remove_file(std::string_view name) {
    if (has_nul(name)) return false;
    if (auto dp = split_drive_path(name)) {
        Volume* volume = drive_volume(dp->letter);
        return volume && volume->remove(dp->path);
    }
    std::string path = resolve_host_path(name);
    struct stat st {};
    // lstat looks at the link itself, as unlink removes the link and leaves its target; a link to
    // a directory can therefore be removed, a directory cannot.
    if (path.empty() || lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    if (unlink(path.c_str()) == 0) return true;
    record_write_failure(errno);
    return false;
}

bool rename_file(std::string_view from, std::string_view to) {
    if (has_nul(from) || has_nul(to)) return false;
    auto from_drive = split_drive_path(from);
    auto to_drive = split_drive_path(to);
    if (from_drive.has_value() != to_drive.has_value()) return false;  // not the same device
    if (from_drive) {
        // A move between drives is refused, not turned into a copy.
        if (from_drive->letter != to_drive->letter) return false;
        Volume* volume = drive_volume(from_drive->letter);
        return volume && volume->rename(from_drive->path, to_drive->path);
    }
    std::string source = resolve_host_path(from);
    std::string target = resolve_host_path(to);
    if (source.empty() || target.empty()) return false;
    return rename_host_path(source, target);
}

}  // namespace tv::platform
