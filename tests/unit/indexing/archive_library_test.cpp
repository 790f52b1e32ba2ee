// The archives listed through libarchive: TAR (plain and compressed), 7Z, RAR 4
// and 5, CAB and ISO 9660 files, made by their own tools (RAR: libarchive's
// published test files; see tests/fixtures/archives/make_modern_archives.sh).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "archive_catalog.h"
#include "archive_memory_file.h"
#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "core/names.h"
#include "core/records.h"
#include "core/settings.h"

namespace tv {
namespace {

using readers::LibraryFormat;
using test::ArchiveTest;
using test::MemberInfo;

constexpr const char* kTar = " is corrupted or not a TAR archive\n";
constexpr const char* k7z = " is corrupted or not a 7Z archive\n";
constexpr const char* kRar = " is corrupted or not a RAR archive\n";
constexpr const char* kCab = " is corrupted or not a CAB archive\n";
constexpr const char* kIso = " is corrupted or not an ISO 9660 image\n";

MemberInfo member(const char* name, const char* ext, int y, int mo, int d, int h, int mi, int s,
                  uint32_t size) {
    return {name, ext, dos_date(y, mo, d), dos_time(h, mi, s), size, ""};
}

// The tree every made archive holds (dates as the script set them, in UTC).
const MemberInfo kDocs = member("", "", 2010, 10, 10, 10, 10, 10, 0);  // a directory
const MemberInfo kReadMe = member("READ ME ", "TXT", 2001, 2, 3, 4, 5, 6, 30);
const MemberInfo kLong = member("LONG FIL", "TEX", 1999, 12, 31, 23, 59, 58, 1000);
const MemberInfo kUpper = member("UPPER", "TXT", 2024, 6, 30, 12, 0, 0, 6);

struct Case {
    ArchiveReader reader;
    const char* file;
    std::vector<MemberInfo> members;
};

const std::vector<MemberInfo> kTarTree = {kDocs, kReadMe, kLong, kUpper};

const Case kCases[] = {
    {taradd, "TREE.TAR", kTarTree},
    {taradd, "TREE.TGZ", kTarTree},
    {taradd, "TREE.TBZ", kTarTree},
    {taradd, "TREE.TXZ", kTarTree},
    {compressed_taradd, "TARGZ.GZ", kTarTree},
    {compressed_taradd, "TARBZ2.BZ2", kTarTree},
    {compressed_taradd, "TARXZ.XZ", kTarTree},
    {compressed_taradd, "TARZST.ZST", kTarTree},
    {sevenzipadd, "TREE.7Z", {kDocs, kLong, kUpper, kReadMe}},
    {cabadd, "TREE.CAB", {kReadMe, kLong, kUpper}},
    {isoadd, "TREE.ISO", {kDocs, kReadMe, kLong, kUpper}},
};

TEST_F(ArchiveTest, MembersOfTodaysArchives) {
    for (const Case& c : kCases) {
        run_entry(c.reader, c.file);
        EXPECT_EQ(test::archive_members(), c.members) << c.file;
        EXPECT_EQ(output(), "") << c.file;
    }
}

// The RAR files hold names in Japanese and in mathematical letters: their 8.3
// fields are the upper-cased bytes of the UTF-8 names, cut to 8 + 3.
TEST_F(ArchiveTest, RarFourAndFive) {
    for (const char* file : {"UNICODE4.RAR", "UNICODE5.RAR"}) {
        run_entry(raradd, file);
        std::vector<MemberInfo> members = test::archive_members();
        EXPECT_EQ(output(), "") << file;
        ASSERT_EQ(members.size(), std::string(file) == "UNICODE4.RAR" ? 4u : 5u) << file;
        int directories = 0;
        for (const MemberInfo& m : members) directories += m.name.empty() && m.ext.empty();
        EXPECT_EQ(directories, std::string(file) == "UNICODE4.RAR" ? 2 : 1) << file;
    }
    run_entry(raradd, "UNICODE4.RAR");
    std::vector<MemberInfo> members = test::archive_members();
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[1].ext, "TXT");
    EXPECT_EQ(members[1].size, 5u);
    EXPECT_EQ(members[1].date, dos_date(2011, 3, 20));
}

// The members as lsar (The Unarchiver's lister, its own code for every format)
// lists them with -j: each entry's "XADFileName", "XADFileSize", "XADIsDirectory"
// and "XADLastModificationDate" ("2001-02-03 04:05:06 +0000").  The archive is
// listed alone in a folder, so that lsar takes no neighbour for another volume,
// and under its long name (a .GZ under its DOS name is a plain gzip file to lsar).
std::vector<MemberInfo> lsar_members(const std::string& file, const std::string& long_name) {
    test::TempDir dir;
    test::write_bytes(dir.file(long_name),
                      test::read_bytes(test::archive_fixture_dir() + "/" + file));
    std::string command = "lsar -j '" + dir.file(long_name) + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<MemberInfo> out;
    if (!pipe) return out;
    struct Entry {
        std::string name, date;
        uint32_t size = 0;
        bool directory = false;
    } e;
    auto finish = [&] {
        if (e.name.empty()) return;
        std::string last = e.name.substr(e.name.find_last_of('/') + 1);
        for (char& ch : last) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        char name[9] = {}, ext[4] = {};
        if (!e.directory) split_name_ext(last.c_str(), name, ext);
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
        std::sscanf(e.date.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &sec);
        out.push_back(
            {name, ext, dos_date(y, mo, d), dos_time(h, mi, sec), e.directory ? 0 : e.size, ""});
        e = Entry{};
    };
    auto value = [](const std::string& line) {
        size_t colon = line.find(": ");
        std::string v = line.substr(colon + 2);
        while (!v.empty() && (v.back() == ',' || v.back() == '\n')) v.pop_back();
        if (v.size() >= 2 && v.front() == '"') v = v.substr(1, v.size() - 2);
        return v;
    };
    char buf[2048];
    while (std::fgets(buf, sizeof buf, pipe)) {
        std::string line(buf);
        if (line.rfind("      \"", 0) != 0) {
            // An entry ends with the brace at its own depth (entries hold objects too).
            if (line.rfind("    }", 0) == 0) finish();
            continue;
        }
        if (line.find("\"XADFileName\"") != std::string::npos) e.name = value(line);
        if (line.find("\"XADFileSize\"") != std::string::npos)
            e.size = static_cast<uint32_t>(std::stoul(value(line)));
        if (line.find("\"XADIsDirectory\"") != std::string::npos) e.directory = value(line) == "1";
        if (line.find("\"XADLastModificationDate\"") != std::string::npos) e.date = value(line);
    }
    pclose(pipe);
    return out;
}

bool before(const MemberInfo& a, const MemberInfo& b) {
    return std::tie(a.name, a.ext, a.size, a.date, a.time) <
           std::tie(b.name, b.ext, b.size, b.date, b.time);
}

TEST_F(ArchiveTest, MembersMatchWhatLsarLists) {
    if (access("/usr/bin/lsar", X_OK) != 0) GTEST_SKIP() << "lsar (unar) is not installed";
    std::vector<Case> cases(std::begin(kCases), std::end(kCases));
    cases.push_back({raradd, "UNICODE4.RAR", {}});
    for (const Case& c : cases) {
        std::string long_name = c.file;
        if (c.reader == compressed_taradd) {
            // lsar reads no zstd.
            if (long_name.ends_with(".ZST")) continue;
            long_name.insert(long_name.find('.'), ".tar");
        }
        std::vector<MemberInfo> expected = lsar_members(c.file, long_name);
        ASSERT_FALSE(expected.empty()) << c.file;
        run_entry(c.reader, c.file);
        std::vector<MemberInfo> members = test::archive_members();
        std::sort(expected.begin(), expected.end(), before);
        std::sort(members.begin(), members.end(), before);
        EXPECT_EQ(members, expected) << c.file;
    }
}

TEST_F(ArchiveTest, FilesThatAreNotTheirFormat) {
    struct NotCase {
        ArchiveReader reader;
        const char* file;
        const char* message;  // null: left a plain file without a word
    } cases[] = {
        {compressed_taradd, "PLAIN.GZ", nullptr},  // a compressed text, no archive
        {taradd, "PLAIN.GZ", kTar},                // under .TGZ it must be one
        {sevenzipadd, "ENCRYPT.7Z", k7z},          // encrypted headers
        {sevenzipadd, "TREE.CAB", k7z},
        {raradd, "TREE.7Z", kRar},
        {cabadd, "TREE.TAR", kCab},
        {isoadd, "TREE.CAB", kIso},
        {taradd, "TREE.7Z", kTar},
    };
    for (const NotCase& c : cases) {
        run_entry(c.reader, c.file);
        EXPECT_TRUE(test::archive_members().empty()) << c.file;
        EXPECT_EQ(output(), c.message ? message(c.file, c.message) : "") << c.file;
    }
}

TEST_F(ArchiveTest, ATableLimitStopsTheListing) {
    test::archive_catalog("TREE.TAR", 4);  // one slot for a member, one kept free
    term->clear_stream();
    term->push_key(' ');  // the limit's message waits for a key
    taradd((test::archive_fixture_dir() + "/*.*").c_str(), "TREE.TAR", kSwitchYes);
    EXPECT_EQ(test::archive_members(), std::vector<MemberInfo>{kDocs});
    EXPECT_TRUE(catalog().limit_reached);
    EXPECT_NE(output().find("Reached limit of 4 files"), std::string::npos);
}

// Damage: every truncation and random byte changes.  The reader keeps the
// members before the damage, gives its own message or none, and never reads
// outside its buffers (the sanitizer build checks the last).
struct DamageCase {
    LibraryFormat format;
    const char* file;
    const char* message;
    size_t step;  // truncation every step bytes
};

const DamageCase kDamage[] = {
    {LibraryFormat::Tar, "TREE.TAR", kTar, 7},
    {LibraryFormat::Tar, "TREE.TGZ", kTar, 1},
    {LibraryFormat::CompressedTar, "TARBZ2.BZ2", kTar, 1},
    {LibraryFormat::Tar, "TREE.TXZ", kTar, 1},
    {LibraryFormat::CompressedTar, "TARZST.ZST", kTar, 1},
    {LibraryFormat::SevenZip, "TREE.7Z", k7z, 1},
    {LibraryFormat::Rar, "UNICODE4.RAR", kRar, 1},
    {LibraryFormat::Rar, "UNICODE5.RAR", kRar, 1},
    {LibraryFormat::Cab, "TREE.CAB", kCab, 1},
    {LibraryFormat::Iso, "TREE.ISO", kIso, 509},
};

class LibraryDamageTest : public ArchiveTest {
  protected:
    std::vector<MemberInfo> run_damaged(const DamageCase& c, const std::vector<uint8_t>& bytes) {
        format = c.format;
        run_inner([](platform::File& f,
                     const readers::ArchiveJob& job) { readers::library_members(f, job, format); },
                  c.file, bytes);
        std::string out = output();
        EXPECT_TRUE(out.empty() || out == message(c.file, c.message))
            << c.file << " (" << bytes.size() << " bytes): " << out;
        return test::archive_members();
    }
    static inline LibraryFormat format = LibraryFormat::Tar;
};

TEST_F(LibraryDamageTest, EveryTruncationKeepsTheMembersBeforeTheCut) {
    for (const DamageCase& c : kDamage) {
        const std::vector<uint8_t> whole = test::archive_fixture(c.file);
        const std::vector<MemberInfo> all = run_damaged(c, whole);
        for (size_t length = 0; length < whole.size(); length += c.step) {
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(length));
            std::vector<MemberInfo> members = run_damaged(c, cut);
            ASSERT_LE(members.size(), all.size()) << c.file << " cut at " << length;
            // A member cut in its header may come out with the size its header
            // promised; the names before the cut are always those of the whole.
            for (size_t i = 0; i < members.size(); ++i)
                EXPECT_EQ(members[i].name, all[i].name) << c.file << " cut at " << length;
        }
    }
}

TEST_F(LibraryDamageTest, RandomlyChangedBytes) {
    std::mt19937 random(20261220);
    for (const DamageCase& c : kDamage) {
        const std::vector<uint8_t> whole = test::archive_fixture(c.file);
        int rounds = whole.size() > 100000 ? 100 : 1000;
        for (int round = 0; round < rounds; ++round) {
            std::vector<uint8_t> bytes = whole;
            int changes = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < changes; ++i)
                bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1 + random() % 255);
            run_damaged(c, bytes);
        }
    }
}

}  // namespace
}  // namespace tv
