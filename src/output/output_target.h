// Where the output of one command goes: the printer, the screen, a disk file or
// an export file, with the page geometry the layouts use.  One OutputTarget for
// the whole run, reached through output_target(); between commands it stands for
// the console.
//
// Printer and file output is DOS text mode: every line feed reaches the stream as
// carriage return and line feed.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/file.h"

namespace tv {

struct OutputTarget {
    char destination = 'S';                  // 'P' printer, 'S' screen, 'D' disk file, 'E' export
    std::unique_ptr<platform::File> stream;  // null: the console
    bool postscript = false;
    bool export_records = false;  // export records instead of a laid-out listing
    char separator = ',';
    bool quote_all = false;
    const char* quote = "";  // "\"" with quote_all
    bool headers = true;
    uint16_t left_margin = 0;
    uint16_t page_length = 66;
    uint16_t line_width = 80;
};

OutputTarget& output_target();
// Closes any stream and puts the console back.  For tests, and after an abort.
void reset_output_target();

// The write-routine destination of the layouts: the screen, or the stream.
int output_dest();
bool to_screen();

// Installs the stream as destination 0 of the write routines (the output sink of
// the screen writer): characters go through the PostScript writer when that is
// on, and the wrapped-line marker becomes a new line and the indentation.
void attach_stream(std::unique_ptr<platform::File> stream);
// Flushes and closes the stream, puts the console back; false when closing failed.
bool detach_stream();
// Whether the stream has failed a write.
bool stream_error();

// Bytes to the stream in text mode (a line feed becomes CR LF), bypassing the
// PostScript writer: the prolog, the trailer, printer control bytes.
void stream_raw(char c);
void stream_raw(std::string_view text);

// The indentation of a continuation line: "Indentation for Wrapped lines", never
// more than the line is wide.
int wrap_indentation();

}  // namespace tv
