// Files as the program sees them: opened by name, read and written through a
// buffer, byte for byte (no text translation: callers write CR LF themselves
// where printed output wants it).  A name is a host path or a DOS path on a
// mapped drive (dos_files.h says how names are resolved).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tv::platform {

enum class OpenMode {
    Read,       // an existing file, for reading
    Write,      // created, or truncated when it exists, for writing
    ReadWrite,  // an existing file, for reading and writing
};

// Where a File's bytes come from: a host file, a file inside a disk image, a pipe.
class FileBackend {
  public:
    virtual ~FileBackend() = default;
    // Bytes read at the current position (0 at the end), or -1 on an error.
    virtual int64_t read(void* buf, size_t n) = 0;
    // Bytes written, or -1 on an error.
    virtual int64_t write(const void* buf, size_t n) = 0;
    // Moves to an absolute position; false when that cannot be done.
    virtual bool seek(int64_t pos) = 0;
    // The file's length, or -1 when it has none (a pipe, a device).
    virtual int64_t size() = 0;
    // Makes what was written durable (fsync); true where there is nothing to do.
    virtual bool sync() { return true; }
    // Flushes and closes; false when that fails (the data may not have reached the disk).
    virtual bool close() = 0;
};

// The buffer is large enough that streaming a big database costs few system
// calls (on DOS the loader made do with 2048 bytes; the host has room).
constexpr size_t kFileBuffer = 64 * 1024;
// For a file copied whole from end to end (the companion programs' inputs and
// outputs): fewer, larger system calls, and still within the processor's cache.
constexpr size_t kStreamBuffer = 1024 * 1024;

class File {
  public:
    explicit File(std::unique_ptr<FileBackend> backend, size_t buffer_size = kFileBuffer);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // The next byte, or -1 at the end of the file or on an error.
    int getc() {
        if (begin_ < end_ && !pending_) {
            ++pos_;
            return static_cast<unsigned char>(buf_[begin_++]);
        }
        return getc_slow();
    }
    // Copies bytes into buf until the byte stop (taken from the file, not copied),
    // the end of the file, or n bytes copied.  Returns the bytes copied; found tells
    // whether stop ended the copy.
    size_t read_until(char* buf, size_t n, char stop, bool& found);
    // Bytes read into buf (fewer at the end of the file or on an error).
    size_t read(void* buf, size_t n) {
        // Small reads from the buffer are the streaming programs' every record.
        if (n <= end_ - begin_ && !pending_ && !closed_) {
            std::memcpy(buf, buf_.get() + begin_, n);
            begin_ += n;
            pos_ += static_cast<int64_t>(n);
            return n;
        }
        return read_slow(buf, n);
    }
    // The next unread bytes straight from the buffer, without taking them: at
    // least n of them unless the file ends first (available tells how many; at
    // most the buffer's size).  skip() then takes what the caller used.
    const char* peek(size_t n, size_t& available) {
        if (end_ - begin_ >= n && !pending_ && !closed_) {
            available = end_ - begin_;
            return buf_.get() + begin_;
        }
        return peek_slow(n, available);
    }
    void skip(size_t n) {
        begin_ += n;
        pos_ += static_cast<int64_t>(n);
    }
    // Room for n bytes at the end of the write buffer, for a caller that builds
    // what it writes in place; null when the buffer cannot hold n or making room
    // failed (error() then tells).  commit() adds the bytes put there.
    char* reserve(size_t n) {
        if (pending_ + n <= cap_ && begin_ == end_ && !closed_) return buf_.get() + pending_;
        return reserve_slow(n);
    }
    void commit(size_t n) {
        pending_ += n;
        pos_ += static_cast<int64_t>(n);
    }
    // Bytes written (fewer on an error, which also sets error()).
    size_t write(const void* buf, size_t n) {
        if (pending_ + n <= cap_ && begin_ == end_ && !closed_) {
            std::memcpy(buf_.get() + pending_, buf, n);
            pending_ += n;
            pos_ += static_cast<int64_t>(n);
            return n;
        }
        return write_slow(buf, n);
    }
    bool putc(char c) { return write(&c, 1) == 1; }
    bool puts(std::string_view s) { return write(s.data(), s.size()) == s.size(); }
    // whence as for fseek: SEEK_SET, SEEK_CUR, SEEK_END.  A position before the start
    // of the file is refused.
    bool seek(int64_t offset, int whence);
    int64_t tell() const { return pos_; }
    int64_t size();
    bool eof() const { return eof_; }
    bool error() const { return error_; }
    void clear_error() {
        error_ = false;
        eof_ = false;
    }
    // Writes what is buffered; false (and error()) when that fails.
    bool flush();
    // Writes what is buffered and makes it durable; false (and error()) when that fails.
    bool sync();
    // Flushes and closes; false when anything failed.  Further calls do nothing.
    bool close();

  private:
    int getc_slow();
    size_t read_slow(void* buf, size_t n);
    const char* peek_slow(size_t n, size_t& available);
    char* reserve_slow(size_t n);
    size_t write_slow(const void* buf, size_t n);
    bool fill();
    std::unique_ptr<FileBackend> backend_;
    std::unique_ptr<char[]> buf_;
    size_t cap_;
    size_t begin_ = 0, end_ = 0;  // unread bytes of a read buffer
    size_t pending_ = 0;          // unwritten bytes of a write buffer
    int64_t pos_ = 0;             // the caller's position in the file
    bool eof_ = false, error_ = false, closed_ = false;
};

// Opens a file by name; null when it cannot be opened.  A write to a read-only
// file system records the "Write protect" critical error (critical_error.h).
std::unique_ptr<File> open_file(std::string_view name, OpenMode mode,
                                size_t buffer_size = kFileBuffer);
// What a name stands for before it is written.  Only a regular file (or a
// symbolic link to one) is a file the program may replace; a device, a FIFO, a
// socket, a directory or a dangling link is something else and is never written.
enum class FileKind { Absent, Regular, Other };
FileKind file_kind(std::string_view name);
// The host path of a name: the name resolved, or its path on a drive mapped to a
// host folder; nullopt on a drive without host files (a disk image).
std::optional<std::string> host_path_of(std::string_view name);
// True when a regular file (or a link to one) of that name exists and can be
// opened for reading.
bool file_exists(std::string_view name);
bool remove_file(std::string_view name);
bool rename_file(std::string_view from, std::string_view to);

}  // namespace tv::platform
