// The export record of the file listing: one line of delimited fields per file,
// each present under its output setting.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

// Writes one quoted text field: the separator, then the text, in double quotes
// (with every double quote doubled) under "quote all" or when it holds the
// separator or a double quote.
void write_export_text(const char* text, int dest);

// Fields 1 to 10 of a file's record (name to archive), trailing blanks removed.
// previous is the file index listed before it, or -1.
std::string export_fields(uint32_t file_index, int previous);
// Writes the whole record of a file and ends its line.
void write_export_record(uint32_t file_index, int previous, int dest);

}  // namespace tv
