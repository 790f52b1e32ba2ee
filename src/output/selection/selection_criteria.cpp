/*
 * Holds the run's single set of selection criteria, built on first use, and releases the heap
 * memory it owns. The per-selection texts can be freed alone, while the spec and search lists
 * survive until a full reset.
 */
#include "output/selection/selection_criteria.h"

#include <initializer_list>

#include "platform/memory.h"

namespace tv {
namespace {

SelectionCriteria& instance() {
    static SelectionCriteria s;
    return s;
}

}  // namespace

SelectionCriteria& selection_criteria() {
    return instance();
}

void free_search_list(SearchString* list) {
    while (list) {
        // The link is read before its node is released.
        SearchString* next = list->next;
        mem::release(list->text);
        mem::release(list);
        list = next;
    }
}

void free_selection_texts() {
    SelectionCriteria& s = instance();
    for (char** text : {&s.subdir_pattern, &s.disk_pattern, &s.comment_pattern, &s.category_pattern,
                        &s.from_name, &s.from_ext, &s.from_subdir, &s.from_disk, &s.reject_subdir,
                        &s.reject_disk, &s.reject_comment, &s.reject_category, &s.below_name,
                        &s.below_ext, &s.below_subdir, &s.below_disk}) {
        mem::release(*text);
        *text = nullptr;
    }
}

void reset_selection() {
    SelectionCriteria& s = instance();
    free_selection_texts();
    free_spec_list(s.spec_list);
    free_spec_list(s.reject_spec_list);
    free_search_list(s.search_list);
    // This overwrites the list pointers without freeing them, so the frees above must come first.
    s = SelectionCriteria{};
}

void set_options(std::initializer_list<int> options) {
    SelectionCriteria& s = instance();
    s.option_count = 0;
    // Numbers beyond kMaxOptions are dropped silently.
    for (int o : options)
        if (s.option_count < kMaxOptions) s.options[s.option_count++] = o;
}

}  // namespace tv
