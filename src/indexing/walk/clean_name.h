// Names read from a disk as the catalogue keeps them.
#pragma once

namespace tv {

// Cuts the text at its first line feed or carriage return and turns every byte
// FFh into a blank, in place.
void clean_name(char* text);

}  // namespace tv
