#include "platform/memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The leak checker does not look into mappings of the program's own: a table
// mapped here is shown to it, or the texts only the table points to would look lost.
#if defined(__SANITIZE_ADDRESS__)
#define TV_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TV_LEAK_CHECKER 1
#endif
#endif
#ifdef TV_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace tv::mem {
namespace {

struct Region;

// Each block carries its size in front of it, so that release() can give the
// bytes back to the budget, and the arena region it lies in (null for a block of
// its own).
struct alignas(std::max_align_t) Header {
    size_t size;
    Region* region;
};

// A region of an arena: texts carved one after another, freed as a whole once
// the arena has moved on and its last text is released.
struct Region {
    char* base;
    size_t capacity, used = 0;
    size_t live = 0;
    size_t populated = 0;  // the bytes from base whose pages are already there
    bool open = true;      // the arena still carves from it
    Region *previous = nullptr, *next = nullptr;
};

int64_t budget = default_budget();
int64_t in_use = 0;
uint64_t asked = 0;
uint64_t failing = 0;  // the count of the allocation that fails; 0: none

// Counts an allocation; true when the test mode makes this one fail.
bool injected_failure() {
    return ++asked == failing;
}

// The region texts are carved from while a TextArena lives, and its size.
Region* carving = nullptr;
// Every region that still holds texts, linked from here: the texts' headers name
// their region, but nothing outside the regions would.
Region* first_region = nullptr;
size_t region_size = 0;
int arenas = 0;

constexpr size_t kMinRegion = size_t{1} << 20;
// Regions this large are laid on huge-page boundaries and offered to the kernel
// as huge pages: a load that fills a few megabytes of texts then takes a few
// page faults instead of one per 4 KB page, which was a third of its time.
constexpr size_t kHugePage = size_t{2} << 20;

// size bytes of fresh zeroed memory; a large region starts on a huge-page boundary.
char* map_region(size_t size) {
    if (size < kHugePage) {
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return p == MAP_FAILED ? nullptr : static_cast<char*>(p);
    }
    // Mapped with a huge page to spare, then trimmed to the aligned part.
    size_t span = size + kHugePage;
    void* p = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    auto* start = static_cast<char*>(p);
    uintptr_t at = reinterpret_cast<uintptr_t>(start);
    size_t head = (kHugePage - at % kHugePage) % kHugePage;
    if (head) munmap(start, head);
    if (kHugePage - head) munmap(start + head + size, kHugePage - head);
#ifdef MADV_HUGEPAGE
    madvise(start + head, size, MADV_HUGEPAGE);  // a hint: refused, it is small pages
#endif
    return start + head;
}

Region* new_region(size_t at_least) {
    size_t size = std::max(region_size, at_least);
    size_t unit = size >= kHugePage ? kHugePage : kMinRegion;
    size = (size + unit - 1) / unit * unit;
    char* p = map_region(size);
    if (!p) return nullptr;

    auto* r = new Region{p, size};
    r->next = first_region;
    if (first_region) first_region->previous = r;
    first_region = r;
    return r;
}

void free_region(Region* r) {
    munmap(r->base, r->capacity);
    (r->previous ? r->previous->next : first_region) = r->next;
    if (r->next) r->next->previous = r->previous;
    delete r;
}

constexpr size_t kPopulateStep = size_t{1} << 20;

// Makes the pages of the next step of a region ahead of the texts, in one call
// rather than one page fault per 4 KB page (the faults were a third of a load).
// Where the host cannot, the pages come by faults as before.
void populate(Region& r) {
    size_t end = std::min(r.capacity, (r.used + kPopulateStep) / kPopulateStep * kPopulateStep);
#ifdef MADV_POPULATE_WRITE
    madvise(r.base + r.populated, end - r.populated, MADV_POPULATE_WRITE);
#endif
    r.populated = end;
}

// n bytes and a header from the carving region, or null when no region can be had.
Header* carve(size_t n) {
    size_t need = (sizeof(Header) + n + alignof(Header) - 1) / alignof(Header) * alignof(Header);
    if (!carving || carving->capacity - carving->used < need) {
        Region* fresh = new_region(need);
        if (!fresh) return nullptr;
        if (carving) {
            carving->open = false;
            if (carving->live == 0) free_region(carving);
        }
        carving = fresh;
    }
    auto* h = reinterpret_cast<Header*>(carving->base + carving->used);
    carving->used += need;
    if (carving->used > carving->populated) populate(*carving);

    ++carving->live;
    h->region = carving;
    return h;
}

// The region named by the header of a block that has a mapping of its own.
Region mapped_marker{nullptr, 0};

constexpr size_t kPage = 4096;
// A zero-filled block this large gets a mapping of its own: its pages come zeroed
// from the host when first used, where the C heap would clear every byte at once
// (a page fault for each page of a table that a run may never fill).
constexpr size_t kMappedCleared = size_t{32} << 10;

// The bytes of the mapping of a block of n bytes and its header: whole huge pages
// for a block of that size, whole pages for a smaller one.
size_t mapped_span(size_t n) {
    size_t unit = sizeof(Header) + n >= kHugePage ? kHugePage : kPage;
    return (sizeof(Header) + n + unit - 1) / unit * unit;
}

// A zeroed block of n bytes in a mapping of its own, on huge pages where the host
// gives them: a table of a million records then takes a few dozen page faults as
// it fills instead of one per 4 KB page, which were half the time of a load.
void* mapped_block(size_t n) {
    char* p = map_region(mapped_span(n));
    if (!p) return nullptr;
#ifdef TV_LEAK_CHECKER
    __lsan_register_root_region(p, mapped_span(n));
#endif
    auto* h = reinterpret_cast<Header*>(p);
    h->size = n;
    h->region = &mapped_marker;
    in_use += static_cast<int64_t>(n);
    return h + 1;
}

// A heap block of its own for n bytes the budget has room for.
void* heap_block(size_t n, bool cleared) {
    auto* h = static_cast<Header*>(cleared ? std::calloc(1, sizeof(Header) + n)
                                           : std::malloc(sizeof(Header) + n));
    if (!h) return nullptr;
    h->size = n;
    h->region = nullptr;
    in_use += static_cast<int64_t>(n);
    return h + 1;
}

void* take(size_t n, bool cleared) {
    if (injected_failure()) return nullptr;
    if (static_cast<int64_t>(n) > budget - in_use) return nullptr;
    if (cleared && n >= kMappedCleared) {
        if (void* p = mapped_block(n)) return p;
    }
    return heap_block(n, cleared);
}

// A text's block: carved while an arena lives, else a heap block of its own.
char* take_text(size_t n) {
    if (injected_failure()) return nullptr;
    if (static_cast<int64_t>(n) > budget - in_use) return nullptr;
    Header* h = carving ? carve(n) : nullptr;
    if (!h) return static_cast<char*>(heap_block(n, false));
    h->size = n;
    in_use += static_cast<int64_t>(n);
    return reinterpret_cast<char*>(h + 1);
}

}  // namespace

