// A table of plain records that grows as records are read, from the program's
// heap (platform/memory.h): its size follows what a file really holds, never
// the count its header claims, and a shortage is an answer, not a crash.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "platform/memory.h"

namespace tv::tools {

template <typename T>
class GrowTable {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    GrowTable() = default;
    ~GrowTable() { mem::release(data_); }
    GrowTable(const GrowTable&) = delete;
    GrowTable& operator=(const GrowTable&) = delete;

    // False when the heap cannot hold one more.
    bool push(const T& item) {
        if (size_ == capacity_) {
            size_t want = capacity_ ? capacity_ * 2 : 64;
            void* p = data_ ? mem::resize(data_, want * sizeof(T)) : mem::alloc(want * sizeof(T));
            if (!p) return false;
            data_ = static_cast<T*>(p);
            capacity_ = want;
        }
        std::memcpy(static_cast<void*>(data_ + size_), &item, sizeof(T));
        ++size_;
        return true;
    }
    void clear() {
        mem::release(data_);
        data_ = nullptr;
        size_ = capacity_ = 0;
    }
    size_t size() const { return size_; }
    T* data() { return data_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }

  private:
    T* data_ = nullptr;
    size_t size_ = 0, capacity_ = 0;
};

}  // namespace tv::tools
