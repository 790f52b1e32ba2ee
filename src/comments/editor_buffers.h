// The comment editor's four texts: the copy buffer's comment and category, and
// the new comment and category being typed.  Allocated when the editor starts,
// released when it ends.
#pragma once

#include <cstddef>

namespace tv {

constexpr int kCategoryCapacity = 64;

struct EditorBuffers {
    int comment_capacity = 0;  // "Longest allowed Comment"
    char* copy_comment = nullptr;
    char* copy_category = nullptr;
    char* new_comment = nullptr;
    char* new_category = nullptr;

    EditorBuffers() = default;
    EditorBuffers(const EditorBuffers&) = delete;
    EditorBuffers& operator=(const EditorBuffers&) = delete;
    ~EditorBuffers() { release(); }

    // All four, empty; false when memory ran out (none is kept then).
    bool allocate(int comment_capacity);
    void release();
    bool typed() const { return new_comment[0] || new_category[0]; }
    void clear_new() { new_comment[0] = new_category[0] = '\0'; }
};

// Copies text into a buffer of capacity characters (and its NUL), cut at the
// capacity: a record's text may be longer than the editor's buffer.
void copy_cut(char* buffer, size_t capacity, const char* text);

}  // namespace tv
