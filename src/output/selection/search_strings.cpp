// The universal search strings of selection option 17.
#include <cstring>

#include "console/prompts.h"
#include "console/screen.h"
#include "output/selection/selection.h"
#include "platform/memory.h"

namespace tv {
namespace {

constexpr int kSearchWidth = 12;

// A node holding '*' and the text; null when out of memory.
SearchString* new_search_string(const char* typed) {
    auto* node = static_cast<SearchString*>(mem::alloc(sizeof(SearchString)));
    if (!node) return nullptr;
    *node = SearchString{};
    size_t len = std::strlen(typed);
    // Two more than the typed length, for the '*' and the terminator: "ABC" takes 5 bytes.
    node->text = static_cast<char*>(mem::alloc(len + 2));
    if (!node->text) {
        mem::release(node);
        return nullptr;
    }
    node->text[0] = '*';
    // Copies the terminator along with the text.
    std::memcpy(node->text + 1, typed, len + 1);
    return node;
}

}  // namespace

// Prompts until an empty answer and returns the strings in typing order; the caller then owns the
// list. Null can mean that nothing was typed, that the user cancelled or that memory ran out; in
// the last two cases the strings already entered are freed.
SearchString* get_zip() {
    SearchString* head = nullptr;
    // Points at the link to fill next, so the first node needs no special case.
    SearchString** tail = &head;
    while (true) {
        fresh_line();
        write_prompt("Search string: ");
        char* typed = getname(kSearchWidth, 1, nullptr);
        if (!typed) {
            if (command_aborted()) {
                free_search_list(head);
                return nullptr;
            }
            return head;
        }
        SearchString* node = new_search_string(typed);
        // The node has its own copy, so the typed text goes whether or not the node was made.
        mem::release(typed);
        if (!node) {
            show_message("Out of memory in get_zip", kMsgBottomLine);
            free_search_list(head);
            return nullptr;
        }
        *tail = node;
        tail = &node->next;
    }
}

}  // namespace tv
