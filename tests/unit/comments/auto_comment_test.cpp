// Auto-comment after indexing: the comment editor opens on the new disk's records.
#include <gtest/gtest.h>

#include <string>

#include "catalog/catalog.h"
#include "comments/comment_editor.h"
#include "core/settings.h"
#include "indexing/auto_comment.h"
#include "indexing/diskadd.h"
#include "indexing_fixture.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

class AutoCommentTest : public test::IndexingTest {
  protected:
    void SetUp() override {
        IndexingTest::SetUp();
        set_auto_comment_editor(auto_comment_editor);
        settings().auto_comment = 1;
        settings().make_id_entries = 0;
        settings().ibm_function_keys = 0;
    }
    void TearDown() override {
        set_auto_comment_editor(nullptr);
        IndexingTest::TearDown();
    }
};

TEST_F(AutoCommentTest, F5OnEachNewFileStoresItsComment) {
    tree.file("a.txt");
    tree.file("b.txt");
    tree.file("c.txt");
    keys(" Efloppy\r");  // the disk, an unlabelled one named by hand
    for (const char* text : {"first", "second", "third"}) {
        keys(text);
        term->push_key(key::kF5);
    }
    keys("\r");  // "No more files match specification"
    keys("\r");  // no further disk
    diskadd(IndexMode::Normal);
    EXPECT_EQ(term->keys_left(), 0u);
    ASSERT_EQ(catalog().file_count, 3);
    EXPECT_EQ(count_of("No more files match specification"), 1);
    // The walk's order: the records in the order they were added.
    for (uint16_t i = 0; i < 3; ++i) {
        ASSERT_NE(file_at(i).comment, nullptr);
        EXPECT_EQ(std::string(file_at(i).comment), std::string(i == 0   ? "first"
                                                               : i == 1 ? "second"
                                                                        : "third"));
    }
    EXPECT_TRUE(catalog().changed);
}

TEST_F(AutoCommentTest, ADiskWithoutFilesHasNothingToComment) {
    keys(" Eempty\r\r");
    diskadd(IndexMode::Normal);
    EXPECT_EQ(term->keys_left(), 0u);
    EXPECT_EQ(count_of("No files for auto-commenting"), 1);
}

}  // namespace
}  // namespace tv
