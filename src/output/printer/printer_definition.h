// The printer definition file: the printer control strings and the label and
// cover geometry that labels, covers and multi-column listings are laid out by.
// One PrinterDefinition for the whole run, reached through printer_definition();
// it stays loaded until it is read again.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file.h"

namespace tv {

struct PrinterDefinition {
    std::string printer_name;  // shown after loading
    std::string label_id;      // printed at the foot of every label when not empty

    // Byte strings (any bytes, control codes included).
    std::string columns_init;  // "printer 1,2,... init"
    std::string label_init;    // "printer label init"
    std::string cover_init;    // "printer cover init"
    std::string deinit;        // "printer deinit"

    uint8_t label_margin = 0;
    uint8_t label_columns = 1;
    uint8_t label_width = 1;
    uint8_t label_separation = 0;
    uint8_t label_length = 1;
    uint8_t label_printable_length = 1;
    uint8_t cover_margin = 0;
    uint8_t cover_width = 0;
    uint8_t cover_length = 0;

    std::string cover_page_advance;
    std::string box_side, box_top;
    std::string box_upper_left, box_upper_right;
    std::string box_lower_left, box_lower_right;

    bool loaded = false;    // a definition has been read successfully
    std::string file_name;  // offered again at the next reading
};

PrinterDefinition& printer_definition();
// Back to nothing loaded.  For tests.
void reset_printer_definition();

// The fields after the label id, in the file's order.
struct PrinterField {
    const char* label;  // the field's name in messages
    int maximum;        // 1: a one-byte field; otherwise a byte string of at most that many
    std::string PrinterDefinition::*bytes;  // the byte string, or null
    uint8_t PrinterDefinition::*byte;       // the byte, or null
    bool nonzero;                           // 0 is refused (the label geometry divides by it)
};
extern const PrinterField kPrinterFields[];
extern const int kPrinterFieldCount;

// One line of the file without its line end (LF or CR LF), at most 254
// characters; false at the end of the file.  Bit 7 is cleared with "Strip
// High-bit when viewing files".
bool read_definition_line(platform::File& file, std::string& line);
// Reads a field's description line and its value (continued lines included) into
// destination.  0, or 1 after the message of what was wrong.
int read_field(platform::File& file, std::string& destination, int maximum, const char* label);

// Reads the definition (asking for the file name) unless one is loaded and force
// is off.  0 loaded (or already loaded), 1 not loaded.
int load_printer_definition(bool force);

}  // namespace tv
