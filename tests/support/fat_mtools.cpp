/*
 * Checks the program's reading of a disk image against mtools by running both on the same disk.
 * fat_cross_check drives it: mdir and mattrib output is parsed into maps keyed by DOS path,
 * walk_tree gives the program's view, and the two are compared entry by entry in listing order,
 * with file bytes fetched through mcopy. mtools prints UTF-8, so DOS names pass through from_cp850
 * before they are compared. The parsers count on the column layout that mtools prints.
 */
#include "support/fat_mtools.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cctype>
#include <cstring>
#include <map>
#include <sstream>

#include "platform/critical_error.h"
#include "platform/fat/fat_image.h"
#include "support/fat_fixtures.h"

namespace tv::test {

using namespace tv::platform;

namespace {

std::string upper(std::string s) {
    // toupper is defined only for unsigned char values and EOF; without the inner cast a UTF-8
    // byte could arrive as a negative number.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trim_right(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
    return s;
}

// "::/GAMES/DOOM" -> "GAMES\\DOOM".
std::string dos_path(std::string mtools_path) {
    // Drops the "::/" prefix. The min keeps substr from throwing on a shorter string, and "::/"
    // itself becomes "", the key of the root.
    mtools_path = mtools_path.substr(std::min<size_t>(3, mtools_path.size()));
    for (char& c : mtools_path) {
        if (c == '/') c = '\\';
    }
    return mtools_path;
}

// The byte offset of a character column of a UTF-8 line.
size_t column(const std::string& line, size_t col) {
    // Each pass steps over one lead byte and its continuation bytes (10xxxxxx), so a two-byte
    // letter counts as one column. A line that is too short gives line.size(), which substr still
    // accepts.
    size_t at = 0;
    for (size_t chars = 0; at < line.size() && chars < col; ++chars) {
        ++at;
        while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

// Reads `mattrib -/`: lines like "  A  SHR     ::/IO.SYS", path by displayed names.
std::map<std::string, uint8_t> parse_mattrib(const std::string& text) {
    std::map<std::string, uint8_t> attribs;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        size_t path = line.find("::/");
        // The flags are read at fixed positions up to 7, so a path starting before column 8 means
        // this is not a line of that form.
        if (path == std::string::npos || path < 8) continue;
        uint8_t a = 0;
        if (line[2] == 'A') a |= kAttrArchive;
        if (line[5] == 'S') a |= kAttrSystem;
        if (line[6] == 'H') a |= kAttrHidden;
        if (line[7] == 'R') a |= kAttrReadOnly;
        attribs[dos_path(trim_right(line.substr(path)))] = a;
    }
    return attribs;
}

}  // namespace

std::string from_cp850(const std::string& s) {
    iconv_t cd = iconv_open("UTF-8", "CP850");
    // Without a converter the name comes back unchanged, which still compares equal for plain
    // ASCII names.
    if (cd == reinterpret_cast<iconv_t>(-1)) return s;
    // Four bytes for each input byte is ample: a code page 850 character needs at most three in
    // UTF-8.
    std::string in = s, out(s.size() * 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t src_left = in.size(), dst_left = out.size();
    iconv(cd, &src, &src_left, &dst, &dst_left);
    iconv_close(cd);
    // dst_left is the room iconv did not use; cutting it off leaves just the converted text.
    out.resize(out.size() - dst_left);
    return out;
}

// Reads the output of `mdir -a -/`: a volume line, then per directory a
// "Directory for ::/PATH" line, a blank line and lines like
//   "DOOM     EXE     28601 1993-12-10  14:30 "
//   "GAMES        <DIR>     1994-05-06   7:08 "
//   "LONGFI~1 TXT        10 1995-01-02   3:04  Long File Name.txt"
MdirListing parse_mdir(const std::string& text) {
    MdirListing listing;
    std::istringstream lines(text);
    std::string line, dir;
    bool in_dir = false;
    while (std::getline(lines, line)) {
        if (line.rfind(" Volume in drive", 0) == 0) {
            size_t is = line.find(" is ");
            listing.label = is == std::string::npos ? "" : trim_right(line.substr(is + 4));
        } else if (line.rfind("Directory for ", 0) == 0) {
            dir = dos_path(trim_right(line.substr(14)));
            // Creates the key even if no entry follows, so that an empty directory still counts
            // when fat_cross_check compares the number of directories.
            listing.dirs[dir];
            in_dir = true;
        } else if (line.rfind("Total files listed", 0) == 0) {
            in_dir = false;
        } else if (line.find("bytes free") != std::string::npos) {
            std::string digits;
            for (char c : line) {
                if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
            }
            // Joins the digits across any blanks between groups: "1 457 664 bytes free" gives
            // 1457664.
            listing.bytes_free = std::stoull(digits);
        } else if (in_dir && line.size() > 12 && line[0] != ' ') {
            MdirEntry e;
            // The base name fills columns 0 to 7 and the extension 9 to 11. They are counted in
            // characters, because an accented letter takes more than one byte and would shift byte
            // offsets.
            size_t name_end = column(line, 8), ext_start = column(line, 9),
                   ext_end = column(line, 12);
            std::string base = trim_right(line.substr(0, name_end));
            std::string ext = trim_right(line.substr(ext_start, ext_end - ext_start));
            // Dot entries are left out, so they do not enter the entry count that fat_cross_check
            // holds against the volume's listing.
            if (base == "." || base == "..") continue;
            e.name = upper(ext.empty() ? base : base + "." + ext);
            std::istringstream fields(line.substr(ext_end));
            std::string size, date, time;
            fields >> size >> date >> time;
            e.directory = size == "<DIR>";
            e.size = e.directory ? 0 : static_cast<uint32_t>(std::stoul(size));
            e.date = test::dos_date(std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)),
                                    std::stoi(date.substr(8, 2)));
            // The hour may have one digit, as in "7:08", so the time is split at the colon and not
            // at a fixed position.
            e.hour = std::stoi(time.substr(0, time.find(':')));
            e.minute = std::stoi(time.substr(time.find(':') + 1));
            std::string rest;
            std::getline(fields, rest);
            rest = trim_right(rest);
            size_t first = rest.find_first_not_of(' ');
            // With no long name after the time, the display name keeps the case mdir printed while
            // name is upper case: "doom     exe" gives display "doom.exe" and name "DOOM.EXE".
            e.display = first == std::string::npos ? (ext.empty() ? base : base + "." + ext)
                                                   : rest.substr(first);
            listing.dirs[dir].push_back(e);
        }
    }
    return listing;
}

bool have_mtools() {
    return have_program("mdir") && have_program("mattrib") && have_program("mcopy") &&
           have_program("mformat") && have_program("mlabel");
}

std::string run_mtools(const std::string& command, const std::string& image,
                       const std::string& args) {
    int status;
    // MTOOLSRC=/dev/null replaces the user's own mtools settings file. args goes to the shell as
    // it is, so callers quote file names themselves. Error messages join the output and so appear
    // in the failure text.
    std::string out = run_command("MTOOLS_SKIP_CHECK=1 MTOOLSRC=/dev/null " + command + " -i " +
                                      shell_quote(image) + " " + args + " 2>&1",
                                  &status);
    EXPECT_EQ(status, 0) << command << " " << args << ":\n" << out;
    return out;
}

// `image` is what this volume reads; `mtools_image` what mtools reads (the same
// image, an offset into it, or the same disk with a parameter block).
void fat_cross_check(const std::string& image, const std::string& mtools_image) {
    SCOPED_TRACE(image);
    // Clears what earlier work left behind, so the check of the code at the end speaks for this
    // image alone.
    clear_critical_error();
    auto v = open_fat_image(image);
    ASSERT_NE(v, nullptr);
    MdirListing theirs = parse_mdir(run_mtools("mdir", mtools_image, "-a -/ ::"));
    std::map<std::string, uint8_t> attribs =
        parse_mattrib(run_mtools("mattrib", mtools_image, "-/ ::"));
    test::WalkedTree ours = test::walk_tree(*v);
    EXPECT_TRUE(ours.failed.empty());
    // Equal counts, together with finding each mtools directory among ours below, show that both
    // sides have the same set of paths.
    ASSERT_EQ(ours.dirs.size(), theirs.dirs.size());

    for (const auto& [dir, their_entries] : theirs.dirs) {
        SCOPED_TRACE(dir);
        ASSERT_TRUE(ours.dirs.count(dir));
        const std::vector<FoundEntry>& our_entries = ours.dirs[dir];
        // Must stop here on a mismatch, since the loop indexes both lists in step. That also makes
        // the order of entries part of the check.
        ASSERT_EQ(our_entries.size(), their_entries.size());
        for (size_t i = 0; i < our_entries.size(); ++i) {
            const FoundEntry& o = our_entries[i];
            const MdirEntry& t = their_entries[i];
            std::string path = dir.empty() ? o.name : dir + "\\" + o.name;
            SCOPED_TRACE(path);
            EXPECT_EQ(upper(from_cp850(o.name)), t.name);
            // mdir shows the long name, or the name in the case its flags give.
            EXPECT_EQ(o.long_name.empty() ? from_cp850(o.name) : o.long_name, t.display);
            EXPECT_EQ((o.attrib & kAttrDirectory) != 0, t.directory);
            EXPECT_EQ(o.size, t.size);
            EXPECT_EQ(o.date, t.date);
            // Seconds are not compared, because the mdir listing gives hours and minutes only.
            EXPECT_EQ(o.time >> 11, t.hour);
            EXPECT_EQ((o.time >> 5) & 63, t.minute);
            // mtools goes by displayed names, so this path serves for the attributes and mcopy,
            // while ours.files is keyed by the DOS name in path.
            std::string shown = dir.empty() ? t.display : dir + "\\" + t.display;
            ASSERT_TRUE(attribs.count(shown)) << shown;
            // parse_mattrib never sets the directory bit, so it is masked out here; it was
            // compared with mdir above.
            EXPECT_EQ(o.attrib & ~kAttrDirectory, attribs[shown]);
            if (!t.directory) {
                std::string mtools_path = "::/" + shown;
                for (char& c : mtools_path) {
                    if (c == '\\') c = '/';
                }
                std::string bytes =
                    run_mtools("mcopy", mtools_image, shell_quote(mtools_path) + " -");
                // EXPECT_TRUE on the comparison keeps whole file contents out of the failure
                // message.
                EXPECT_TRUE(ours.files[path] == bytes) << "bytes differ";
            }
        }
    }

    VolumeLabel label;
    bool labelled = v->label(label);
    EXPECT_EQ(labelled ? trim_right(label.name) : "", theirs.label);
    DiskSpace space;
    ASSERT_TRUE(v->space(space));
    uint64_t cluster = uint64_t{space.sectors_per_cluster} * space.bytes_per_sector;
    uint64_t free = space.available_clusters * cluster;
    // Exact unless the clusters had to be scaled to fit 16 bits.
    EXPECT_LE(free, theirs.bytes_free);
    // The gap has to be smaller than one cluster: with 4 sectors of 512 bytes, at most 2047 bytes.
    EXPECT_LT(theirs.bytes_free - free, cluster);
    EXPECT_EQ(critical_error_code(), 0);
}

}  // namespace tv::test
