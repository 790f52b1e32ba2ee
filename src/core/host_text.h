// Names as the host spells them (bytes, UTF-8 as a rule but not always) in the
// forms the outputs take.  Neither form ever holds a control character: the
// writers take those for mark-up and line ends, and a terminal would obey them.
#pragma once

#include <string>

namespace tv {

// The replacement mark for a character that cannot be shown.
constexpr char kReplacementMark = '?';

// In the program's own character set, code page 437, one byte per character so
// that the listing's widths hold: a UTF-8 character that code page 437 has becomes
// its byte; any other character, a control character and a byte that starts no
// valid UTF-8 sequence become the replacement mark.  Null gives "".
std::string host_text_cp437(const char* bytes);

// As UTF-8, for files other programs read: valid UTF-8 stays as it is; a
// control character (C0, DEL, C1) and each byte that starts no valid sequence
// become the replacement mark.  Null gives "".
std::string host_text_utf8(const char* bytes);

// Text in code page 437 (the 8.3 names and paths) as UTF-8, control bytes as the
// replacement mark.  Null gives "".
std::string cp437_text_utf8(const char* bytes);

}  // namespace tv
