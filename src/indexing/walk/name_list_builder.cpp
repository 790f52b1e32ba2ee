/*
 * Grows one heap block that is a valid answer after each successful step. A builder is started
 * first, then either takes names or gets the files marker, and finishing hands the block over, so
 * it must be started again before reuse.
 */
#include "indexing/walk/name_list_builder.h"

#include <cstring>

#include "platform/memory.h"

namespace tv {

bool NameListBuilder::start() {
    block_.reset(static_cast<char*>(mem::alloc(2)));
    if (!block_) return false;
    block_.get()[0] = block_.get()[1] = '\0';
    used_ = 0;
    capacity_ = 2;
    return true;
}

bool NameListBuilder::append(const char* name) {
    size_t n = std::strlen(name) + 1;
    // The extra byte is the list's closing NUL: "ABC" after start needs 4 + 1 = 5 bytes, and 5 + 2
    // / 2 = 6 are requested.
    if (used_ + n + 1 > capacity_) {
        // Grows by half again, so a large directory is not copied once per name.
        size_t wanted = used_ + n + 1 + capacity_ / 2;
        char* grown = static_cast<char*>(mem::resize(block_.get(), wanted));
        if (!grown) return false;
        (void)block_.release();
        // The old pointer was given up beforehand, so reset does not free a block already resized.
        block_.reset(grown);
        capacity_ = wanted;
    }
    std::memcpy(block_.get() + used_, name, n);
    used_ += n;
    block_.get()[used_] = '\0';
    return true;
}

void NameListBuilder::mark_files_found() {
    if (block_) block_.get()[0] = 'F';
}

HeapBlock NameListBuilder::finish_list() {
    if (!block_) return nullptr;
    if (capacity_ > used_ + 1) {
        char* shrunk = static_cast<char*>(mem::resize(block_.get(), used_ + 1));
        if (!shrunk) return nullptr;
        (void)block_.release();
        block_.reset(shrunk);
        capacity_ = used_ + 1;
    }
    block_.get()[used_] = '\0';
    return std::move(block_);
}

}  // namespace tv
