// VFAT long names and the case flags of short entries, read from images that
// mtools wrote and checked against what mdir shows.  Skipped without mtools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/critical_error.h"
#include "platform/fat/fat_image.h"
#include "platform/fat/fat_long_name.h"
#include "support/fat_fixtures.h"
#include "support/fat_mtools.h"

namespace tv::platform {
namespace {

using test::run_mtools;
using test::shell_quote;

// Host names and how they reach the image: every one is written by mcopy.
const char* const kNames[] = {
    "Long File Name.txt",
    "readme.txt",    // fits 8.3: case flags, no long-name slots
    "notes.TXT",     // only the base name in lower case
    "NoteBook.txt",  // mixed case needs long-name slots
    "PLAIN.TXT",     // nothing beyond the DOS name
    "Makefile",
    "a name that spans several entries of the directory.text",
    "caf\xc3\xa9 \xc3\xbc"
    "ber.txt",
    "caf\xc3\xa9.txt",  // 8.3 in the code page: a short name, lower-case flags
};
// Host names are UTF-8, whatever locale the tests run in.
const std::string kMtoolsUtf8 = "LC_ALL=C.UTF-8 ";
const char kSpanning[] = "a name that spans several entries of the directory.text";

class FatLongNames : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::have_mtools() || !test::have_program("mkfs.fat"))
            GTEST_SKIP() << "mtools or mkfs.fat is not installed";
        install_guard();
        image = dir.path("long.img");
        test::run_command("mkfs.fat -C " + shell_quote(image) + " 360 >/dev/null");
        for (const char* name : kNames) put(name, "");
        put("Sub Folder/inner file.txt", "Sub Folder/");
    }
    void TearDown() override { remove_guard(); }

    void put(const std::string& name, const std::string& folder) {
        std::string leaf = name.substr(name.find_last_of('/') + 1);
        std::string host = dir.path("x");
        test::write_host_file(host, leaf);
        if (!folder.empty() && folder != made)
            run_mtools(kMtoolsUtf8 + "mmd", image,
                       shell_quote("::/" + folder.substr(0, folder.size() - 1)));
        made = folder;
        run_mtools(kMtoolsUtf8 + "mcopy", image,
                   shell_quote(host) + " " + shell_quote("::/" + name));
    }

    // The names a directory lists, each as the medium spells it.
    std::vector<std::string> spelt(const std::string& image_path, const std::string& folder) {
        clear_critical_error();
        auto volume = open_fat_image(image_path);
        std::vector<std::string> names;
        std::vector<FoundEntry> entries;
        if (!volume || !volume->list(folder, entries)) return names;
        for (const FoundEntry& e : entries)
            names.push_back(e.long_name.empty() ? e.name : e.long_name);
        return names;
    }

    test::FatScratchDir dir;
    std::string image, made;
};

