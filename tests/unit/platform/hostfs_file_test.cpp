// The buffered File over real host files and over a backend that fails on cue.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/file.h"
#include "platform/host_file.h"
#include "support/hostfs_temp_tree.h"

namespace tv::platform {
namespace {

// Bytes in memory; fails reads, writes, seeks or close when told to.
class ScriptedBackend : public FileBackend {
  public:
    std::string data;
    int64_t pos = 0;
    bool fail_read = false, fail_close = false, seekable = true;
    size_t write_room = SIZE_MAX;  // bytes accepted before writes fail

    int64_t read(void* buf, size_t n) override {
        if (fail_read) return -1;
        size_t avail = pos < static_cast<int64_t>(data.size()) ? data.size() - pos : 0;
        size_t k = std::min(n, avail);
        data.copy(static_cast<char*>(buf), k, static_cast<size_t>(pos));
        pos += static_cast<int64_t>(k);
        return static_cast<int64_t>(k);
    }
    int64_t write(const void* buf, size_t n) override {
        if (write_room == 0) return -1;
        size_t k = std::min(n, write_room);
        write_room -= k;
        if (data.size() < pos + k) data.resize(pos + k);
        data.replace(static_cast<size_t>(pos), k, static_cast<const char*>(buf), k);
        pos += static_cast<int64_t>(k);
        return static_cast<int64_t>(k);
    }
    bool seek(int64_t p) override {
        if (!seekable) return false;
        pos = p;
        return true;
    }
    int64_t size() override { return seekable ? static_cast<int64_t>(data.size()) : -1; }
    bool close() override { return !fail_close; }
};

std::string pattern_bytes(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return s;
}

// Writes, seeks and reads across buffer boundaries agree with a plain string
// model, for buffers smaller than, equal to and larger than the pieces moved.
class FileRoundTrip : public ::testing::TestWithParam<size_t> {};

TEST_P(FileRoundTrip, AgreesWithTheBytesWritten) {
    test::TempTree tree;
    std::string path = tree.path("data.bin");
    std::string expected = pattern_bytes(5000);
    {
        File f(open_host_backend(path, OpenMode::Write), GetParam());
        for (size_t at = 0; at < expected.size(); at += 333)
            ASSERT_EQ(f.write(expected.data() + at, std::min<size_t>(333, expected.size() - at)),
                      std::min<size_t>(333, expected.size() - at));
        EXPECT_EQ(f.size(), 5000);  // includes what is still buffered
        ASSERT_TRUE(f.close());
    }
    ASSERT_EQ(tree.read("data.bin"), expected);

    File f(open_host_backend(path, OpenMode::ReadWrite), GetParam());
    std::string got(4000, '\0');
    ASSERT_EQ(f.read(got.data(), 100), 100u);
    EXPECT_EQ(f.getc(), static_cast<unsigned char>(expected[100]));
    // A write after reading lands at the reader's position, not where the buffer
    // had read ahead to.
    ASSERT_EQ(f.write("XYZ", 3), 3u);
    expected.replace(101, 3, "XYZ");
    EXPECT_EQ(f.tell(), 104);
    EXPECT_EQ(f.getc(), static_cast<unsigned char>(expected[104]));

    ASSERT_TRUE(f.seek(-5, SEEK_END));
    ASSERT_EQ(f.read(got.data(), 10), 5u);
    EXPECT_EQ(got.substr(0, 5), expected.substr(4995));
    EXPECT_TRUE(f.eof());

    ASSERT_TRUE(f.seek(90, SEEK_SET));
    ASSERT_TRUE(f.seek(5, SEEK_CUR));
    EXPECT_FALSE(f.eof());
    ASSERT_EQ(f.read(got.data(), 4000), 4000u);
    EXPECT_EQ(got, expected.substr(95, 4000));
    // A short hop back after a read that emptied the buffer and went on past it.
    ASSERT_TRUE(f.seek(0, SEEK_SET));
    EXPECT_EQ(f.getc(), static_cast<unsigned char>(expected[0]));
    ASSERT_EQ(f.read(got.data(), 4000), 4000u);
    ASSERT_TRUE(f.seek(-10, SEEK_CUR));
    ASSERT_EQ(f.read(got.data(), 10), 10u);
    EXPECT_EQ(got.substr(0, 10), expected.substr(3991, 10));
    ASSERT_TRUE(f.close());
    EXPECT_EQ(tree.read("data.bin"), expected);
}

INSTANTIATE_TEST_SUITE_P(BufferSizes, FileRoundTrip, ::testing::Values(1, 7, 333, 2048, 8192));

TEST(File, GetcAtTheEndAndSeekRules) {
    auto backend = std::make_unique<ScriptedBackend>();
    backend->data = "ab";
    File f(std::move(backend), 16);
    EXPECT_EQ(f.getc(), 'a');
    EXPECT_EQ(f.getc(), 'b');
    EXPECT_EQ(f.getc(), -1);
    EXPECT_TRUE(f.eof());
    EXPECT_FALSE(f.error());
    EXPECT_FALSE(f.seek(-3, SEEK_CUR)) << "a position before the start is refused";
    EXPECT_EQ(f.tell(), 2);
    ASSERT_TRUE(f.seek(-2, SEEK_END));
    EXPECT_FALSE(f.eof());
    EXPECT_EQ(f.getc(), 'a');
}

TEST(File, ReadErrorSetsErrorNotEof) {
    auto backend = std::make_unique<ScriptedBackend>();
    backend->fail_read = true;
    File f(std::move(backend));
    char buf[4];
    EXPECT_EQ(f.getc(), -1);
    EXPECT_EQ(f.read(buf, sizeof buf), 0u);
    EXPECT_TRUE(f.error());
    EXPECT_FALSE(f.eof());
    f.clear_error();
    EXPECT_FALSE(f.error());
}

TEST(File, WriteFailuresAreReported) {
    {  // the failure shows when the buffer is written
        auto backend = std::make_unique<ScriptedBackend>();
        backend->write_room = 3;
        File f(std::move(backend), 64);
        EXPECT_TRUE(f.puts("hello"));
        EXPECT_FALSE(f.flush());
        EXPECT_TRUE(f.error());
        EXPECT_FALSE(f.close());
    }
    {  // a write larger than the buffer fails at once
        auto backend = std::make_unique<ScriptedBackend>();
        backend->write_room = 10;
        File f(std::move(backend), 8);
        std::string big(100, 'x');
        EXPECT_LT(f.write(big.data(), big.size()), big.size());
        EXPECT_TRUE(f.error());
    }
    {  // a failing close
        auto backend = std::make_unique<ScriptedBackend>();
        backend->fail_close = true;
        File f(std::move(backend));
        EXPECT_TRUE(f.puts("x"));
        EXPECT_FALSE(f.close());
        EXPECT_TRUE(f.error());
        EXPECT_FALSE(f.close()) << "a second close changes nothing";
    }
}

TEST(File, FullDiskIsAFailedWrite) {
    auto f = open_file("/dev/full", OpenMode::Write);
    if (!f) GTEST_SKIP() << "/dev/full is not available here";
    EXPECT_TRUE(f->puts("a line that does not fit\r\n"));  // still in the buffer
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(f->error());
}

TEST(File, UnseekableBackendKeepsItsBuffer) {
    auto backend = std::make_unique<ScriptedBackend>();
    backend->data = "0123456789";
    backend->seekable = false;
    File f(std::move(backend), 4);
    EXPECT_EQ(f.getc(), '0');
    EXPECT_EQ(f.getc(), '1');
    EXPECT_TRUE(f.seek(-1, SEEK_CUR)) << "within the buffer needs no backend seek";
    EXPECT_EQ(f.getc(), '1');
    EXPECT_FALSE(f.seek(8, SEEK_SET));
    EXPECT_FALSE(f.seek(0, SEEK_END));
    EXPECT_EQ(f.getc(), '2') << "a refused seek loses no bytes";
    EXPECT_EQ(f.size(), -1);
}

}  // namespace
}  // namespace tv::platform
