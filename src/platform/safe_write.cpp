#include "platform/safe_write.h"
#include "platform/host_reason.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/host_file.h"

namespace tv::platform {
namespace {

mode_t creation_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The target itself when it is a link to a regular file: the link stays a link
// and the file it names is replaced.
std::string final_target(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string out = real;
    std::free(real);
    return out;
}

std::string directory_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

SafeWrite::SafeWrite(std::unique_ptr<File> file, std::string temp, std::string target)
    : file_(std::move(file)), temp_(std::move(temp)), target_(std::move(target)) {}

SafeWrite::~SafeWrite() {
    if (committed_) return;
    file_->close();
    if (!temp_.empty()) unlink(temp_.c_str());
}

std::unique_ptr<SafeWrite> SafeWrite::begin(std::string_view name) {
    FileKind kind = file_kind(name);
    if (kind == FileKind::Other) {
        record_host_reason("not a regular file: devices and FIFOs are never written");
        return nullptr;
    }
    std::optional<std::string> host = host_path_of(name);
    if (!host) {
        // A disk image: written in place (images are never writable here, so this
        // only reports the write protection).
        std::unique_ptr<File> direct = open_file(name, OpenMode::Write);
        if (!direct) return nullptr;
        return std::unique_ptr<SafeWrite>(new SafeWrite(std::move(direct), "", ""));
    }
    std::string target = final_target(*host);
    std::string temp = directory_of(target) + "/." + base_of(target) + ".XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        record_write_failure(errno);
        return nullptr;
    }
    // The new file gets the old one's permissions, or those of any new file.
    struct stat st {};
    fchmod(fd, stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : creation_mode());
    auto file = std::make_unique<File>(adopt_host_fd(fd), kStreamBuffer);
    return std::unique_ptr<SafeWrite>(new SafeWrite(std::move(file), temp, target));
}

bool SafeWrite::flush() {
    return file_->flush() && !file_->error();
}

bool SafeWrite::finish() {
    bool ok = file_->sync();
    ok = file_->close() && ok;
    finished_ = ok;
    return ok;
}

bool SafeWrite::commit() {
    if (!finished_) return false;
    if (temp_.empty()) return committed_ = true;
    if (file_kind(target_) == FileKind::Other) return false;  // something appeared meanwhile
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        record_write_failure(errno);
        return false;
    }
    // The rename itself is made durable with the directory.
    int dir = ::open(directory_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    committed_ = true;
    return true;
}

bool replace_file(std::string_view from, std::string_view to) {
    if (file_kind(to) == FileKind::Other || file_kind(from) != FileKind::Regular) return false;
    std::optional<std::string> source = host_path_of(from);
    std::optional<std::string> target = host_path_of(to);
    if (!source || !target) {
        if (file_kind(to) == FileKind::Regular && !remove_file(to)) return false;
        return rename_file(from, to);
    }
    // A link's file moves, so that the link goes on naming the file saved next.
    if (::rename(final_target(*source).c_str(), target->c_str()) == 0) return true;
    record_write_failure(errno);
    return false;
}

}  // namespace tv::platform
