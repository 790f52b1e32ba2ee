// Writing names read from a disk: byte for byte, so that a damaged name's control
// bytes are shown as characters instead of acting as highlight mark-up.
#pragma once

namespace tv {

void write_plain(const char* text);

}  // namespace tv
