// Renaming a disk: the disk keeps its number, so its files and .ID entries go
// with the new name.
#include <cstring>

#include "catalog/catalog.h"
#include "catalog/maintenance.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "platform/memory.h"

namespace tv {
namespace {

constexpr int kNameWidth = 11;

// Reads a disk name padded to 11 characters; false for an empty answer or Esc.
bool read_disk_name(bool force_upper, char (&name)[kNameWidth + 1]) {
    char* text = getname(kNameWidth, force_upper ? 1 : 0, nullptr);
    if (!text) return false;
    std::strncpy(name, text, kNameWidth);
    name[kNameWidth] = '\0';
    mem::release(text);
    pad_name(name, kNameWidth);
    return true;
}

int find_disk(const char* name) {
    const Catalog& c = catalog();
    for (uint32_t i = 0; i < c.disk_count; ++i)
        if (std::strncmp(c.disk_table[i].name, name, kNameWidth) == 0) return i;
    return -1;
}

}  // namespace

void rename_disk(bool force_upper) {
    if (require_disks()) return;
    char old_name[kNameWidth + 1], new_name[kNameWidth + 1];
    write_prompt("\nEnter old disk name: \n");
    if (!read_disk_name(force_upper, old_name)) return;
    int disk = find_disk(old_name);
    if (disk < 0) {
        show_message("Not found in database", kMsgNoWait);
        return;
    }
    write_prompt("Enter new disk name: ");
    if (!read_disk_name(force_upper, new_name)) return;
    if (find_disk(new_name) >= 0) {
        show_message("That name already exists in the database", kMsgNoWait);
        return;
    }
    std::memcpy(disk_at(static_cast<uint32_t>(disk)).name, new_name, kNameWidth + 1);
    write_prompt("Name changed to ");
    write_prompt(new_name);
    write_prompt(" in database.\n");
    catalog().changed = true;
}

}  // namespace tv
