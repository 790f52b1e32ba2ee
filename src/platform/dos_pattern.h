// DOS file-name patterns with the wildcards * and ?, matched as DOS matches them:
// the pattern becomes an 8 + 3 template in which '*' fills the rest of its part
// with '?', and '?' matches any character or the blank after a shorter name.
// So "*.*" matches every name, with or without an extension, "*" only names
// without one, and "A?" both "A" and "AB".
#pragma once

#include <string_view>

namespace tv::platform {

class DosPattern {
  public:
    explicit DosPattern(std::string_view pattern);
    // name is a DOS name ("NAME.EXT", "NAME", "." or ".."); letter case is ignored.
    bool matches(std::string_view name) const;

  private:
    char template_[11];
    bool empty_ = true;                         // an empty pattern matches nothing
    bool dot_names_ = false;                    // "." and ".." match: the template takes any name
    bool is_dot_ = false, is_dot_dot_ = false;  // the pattern is "." or ".." itself
};

}  // namespace tv::platform
