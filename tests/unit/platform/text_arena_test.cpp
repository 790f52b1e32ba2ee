// Texts copied while a TextArena lives: counted against the budget exactly as
// heap copies, released one by one, and resized out of the arena.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory.h"

namespace tv::mem {
namespace {

class TextArenaTest : public ::testing::Test {
  protected:
    void TearDown() override { set_budget(default_budget()); }
};

// How many copies of a text the budget holds from the bytes in use now; every
// copy is released again.
int copies_that_fit(const std::string& text, bool in_arena) {
    std::vector<char*> copies;
    {
        std::unique_ptr<TextArena> arena(in_arena ? new TextArena(100) : nullptr);
        while (char* p = copy_text(text.c_str())) {
            EXPECT_EQ(std::string(p), text);
            copies.push_back(p);
        }
    }
    for (char* p : copies) release(p);
    return static_cast<int>(copies.size());
}

TEST_F(TextArenaTest, TheBudgetCountsArenaTextsAsHeapCopies) {
    const int64_t before = used_bytes();
    set_budget(before + 100 * 1000 + 99);  // room for exactly 1000 texts of 99 letters
    std::string text(99, 't');
    EXPECT_EQ(copies_that_fit(text, false), 1000);
    EXPECT_EQ(used_bytes(), before);
    EXPECT_EQ(copies_that_fit(text, true), 1000);
    EXPECT_EQ(used_bytes(), before);
}

TEST_F(TextArenaTest, TextsOutliveTheArenaAndAcrossRegions) {
    const int64_t before = used_bytes();
    std::vector<char*> texts;
    {
        TextArena arena(4096);
        // Far more than one region holds, and one text larger than a region.
        for (int i = 0; i < 20000; ++i) texts.push_back(copy_text(std::to_string(i).c_str()));
        texts.push_back(copy_text(std::string(3 << 20, 'x').c_str()));
    }
    for (int i = 0; i < 20000; ++i) ASSERT_STREQ(texts[i], std::to_string(i).c_str());
    EXPECT_EQ(std::strlen(texts.back()), size_t{3} << 20);

    // An arena text resized is a block of its own with the same letters.
    char* grown = static_cast<char*>(resize(texts[12345], 64));
    ASSERT_NE(grown, nullptr);
    EXPECT_STREQ(grown, "12345");
    texts[12345] = grown;
    for (char* p : texts) release(p);
    EXPECT_EQ(used_bytes(), before);
}

}  // namespace
}  // namespace tv::mem
