/*
 * Builds and edits singly linked lists of heap entries, with null as the empty list. Appending and
 * cleaning can change the head, so callers must keep the returned pointer.
 */
#include "core/spec_list.h"

#include <cstring>

#include "platform/memory.h"

namespace tv {

SpecEntry* new_spec_entry(const char* name, const char* ext) {
    auto* e = static_cast<SpecEntry*>(mem::alloc(sizeof(SpecEntry)));
    if (!e) return nullptr;
    *e = SpecEntry{};
    // The entry was zeroed above, so the ninth byte stays a terminator even when eight characters
    // are copied.
    std::strncpy(e->name, name ? name : "", 8);
    std::strncpy(e->ext, ext ? ext : "", 3);
    return e;
}

void set_whole_pattern(SpecEntry& e, const char* typed) {
    std::strncpy(e.whole, typed ? typed : "", sizeof e.whole - 1);
    e.whole[sizeof e.whole - 1] = '\0';
}

SpecEntry* append_spec(SpecEntry* head, SpecEntry* entry) {
    if (!head) return entry;
    SpecEntry* p = head;
    while (p->next) p = p->next;
    p->next = entry;
    return head;
}

void free_spec_list(SpecEntry* head) {
    while (head) {
        SpecEntry* next = head->next;
        mem::release(head);
        head = next;
    }
}

SpecEntry* clean_spec_list(SpecEntry* head) {
    // Addresses the pointer that leads to the current entry, so removing the first one updates
    // head with no special case.
    SpecEntry** link = &head;
    while (*link) {
        SpecEntry* e = *link;
        if (spec_deleted(*e)) {
            *link = e->next;
            mem::release(e);
        } else {
            link = &e->next;
        }
    }
    return head;
}

int spec_list_length(const SpecEntry* head) {
    int n = 0;
    for (; head; head = head->next) ++n;
    return n;
}

}  // namespace tv
