// DOS names given to a directory's host names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "host_name_sets.h"
#include "platform/short_names.h"

namespace tv::platform {
namespace {

using Names = std::vector<std::pair<std::string, std::string>>;  // host name, DOS name

// One directory and the DOS names expected for it. Tails depend on the other names in the
// directory, so adding a pair to a case can change what its neighbours should get. The pairs may
// stand in any order, as the test sorts the host names itself.
struct DirectoryCase {
    const char* what;
    Names names;
};

class ShortNames : public ::testing::TestWithParam<DirectoryCase> {};

// Hands the whole directory over in one call, because a name's tail can only be judged beside its
// neighbours, then checks each pair on its own.
TEST_P(ShortNames, EachEntryGetsItsDosName) {
    std::vector<std::string> host;
    for (const auto& [h, d] : GetParam().names) host.push_back(h);
    // Bytewise order decides who gets the lower number or the plain name: 'N' (0x4E) sorts before
    // 'n' (0x6E), so "Notes.txt" gets NOTES.TXT and "notes.txt" gets NOTES~1.TXT.
    std::sort(host.begin(), host.end());
    std::vector<std::string> dos = assign_short_names(host);
    for (const auto& [h, d] : GetParam().names) {
        // The result runs parallel to the sorted input, so the place of h in host is the place of
        // its DOS name. The search can't fail, as every h was put into host above.
        size_t i = std::find(host.begin(), host.end(), h) - host.begin();
        EXPECT_EQ(dos[i], d) << "for " << h;
    }
}

// Basis and tail share eight characters: DOCUME~9 fills them, so ~10 leaves room for only DOCUM.
// The two bytes of the UTF-8 é give a single underscore.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortNames,
    ::testing::Values(DirectoryCase{"valid 8.3 names, upper-cased",
                                    {{"readme.txt", "README.TXT"},
                                     {"MAKEFILE", "MAKEFILE"},
                                     {"a.b", "A.B"},
                                     {"x~1.c", "X~1.C"}}},
                      DirectoryCase{"a shared basis numbered in name order, per extension",
                                    {{"Long File Name.text", "LONGFI~1.TEX"},
                                     {"Long File Nominal.text", "LONGFI~2.TEX"},
                                     {"longfilename.txt", "LONGFI~1.TXT"}}},
                      DirectoryCase{
                          "a real short name keeps it; generated ones go round it",
                          {{"aaaaaaaaa.txt", "AAAAAA~2.TXT"}, {"aaaaaa~1.txt", "AAAAAA~1.TXT"}}},
                      DirectoryCase{"names equal but for case: the first in bytewise order wins",
                                    {{"Notes.txt", "NOTES.TXT"}, {"notes.txt", "NOTES~1.TXT"}}},
                      DirectoryCase{"dots, blanks and characters DOS does not allow",
                                    {{".bashrc", "BASHRC~1"},
                                     {"archive.tar.gz", "ARCHIV~1.GZ"},
                                     {"my file.c++", "MYFILE~1.C__"},
                                     {"a+b.txt", "A_B~1.TXT"},
                                     {"caf\xC3\xA9.txt", "CAF_~1.TXT"},
                                     {"noext.", "NOEXT~1"},
                                     {"...", "_~1"}}},
                      DirectoryCase{"past nine the basis gives up letters",
                                    {{"document 01.txt", "DOCUME~1.TXT"},
                                     {"document 02.txt", "DOCUME~2.TXT"},
                                     {"document 03.txt", "DOCUME~3.TXT"},
                                     {"document 04.txt", "DOCUME~4.TXT"},
                                     {"document 05.txt", "DOCUME~5.TXT"},
                                     {"document 06.txt", "DOCUME~6.TXT"},
                                     {"document 07.txt", "DOCUME~7.TXT"},
                                     {"document 08.txt", "DOCUME~8.TXT"},
                                     {"document 09.txt", "DOCUME~9.TXT"},
                                     {"document 10.txt", "DOCUM~10.TXT"},
                                     {"document 11.txt", "DOCUM~11.TXT"}}}),
    [](const auto& info) {
        std::string name = info.param.what;
        // GoogleTest takes only letters, digits and underscores here, and the names must differ:
        // "valid 8.3 names, upper-cased" becomes valid_8_3_names__upper_cased. Descriptions that
        // differ only in punctuation would collide.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(ShortNames, ValidShortNameRules) {
    struct Row {
        const char* name;
        bool valid;
    };
    // The name is judged as it stands, with no upper-casing first, so "a.txt" is refused here
    // although the assignment turns such names into valid ones.
    for (Row r :
         {Row{"A", true}, Row{"ABCDEFGH.XYZ", true}, Row{"A~1.$$$", true}, Row{"ABCDEFGHI", false},
          Row{"A.XYZW", false}, Row{"A.", false}, Row{".A", false}, Row{"A.B.C", false},
          Row{"a.txt", false}, Row{"A B", false}, Row{"A+B", false}, Row{"", false}})
        EXPECT_EQ(is_short_name(r.name), r.valid) << r.name;
}

// The DOS names of 100,000 generated host names, digested when the names were made
// by probing every tail from ~1 upwards: a faster assignment must give the same.
TEST(ShortNames, LargeDirectoriesKeepTheirNames) {
    std::vector<std::vector<std::string>> dos;
    for (const auto& dir : test::generated_directories()) {
        dos.push_back(assign_short_names(dir));
        EXPECT_EQ(std::count(dos.back().begin(), dos.back().end(), ""), 0);
    }
    // One digest covers all the directories, so a mismatch shows that some name changed but not
    // which. Replacing the constant with the new result would give up the comparison with the
    // probing method.
    EXPECT_EQ(test::names_digest(dos), 0x36da09856297473dULL);
}

}  // namespace
}  // namespace tv::platform
