/*
 * Walks n links from the head; too short a list ends in null.
 */
#include "console/find_list.h"

#include "console/prompts.h"

namespace tv {

SpecEntry* find_list(int n, SpecEntry* head) {
    if (n < 0) {
        show_message("find_list called with n < 0", 0);
        return nullptr;
    }
    while (head && n-- > 0) head = head->next;
    return head;
}

}  // namespace tv