TEST_F(FatLongNames, NamesAsMdirShowsThem) {
    std::vector<std::string> ours = spelt(image, "");
    test::MdirListing theirs =
        test::parse_mdir(run_mtools(kMtoolsUtf8 + "mdir", image, "-a -/ ::"));
    ASSERT_EQ(ours.size(), theirs.dirs[""].size());
    for (size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(ours[i], theirs.dirs[""][i].display);
    for (const char* name : kNames)
        EXPECT_EQ(std::count(ours.begin(), ours.end(), name), 1) << name;
    EXPECT_EQ(spelt(image, "SUBFOL~1"), (std::vector<std::string>{"inner file.txt"}));
}

// Finds the long-name slot that holds the UTF-16 characters of piece.
size_t slot_holding(const std::string& bytes, const std::string& piece) {
    std::string wide;
    for (char c : piece) wide += std::string{c, '\0'};
    size_t at = bytes.find(wide);
    EXPECT_NE(at, std::string::npos) << piece;
    return at - 1;  // the first character follows the sequence byte
}

TEST_F(FatLongNames, BrokenRunsAreIgnored) {
    const std::string bytes = test::read_host_file(image);
    struct Case {
        const char* what;
        std::string piece;  // the first characters of the slot changed
        size_t offset;      // the byte changed in it
        const char* lost;   // the long name no longer read
        const char* left;   // the DOS name shown instead
    } cases[] = {
        {"checksum of a name's only slot", "Makef", 0x0D, "Makefile", "MAKEFILE"},
        {"checksum of one of five slots", "a nam", 0x0D, kSpanning, "ANAMET~1.TEX"},
        {"sequence number of the second of five", std::string(kSpanning).substr(13, 5), 0x00,
         kSpanning, "ANAMET~1.TEX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = bytes;
        damaged[slot_holding(bytes, c.piece) + c.offset] ^= 0x07;
        std::string path = dir.path("damaged.img");
        test::write_host_file(path, damaged);
        std::vector<std::string> names = spelt(path, "");
        EXPECT_EQ(std::count(names.begin(), names.end(), c.lost), 0);
        EXPECT_EQ(std::count(names.begin(), names.end(), c.left), 1);
        // Every other name is still read.
        EXPECT_EQ(std::count(names.begin(), names.end(), "Long File Name.txt"), 1);
    }
}

// mtools writes no character outside the BMP: a name with one, in slots made here.
TEST(LongNameRun, SlotsMadeByHand) {
    const std::u16string name = u"\U0001F600 smile and more.txt";  // 21 units: two slots
    uint8_t entry[32] = {};
    std::memcpy(entry, "_SMILE~1TXT", 11);
    entry[11] = 0x20;
    auto slot = [&](uint8_t sequence, size_t first) {
        static const size_t offsets[] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
        std::vector<uint8_t> raw(32, 0);
        raw[0] = sequence;
        raw[11] = 0x0F;
        raw[13] = short_name_checksum(entry);
        for (size_t k = 0; k < 13; ++k) {
            size_t i = first + k;
            char16_t c = i < name.size() ? name[i] : i == name.size() ? u'\0' : u'\xFFFF';
            raw[offsets[k]] = static_cast<uint8_t>(c);
            raw[offsets[k] + 1] = static_cast<uint8_t>(c >> 8);
        }
        return raw;
    };
    std::vector<uint8_t> second = slot(0x42, 13), first = slot(0x01, 0);
    LongNameRun run;
    run.add(second.data());
    run.add(first.data());
    EXPECT_EQ(run.take(entry), "\xf0\x9f\x98\x80 smile and more.txt");
    // Out of order, or without the piece that starts the name: nothing.
    run.add(first.data());
    run.add(second.data());
    EXPECT_EQ(run.take(entry), "");
    run.add(second.data());
    EXPECT_EQ(run.take(entry), "");
    // Slots whose checksum is not that of the entry they come before.
    uint8_t other[32];
    std::memcpy(other, entry, sizeof other);
    other[6] = '2';  // _SMILE~2
    run.add(second.data());
    run.add(first.data());
    EXPECT_EQ(run.take(other), "");
    // The run is used once: the next entry does not get it.
    run.add(second.data());
    run.add(first.data());
    EXPECT_NE(run.take(entry), "");
    EXPECT_EQ(run.take(entry), "");
}

TEST(Utf16ToUtf8, SurrogatePairsAndStrays) {
    struct Case {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"plain", "plain"},
        {u"caf\u00e9", "caf\xc3\xa9"},
        {u"\u20ac", "\xe2\x82\xac"},
        {std::u16string{0xD83D, 0xDE00}, "\xf0\x9f\x98\x80"},
        {std::u16string{0xD83D, u'x'}, "\xef\xbf\xbdx"},
        {std::u16string{0xDE00}, "\xef\xbf\xbd"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf16_to_utf8(c.in), c.out);
}

}  // namespace
}  // namespace tv::platform
