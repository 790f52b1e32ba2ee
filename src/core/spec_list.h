// Lists of file specifications (NAME.EXT patterns): the configured exception list
// and the name lists of the file selection.  A singly linked list of heap entries;
// an entry whose name and extension are both empty is deleted and goes away when
// the list is cleaned.
#pragma once

namespace tv {

struct SpecEntry {
    char name[9] = {};  // up to 8 characters
    char ext[4] = {};   // up to 3 characters
    // The pattern as it was typed (up to 12 characters), before it was split into
    // name and extension; long names are matched against it.  Empty for entries
    // that were not typed (the configuration file stores name and extension only).
    char whole[13] = {};
    SpecEntry* next = nullptr;
};

// A new entry from the two parts (cut to 8 and 3 characters); null when out of memory.
SpecEntry* new_spec_entry(const char* name, const char* ext);
// Keeps the typed pattern of an entry (cut to 12 characters).
void set_whole_pattern(SpecEntry& e, const char* typed);
// Appends at the end; returns the (possibly new) head.
SpecEntry* append_spec(SpecEntry* head, SpecEntry* entry);
// Frees every entry.
void free_spec_list(SpecEntry* head);
// Removes the deleted entries; returns the new head.
SpecEntry* clean_spec_list(SpecEntry* head);
int spec_list_length(const SpecEntry* head);
inline bool spec_deleted(const SpecEntry& e) {
    return !e.name[0] && !e.ext[0];
}

}  // namespace tv
