// What the real archivers list of an archive, for checking the readers against
// them: lsar -j (unar), unzip -Z and arj l, run with TZ=UTC.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tv::test {

struct ListedMember {
    std::string path;  // as the tool gives it, '/' between directories
    uint32_t size = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool two_digit_year = false;  // arj l: year is the last two digits only
    bool directory = false;
    bool deleted = false;                // a ZOO entry marked deleted
    bool continued = false;              // an ARJ entry continued on the next volume
    std::optional<std::string> comment;  // ASCII comments only (lsar)
};

struct Listing {
    std::vector<ListedMember> members;
    std::optional<std::string> comment;  // the archive's own comment (lsar, ASCII only)
};

// Null when the tool is missing or does not read the file.
std::optional<Listing> lsar_listing(const std::string& path);
std::optional<Listing> zipinfo_listing(const std::string& path);
std::optional<Listing> arj_listing(const std::string& path);

bool have_tool(const char* name);

}  // namespace tv::test
