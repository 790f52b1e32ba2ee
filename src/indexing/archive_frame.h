// What every archive and image reader shares: the archive-reader table that the
// directory walk dispatches by extension, the question before extracting, opening
// the archive by its directory and name, comment texts and the corruption report.
//
// A reader is called right after the archive's own record was committed (the last
// record, file_count - 1).  It appends one record per member after it (archive
// members: disk = disk_count | ARCHIVE_MEMBER, parent = the archive's index), or,
// for an image, sets that record's category.
#pragma once

#include <cstddef>
#include <memory>

#include "core/records.h"
#include "core/settings.h"
#include "platform/file.h"

namespace tv {

// search_spec: the search specification of the directory being scanned (ends in "*.*");
// name: the archive's file name; switch_value: 1 "YES", 2 "Only comments".
using ArchiveReader = void (*)(const char* search_spec, const char* name, int switch_value);

struct ReaderRow {
    const char* pattern;  // extension pattern, "A??" for ARJ volumes
    ArchiveReader reader;
    int row;  // ArchiveRow: index of the row's switch in the settings
};

// The first sixteen rows, then the rows of today's formats (some formats have two
// extensions, each a row, under one switch).
constexpr int kReaderRows = 31;
extern const ReaderRow reader_table[kReaderRows];

// The switch of a row ("Only comments" is 2).
int reader_switch(const ReaderRow& row);

// True when the user answers No to "Extract file/comment info from NAME? " (asked
// only with "Ask before eXtracting archive info" on).
bool ask_extract(const char* name);

// Opens the file named by search_spec (its last three characters replaced by name) for
// reading; dir_len receives the length of the directory part.  Prints "Unable to
// open " and the path and gives null when the file cannot be opened.
std::unique_ptr<platform::File> open_archive(const char* search_spec, const char* name,
                                             size_t& dir_len);

// Turns runs of control characters, box-drawing characters and blanks into at
// most two blanks (none before the first text character), in place.
void squeeze_text(char* text);

// Makes buf[0..n) (squeezed, cut at "Longest allowed Comment", trailing blanks
// removed) the record's comment; an empty result leaves no comment.  True when
// memory ran out.
bool set_comment_text(char* buf, FileRecord& record, size_t n);

// "\v" (a fresh line), the directory, the file name and the reader's own text
// (" is corrupted or not an ARC archive\n" and the like).
void report_corrupted(const char* search_spec, size_t dir_len, const char* name, const char* text);

// Fewer than 4096 bytes of memory left: shows "Almost out of memory, directory
// partially processed" with a key wait and answers true.
bool memory_almost_out();

// The readers.
void zipadd(const char* search_spec, const char* name, int switch_value);
void arcadd(const char* search_spec, const char* name, int switch_value);
void arjadd(const char* search_spec, const char* name, int switch_value);
void lzhadd(const char* search_spec, const char* name, int switch_value);
void zooadd(const char* search_spec, const char* name, int switch_value);
void lbradd(const char* search_spec, const char* name, int switch_value);
void hypadd(const char* search_spec, const char* name, int switch_value);
void gifadd(const char* search_spec, const char* name, int switch_value);
void bmpadd(const char* search_spec, const char* name, int switch_value);
void pcxadd(const char* search_spec, const char* name, int switch_value);
void tifadd(const char* search_spec, const char* name, int switch_value);
// Listed through libarchive (library_archive_reader.cpp).
void taradd(const char* search_spec, const char* name, int switch_value);
void compressed_taradd(const char* search_spec, const char* name, int switch_value);
void sevenzipadd(const char* search_spec, const char* name, int switch_value);
void raradd(const char* search_spec, const char* name, int switch_value);
void cabadd(const char* search_spec, const char* name, int switch_value);
void isoadd(const char* search_spec, const char* name, int switch_value);
void pngadd(const char* search_spec, const char* name, int switch_value);
void jpgadd(const char* search_spec, const char* name, int switch_value);

}  // namespace tv
