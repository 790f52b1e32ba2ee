/*
 * Allocates, empties and frees the comment editor's four buffers as one set, and copies texts into
 * them cut to size.
 */
#include "comments/editor_buffers.h"

#include <cstring>
#include <initializer_list>

#include "platform/memory.h"

namespace tv {

bool EditorBuffers::allocate(int capacity) {
    // Makes a second allocate on the same object free the earlier set first.
    release();
    comment_capacity = capacity;
    const size_t comment_size = static_cast<size_t>(capacity) + 1;
    const size_t category_size = kCategoryCapacity + 1;
    copy_comment = static_cast<char*>(mem::alloc(comment_size));
    copy_category = static_cast<char*>(mem::alloc(category_size));
    new_comment = static_cast<char*>(mem::alloc(comment_size));
    new_category = static_cast<char*>(mem::alloc(category_size));
    // One failure drops the whole set, so the other methods find either four buffers or none.
    if (!copy_comment || !copy_category || !new_comment || !new_category) {
        release();
        return false;
    }
    std::memset(copy_comment, 0, comment_size);
    std::memset(new_comment, 0, comment_size);
    std::memset(copy_category, 0, category_size);
    std::memset(new_category, 0, category_size);
    return true;
}

void EditorBuffers::release() {
    for (char** p : {&copy_comment, &copy_category, &new_comment, &new_category}) {
        mem::release(*p);
        *p = nullptr;
    }
}

void copy_cut(char* buffer, size_t capacity, const char* text) {
    size_t n = text ? std::strlen(text) : 0;
    // With capacity 64 a text of 70 characters gives n = 64, and the NUL lands in the buffer's
    // 65th byte.
    if (n > capacity) n = capacity;
    if (n) std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}

}  // namespace tv
