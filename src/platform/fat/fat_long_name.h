// VFAT long file names: the slots of attribute 0Fh that precede a short entry,
// and the case flags of a short entry that has none.
#pragma once

#include <cstdint>
#include <string>

namespace tv::platform {

// Gathers the long-name slots of a directory as they are read, and gives the
// long name of the short entry that ends them.  A run whose pieces are out of
// sequence, or whose checksum is not that of the short entry's 11 name bytes, is
// ignored, as is a run that no short entry ends.
class LongNameRun {
  public:
    // A slot of attribute 0Fh.
    void add(const uint8_t* raw);
    // Any other slot that is not a short entry (free, label, dot) breaks the run.
    void reset() { pieces_ = 0, expected_ = 0, name_.clear(); }
    // The long name of the short entry raw in UTF-8, or empty when the slots
    // before it give none; the run starts afresh.
    std::string take(const uint8_t* raw);

  private:
    std::u16string name_;    // the pieces' characters, in slot order (last piece first)
    unsigned pieces_ = 0;    // pieces gathered
    unsigned expected_ = 0;  // the sequence number the next piece must have
    uint8_t checksum_ = 0;
};

// The checksum that long-name slots carry of their short entry's 11 name bytes.
uint8_t short_name_checksum(const uint8_t* name11);

// The name the case flags of the short entry raw give (byte 0Ch: 08h the base
// name, 10h the extension in lower case) to its DOS name, in UTF-8 (the name's
// bytes read as code page 437); empty when neither flag is set.
std::string case_flag_name(const uint8_t* raw, const char* dos_name);

// UTF-16 text as UTF-8 (an unpaired surrogate becomes U+FFFD).
std::string utf16_to_utf8(const std::u16string& text);

}  // namespace tv::platform
