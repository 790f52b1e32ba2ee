/*
 * Builds a repeatable set of host names and hashes lists of names, so that whole results can be
 * compared as one number. generated_directories makes two patterned directories, then fills the
 * total with random ones drawn from a single Lcg whose state runs on from one directory to the
 * next. The order and number of draws therefore decide the names: an extra draw or a change to the
 * pieces alters what follows, and with it a digest taken from the set.
 */
#include "host_name_sets.h"

#include <algorithm>
#include <cstdio>

namespace tv::test {
namespace {

// A small fixed generator, so the sets are the same on every machine.
struct Lcg {
    uint64_t state;
    uint32_t next() {
        // Relies on unsigned wrap-around at 64 bits. The upper 31 bits are handed out because the
        // low bits of such a generator repeat after short periods.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state >> 33);
    }
    uint32_t below(uint32_t n) { return next() % n; }
};

void finish(std::vector<std::string>& dir) {
    std::sort(dir.begin(), dir.end());
    // unique drops only neighbouring repeats, so the sort has to come first.
    dir.erase(std::unique(dir.begin(), dir.end()), dir.end());
}

std::vector<std::string> numbered(const char* format, int count) {
    std::vector<std::string> dir;
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, format, i);
        dir.emplace_back(name);
    }
    return dir;
}

// Names over a few letters, digits, dots, blanks, tildes, a character DOS does not
// allow and a two-byte UTF-8 letter, in both cases.
std::string random_name(Lcg& rng) {
    static const char* const kPieces[] = {"a", "B",        "c", "1", "2",   ".",    " ", "~",
                                          "+", "\xC3\xA9", "x", "Y", "doc", "FILE", "~1"};
    std::string name;
    uint32_t pieces = 1 + rng.below(9);
    for (uint32_t i = 0; i < pieces; ++i) name += kPieces[rng.below(std::size(kPieces))];
    return name;
}

}  // namespace

std::vector<std::vector<std::string>> generated_directories() {
    std::vector<std::vector<std::string>> dirs;
    // Zero padding makes these names distinct and already in order, so finish is not needed.
    dirs.push_back(numbered("file%05d.txt", 30000));
    // Mixed extensions and case on one basis, and real names in the tails' way.
    std::vector<std::string> mixed = numbered("Document %05d.text", 10000);
    for (int i = 0; i < 5000; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, i % 2 ? "document %05d.TXT" : "DOCUMENT %05d.te", i);
        mixed.emplace_back(name);
    }
    for (int i = 1; i < 5000; i += 7) {
        char name[64];
        // The stem shrinks as the number grows, keeping the base at eight characters up to three
        // digits: docume~1, docum~15, docu~106.
        std::snprintf(name, sizeof name,
                      i < 10    ? "docume~%d.tex"
                      : i < 100 ? "docum~%d.tex"
                                : "docu~%d.tex",
                      i);
        mixed.emplace_back(name);
    }
    finish(mixed);
    dirs.push_back(std::move(mixed));

    size_t total = dirs[0].size() + dirs[1].size();
    Lcg rng{20250101};
    while (total < 100000) {
        std::vector<std::string> dir;
        // The last directory takes only what is left, so the total lands exactly on 100,000.
        size_t size = std::min<size_t>(100000 - total, 200 + rng.below(4800));
        while (dir.size() < size) {
            dir.push_back(random_name(rng));
            // finish may remove repeats and leave fewer than size names; the loop then draws more
            // until that many distinct ones remain, sorted.
            if (dir.size() == size) finish(dir);
        }
        total += dir.size();
        dirs.push_back(std::move(dir));
    }
    return dirs;
}

uint64_t names_digest(const std::vector<std::vector<std::string>>& directories) {
    uint64_t h = 14695981039346656037ULL;
    auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ULL;
    };
    for (const auto& dir : directories) {
        for (const std::string& name : dir) {
            for (unsigned char c : name) mix(c);
            // The separators make boundaries count: "ab", "c" and "a", "bc" hash differently, as
            // does a name moved to the next directory.
            mix('\n');
        }
        mix('\0');
    }
    return h;
}

}  // namespace tv::test
