#include "platform/memory.h"

#include <cstdlib>
#include <cstring>

namespace tv::mem {
namespace {

// Each block carries its size in front of it, so that release() can give the
// bytes back to the budget.
struct alignas(std::max_align_t) Header {
    size_t size;
};

int64_t budget = default_budget();
int64_t in_use = 0;
uint64_t asked = 0;
uint64_t failing = 0;  // the count of the allocation that fails; 0: none

// Counts an allocation; true when the test mode makes this one fail.
bool injected_failure() {
    return ++asked == failing;
}

void* take(size_t n, bool cleared) {
    if (injected_failure()) return nullptr;
    if (static_cast<int64_t>(n) > budget - in_use) return nullptr;
    auto* h = static_cast<Header*>(cleared ? std::calloc(1, sizeof(Header) + n)
                                           : std::malloc(sizeof(Header) + n));
    if (!h) return nullptr;
    h->size = n;
    in_use += static_cast<int64_t>(n);
    return h + 1;
}

}  // namespace

int64_t default_budget() {
    return int64_t{1} << 30;
}

void* alloc(size_t n) {
    return take(n, false);
}

void* alloc_cleared(size_t count, size_t dos_size, size_t host_size) {
    if (count != 0 && dos_size > 65535 / count) return nullptr;
    if (host_size == 0) host_size = dos_size;
    return take(count * host_size, true);
}

void* alloc_huge(size_t n) {
    return take(n, true);
}

void release(void* p) {
    if (!p) return;
    Header* h = static_cast<Header*>(p) - 1;
    in_use -= static_cast<int64_t>(h->size);
    std::free(h);
}

void* resize(void* p, size_t n) {
    if (!p) return alloc(n);
    if (injected_failure()) return nullptr;
    Header* h = static_cast<Header*>(p) - 1;
    int64_t grow = static_cast<int64_t>(n) - static_cast<int64_t>(h->size);
    if (grow > budget - in_use) return nullptr;
    auto* moved = static_cast<Header*>(std::realloc(h, sizeof(Header) + n));
    if (!moved) return nullptr;
    moved->size = n;
    in_use += grow;
    return moved + 1;
}

char* copy_text(const char* text) {
    return copy_text(text, text ? std::strlen(text) : 0);
}

char* copy_text(const char* text, size_t n) {
    size_t len = text ? strnlen(text, n) : 0;
    auto* p = static_cast<char*>(alloc(len + 1));
    if (!p) return nullptr;
    if (len) std::memcpy(p, text, len);
    p[len] = '\0';
    return p;
}

int64_t free_bytes() {
    return budget > in_use ? budget - in_use : 0;
}
int64_t used_bytes() {
    return in_use;
}
void set_budget(int64_t bytes) {
    budget = bytes;
}

void fail_allocation(uint64_t n) {
    failing = n == 0 ? 0 : asked + n;
}
uint64_t allocation_count() {
    return asked;
}

}  // namespace tv::mem
