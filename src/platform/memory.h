// The program's heap: thin allocation routines that count every byte against a
// budget, so that "free memory" is the budget less what is in use.  The budget is
// large by default; tests shrink it to reach every out-of-memory path.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tv::mem {

// A block of n bytes, or null when the budget cannot hold it.
void* alloc(size_t n);
// A zero-filled table of count elements.  dos_size is the element's size in the
// original 16-bit layout: a table whose count * dos_size exceeds 65535 bytes is
// refused, as the real-mode heap refused it.  host_size is what one element takes
// here (0 means the same as dos_size).
void* alloc_cleared(size_t count, size_t dos_size, size_t host_size = 0);
// A zero-filled block of any size (the file and disk tables).
void* alloc_huge(size_t n);
// Releases a block from one of the routines above; null is ignored.
void release(void* p);
// Resizes a block from alloc(); null when the budget cannot hold the new size
// (the old block is then untouched).
void* resize(void* p, size_t n);

// A heap copy of the text, or null.
char* copy_text(const char* text);
// A heap copy of at most n characters of the text, always NUL-terminated, or null.
char* copy_text(const char* text, size_t n);

// While a TextArena lives, copy_text() takes its blocks from a few large regions
// instead of one heap block each (a database load copies tens of thousands of
// texts).  The budget counts every text exactly as before; release() works on
// them as on any block, and a region goes back to the host once none of its
// texts is left.  expected_bytes sizes the first region.
class TextArena {
  public:
    explicit TextArena(size_t expected_bytes);
    ~TextArena();
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;
};

// Bytes left in the budget.
int64_t free_bytes();
// Bytes handed out and not yet released.
int64_t used_bytes();
// Sets the budget (bytes, counting what is already in use).
void set_budget(int64_t bytes);
// The budget a run starts with.
int64_t default_budget();
// The memory the host can still give without swapping (MemAvailable of
// /proc/meminfo), in bytes; -1 when the host does not say.
int64_t host_available_bytes();
// The meminfo text's MemAvailable in bytes, or -1 (the reader of the above).
int64_t parse_mem_available(const char* meminfo);

// Test mode for out-of-memory paths: the n-th allocation from now on (1 = the
// next one; resize counts) fails as if the budget were spent; those before and
// after it are served.  0 turns the mode off.  allocation_count() counts every
// allocation asked for, failed or not.
void fail_allocation(uint64_t n);
uint64_t allocation_count();

}  // namespace tv::mem