TextArena::TextArena(size_t expected_bytes) {
    if (arenas++ == 0) region_size = std::max(expected_bytes, kMinRegion);
    if (!carving) carving = new_region(region_size);
}

TextArena::~TextArena() {
    if (--arenas > 0 || !carving) return;
    carving->open = false;
    if (carving->live == 0) free_region(carving);
    carving = nullptr;
}

int64_t default_budget() {
    return int64_t{1} << 30;
}

int64_t parse_mem_available(const char* meminfo) {
    const char* line = std::strstr(meminfo, "MemAvailable:");
    if (!line) return -1;
    char* end = nullptr;
    long long kib = std::strtoll(line + std::strlen("MemAvailable:"), &end, 10);
    if (end == line + std::strlen("MemAvailable:") || kib < 0) return -1;
    while (*end == ' ' || *end == '\t') ++end;
    if (std::strncmp(end, "kB", 2) != 0) return -1;
    return static_cast<int64_t>(kib) * 1024;
}

int64_t host_available_bytes() {
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f) return -1;
    char text[8192];
    size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[n] = '\0';
    return parse_mem_available(text);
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
    if (h->region == &mapped_marker) {
#ifdef TV_LEAK_CHECKER
        __lsan_unregister_root_region(h, mapped_span(h->size));
#endif
        munmap(h, mapped_span(h->size));
        return;
    }
    if (Region* r = h->region) {
        if (--r->live == 0 && !r->open) free_region(r);
        return;
    }
    std::free(h);
}

void* resize(void* p, size_t n) {
    if (!p) return alloc(n);
    if (injected_failure()) return nullptr;
    Header* h = static_cast<Header*>(p) - 1;
    int64_t grow = static_cast<int64_t>(n) - static_cast<int64_t>(h->size);
    if (grow > budget - in_use) return nullptr;
    if (h->region) {
        // An arena text, or a block with a mapping of its own, moves to a heap block.
        void* moved = heap_block(n, false);
        if (!moved) return nullptr;
        std::memcpy(moved, p, std::min(n, h->size));
        release(p);
        return moved;
    }
    auto* moved = static_cast<Header*>(std::realloc(h, sizeof(Header) + n));
    if (!moved) return nullptr;
    moved->size = n;
    in_use += grow;
    return moved + 1;
}

namespace {

// The len bytes of text (which holds no NUL before them) as a text of its own.
char* copy_bytes(const char* text, size_t len) {
    char* p = take_text(len + 1);
    if (!p) return nullptr;
    if (len) std::memcpy(p, text, len);
    p[len] = '\0';
    return p;
}

}  // namespace

char* copy_text(const char* text) {
    return copy_bytes(text, text ? std::strlen(text) : 0);
}

char* copy_text(const char* text, size_t n) {
    return copy_bytes(text, text ? strnlen(text, n) : 0);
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
