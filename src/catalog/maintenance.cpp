#include "catalog/maintenance.h"

#include "catalog/catalog.h"
#include "console/prompts.h"

namespace tv {

int require_disks() {
    if (catalog().disk_count != 0) return 0;
    show_message("No disks in database", kMsgNoWait);
    return 1;
}

int require_files() {
    if (catalog().file_count != 0) return 0;
    show_message("No files in database", kMsgNoWait);
    return 1;
}

}  // namespace tv
