#include "platform/file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace tv::platform {

// One buffer serves both directions.  While reading, buf_[begin_, end_) holds the
// bytes after the caller's position and the backend stands at pos_ + (end_ - begin_).
// While writing, buf_[0, pending_) holds bytes not yet written and the backend
// stands at pos_ - pending_.  The two states never overlap: each direction empties
// the other's buffer before it starts.

File::File(std::unique_ptr<FileBackend> backend, size_t buffer_size)
    : backend_(std::move(backend)),
      buf_(new char[buffer_size ? buffer_size : 1]),
      cap_(buffer_size ? buffer_size : 1) {}

File::~File() {
    close();
}

bool File::fill() {
    begin_ = end_ = 0;
    int64_t got = backend_->read(buf_.get(), cap_);
    if (got < 0) {
        error_ = true;
        return false;
    }
    if (got == 0) {
        eof_ = true;
        return false;
    }
    end_ = static_cast<size_t>(got);
    return true;
}

int File::getc_slow() {
    if (closed_ || (pending_ && !flush())) return -1;
    if (begin_ == end_ && !fill()) return -1;
    ++pos_;
    return static_cast<unsigned char>(buf_[begin_++]);
}

size_t File::read_until(char* buf, size_t n, char stop, bool& found) {
    found = false;
    size_t done = 0;
    while (done < n) {
        if (begin_ == end_ || pending_) {
            int c = getc_slow();
            if (c < 0) break;
            if (static_cast<char>(c) == stop) {
                found = true;
                break;
            }
            buf[done++] = static_cast<char>(c);
            continue;
        }
        size_t avail = std::min(end_ - begin_, n - done);
        const char* from = buf_.get() + begin_;
        const void* hit = std::memchr(from, stop, avail);
        size_t take = hit ? static_cast<size_t>(static_cast<const char*>(hit) - from) : avail;
        std::memcpy(buf + done, from, take);
        done += take;
        begin_ += take;
        pos_ += static_cast<int64_t>(take);
        if (hit) {
            ++begin_;
            ++pos_;
            found = true;
            break;
        }
    }
    return done;
}

const char* File::peek_slow(size_t n, size_t& available) {
    available = 0;
    if (closed_ || (pending_ && !flush())) return nullptr;
    n = std::min(n, cap_);
    if (end_ - begin_ < n) {
        // The unread rest to the front, then as much more as the file gives.
        size_t rest = end_ - begin_;
        std::memmove(buf_.get(), buf_.get() + begin_, rest);
        begin_ = 0;
        end_ = rest;
        while (end_ < n) {
            int64_t got = backend_->read(buf_.get() + end_, cap_ - end_);
            if (got < 0) error_ = true;
            if (got == 0) eof_ = true;
            if (got <= 0) break;
            end_ += static_cast<size_t>(got);
        }
    }
    available = end_ - begin_;
    return buf_.get() + begin_;
}

size_t File::read_slow(void* buf, size_t n) {
    if (closed_ || (pending_ && !flush())) return 0;
    auto* out = static_cast<char*>(buf);
    size_t done = 0;
    while (done < n) {
        if (begin_ == end_) {
            // A request as large as the buffer goes straight to the backend; the
            // emptied buffer then no longer stands for any part of the file.
            if (n - done >= cap_) {
                begin_ = end_ = 0;
                int64_t got = backend_->read(out + done, n - done);
                if (got < 0) error_ = true;
                if (got == 0) eof_ = true;
                if (got <= 0) break;
                done += static_cast<size_t>(got);
                pos_ += got;
                continue;
            }
            if (!fill()) break;
        }
        size_t take = std::min(n - done, end_ - begin_);
        std::memcpy(out + done, buf_.get() + begin_, take);
        begin_ += take;
        done += take;
        pos_ += static_cast<int64_t>(take);
    }
    return done;
}

// Writes all n bytes to the backend; a backend that accepts nothing has failed.
static bool write_all(FileBackend& backend, const char* data, size_t n) {
    while (n > 0) {
        int64_t put = backend.write(data, n);
        if (put <= 0) return false;
        data += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

char* File::reserve_slow(size_t n) {
    if (closed_ || n > cap_) return nullptr;
    if (begin_ != end_ && !backend_->seek(pos_)) {
        error_ = true;
        return nullptr;
    }
    begin_ = end_ = 0;
    if (pending_ + n > cap_ && !flush()) return nullptr;
    return buf_.get() + pending_;
}

size_t File::write_slow(const void* buf, size_t n) {
    if (closed_) {
        error_ = true;
        return 0;
    }
    if (begin_ != end_ && !backend_->seek(pos_)) {
        // Leaving read mode: the backend is ahead of the caller by the unread bytes.
        error_ = true;
        return 0;
    }
    begin_ = end_ = 0;
    const auto* in = static_cast<const char*>(buf);
    if (pending_ + n > cap_) {
        if (!flush()) return 0;
        if (n >= cap_) {
            if (!write_all(*backend_, in, n)) {
                error_ = true;
                return 0;
            }
            pos_ += static_cast<int64_t>(n);
            return n;
        }
    }
    std::memcpy(buf_.get() + pending_, in, n);
    pending_ += n;
    pos_ += static_cast<int64_t>(n);
    return n;
}

bool File::flush() {
    if (pending_ == 0) return true;
    size_t n = pending_;
    pending_ = 0;  // a failed write is not retried: the bytes are lost and error() says so
    if (!write_all(*backend_, buf_.get(), n)) {
        error_ = true;
        return false;
    }
    return true;
}

bool File::sync() {
    if (closed_) return false;
    if (!flush()) return false;
    if (!backend_->sync()) error_ = true;
    return !error_;
}

bool File::seek(int64_t offset, int whence) {
    if (closed_) return false;
    int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = pos_;
    } else if (whence == SEEK_END) {
        base = size();
        if (base < 0) return false;
    } else if (whence != SEEK_SET) {
        return false;
    }
    if ((offset > 0 && base > std::numeric_limits<int64_t>::max() - offset)) return false;
    int64_t target = base + offset;
    if (target < 0) return false;
    if (pending_ && !flush()) return false;

    // A move within the read buffer keeps it (short hops back and forth are common).
    int64_t buffer_start = pos_ - static_cast<int64_t>(begin_);
    if (end_ != 0 && target >= buffer_start &&
        target <= buffer_start + static_cast<int64_t>(end_)) {
        begin_ = static_cast<size_t>(target - buffer_start);
        pos_ = target;
        eof_ = false;
        return true;
    }
    if (!backend_->seek(target)) return false;
    begin_ = end_ = 0;
    pos_ = target;
    eof_ = false;
    return true;
}

int64_t File::size() {
    if (closed_) return -1;
    if (pending_) flush();
    return backend_->size();
}

bool File::close() {
    if (closed_) return !error_;
    // An earlier failed write also fails the close: the data never reached the disk.
    bool ok = flush() && !error_;
    ok = backend_->close() && ok;
    if (!ok) error_ = true;
    closed_ = true;
    begin_ = end_ = 0;
    return ok;
}

}  // namespace tv::platform
