// Every archive fixture read through the reader table, as the directory walk
// dispatches it, against what the real tools list of it: lsar (unar) for all
// formats it reads, unzip -Z for ZIP and arj l for ARJ.  Skipped where a tool is
// missing.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "archive_catalog.h"
#include "archive_listing.h"
#include "core/names.h"
#include "core/records.h"

namespace tv {
namespace {

using test::ArchiveTest;
using test::Listing;
using test::MemberInfo;

enum Tool { Lsar, Zipinfo, ArjList };

struct Case {
    const char* file;
    bool upper_case;  // the reader upper-cases names (ARC and LBR keep them as stored)
    bool lsar_dates;  // lsar counts LBR's CP/M days from 1979: its dates are a year late
    std::vector<Tool> tools;
    // LEVEL3.LZH: the reader stops at the level-3 header with its message; the
    // members before it are compared.
    size_t members_before = SIZE_MAX;
    const char* message = nullptr;
};

const Case kCases[] = {
    {"MEMBERS.ZIP", true, true, {Lsar, Zipinfo}},
    {"LONGCMT.ZIP", true, true, {Lsar, Zipinfo}},
    {"TINYCMT.ZIP", true, true, {Lsar, Zipinfo}},
    {"EDGECMT.ZIP", true, true, {Lsar, Zipinfo}},
    {"BLANKCMT.ZIP", true, true, {Lsar, Zipinfo}},
    {"SFX.ZIP", true, true, {Lsar, Zipinfo}},
    {"DOCS.ARJ", true, true, {Lsar, ArjList}},
    {"VOL.ARJ", true, true, {Lsar, ArjList}},
    {"VOL.A01", true, true, {Lsar, ArjList}},
    {"STORE.ARC", false, true, {Lsar}},
    {"STORE.ARK", false, true, {Lsar}},
    {"STORE.PAK", false, true, {Lsar}},
    {"STORE.PKA", false, true, {Lsar}},
    {"STORE.SDN", false, true, {Lsar}},
    {"EXTCMT.PAK", false, true, {Lsar}},
    {"AREACMT.ARC", false, true, {Lsar}},
    {"LEVEL0.LZH", true, true, {Lsar}},
    {"LEVEL1.LZH", true, true, {Lsar}},
    {"LEVEL2.LZH", true, true, {Lsar}},
    {"LONGDIR.LZH", true, true, {Lsar}},
    {"LEVEL3.LZH", true, true, {Lsar}, 1, " header format not recognized or not an LZH archive\n"},
    {"DELCMT.ZOO", true, true, {Lsar}},
    {"SECTORS.LBR", false, false, {Lsar}},
    // PLAIN.HYP: lsar does not read HYPER archives; its own tests hold its members.
};

// The records the reader should make of a tool's entries.
std::vector<MemberInfo> expected_members(const Listing& listing, const Case& c, bool dates) {
    std::vector<MemberInfo> out;
    for (const test::ListedMember& m : listing.members) {
        if (m.deleted || m.continued) continue;
        std::string base = m.directory ? "" : m.path.substr(m.path.rfind('/') + 1);
        if (c.upper_case)
            for (char& ch : base)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        char name[9], ext[4];
        split_name_ext(base.c_str(), name, ext);
        MemberInfo e{name, ext, 0, 0, m.size, ""};
        if (dates && m.year < 1980) {
            e.date = dos_date(1980, 1, 1);  // DOS dates start there
        } else if (dates) {
            e.date = dos_date(m.year, m.month, m.day);
            e.time = dos_time(m.hour, m.minute, m.second);
        }
        out.push_back(e);
    }
    return out;
}

const ReaderRow* row_for(const char* file) {
    char name[9], ext[4];
    split_name_ext(file, name, ext);
    for (const ReaderRow& row : reader_table)
        if (match_name(row.pattern, ext)) return &row;
    return nullptr;
}

TEST_F(ArchiveTest, MembersMatchWhatTheArchiversList) {
    int compared = 0;
    for (const Case& c : kCases) {
        const ReaderRow* row = row_for(c.file);
        ASSERT_NE(row, nullptr) << c.file;
        run_entry(row->reader, c.file);
        EXPECT_EQ(output(), c.message ? message(c.file, c.message) : "") << c.file;
        std::vector<MemberInfo> ours = test::archive_members();
        for (Tool tool : c.tools) {
            const std::string path = test::archive_fixture_dir() + "/" + c.file;
            std::optional<Listing> listing = tool == Lsar      ? test::lsar_listing(path)
                                             : tool == Zipinfo ? test::zipinfo_listing(path)
                                                               : test::arj_listing(path);
            if (!listing) continue;
            const bool two_digit = tool == ArjList;
            const bool dates = (c.lsar_dates || tool != Lsar) && !two_digit;
            std::vector<MemberInfo> want = expected_members(*listing, c, dates);
            if (want.size() > c.members_before) want.resize(c.members_before);
            std::vector<MemberInfo> got = ours;
            for (MemberInfo& m : got) {
                if (!dates) m.date = m.time = 0;
                m.comment.clear();  // comments have tests of their own
            }
            EXPECT_EQ(got, want) << c.file << " against tool " << tool;
            if (two_digit) {
                // arj l prints the year's last two digits and the time as they are.
                size_t i = 0;
                for (const test::ListedMember& m : listing->members) {
                    if (m.continued) continue;
                    ASSERT_LT(i, ours.size()) << c.file;
                    EXPECT_EQ(date_year(ours[i].date) % 100, m.year) << c.file << " " << m.path;
                    EXPECT_EQ(ours[i].time, dos_time(m.hour, m.minute, m.second)) << c.file;
                    ++i;
                }
            }
            ++compared;
        }
    }
    if (compared == 0) GTEST_SKIP() << "none of lsar, unzip, arj is installed";
}

}  // namespace
}  // namespace tv
