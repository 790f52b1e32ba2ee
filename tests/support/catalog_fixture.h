// Building small catalogues for tests (and, through temp_files.h, temporary
// folders for their files).
#pragma once

#include <cstdint>
#include <string>

#include "catalog/catalog.h"
#include "temp_files.h"

namespace tv::test {

// Allocates empty catalogue tables of the given sizes (with the Root entry).
void make_tables(uint16_t files, uint16_t subdirs, uint16_t disks);
// The same for tables of any size, allocated directly (the size limits of the
// settings are left alone).
void make_wide_tables(uint32_t files, uint32_t subdirs, uint32_t disks);

// Appends a disk (the name is padded to 11 characters); returns its index.
int add_test_disk(const char* name, uint16_t date_indexed = dos_date(1993, 3, 1),
                  uint32_t total = 1457664, uint32_t free_bytes = 1000, char bootable = 'N');
// Appends a subdirectory entry of a disk; returns its index.
int add_test_subdir(int disk, const char* path);
// Appends a file record; returns its index.  For a member, parent is the archive's index.
int add_test_file(int disk, int parent, const char* name, const char* ext, uint32_t size = 0,
                  uint16_t date = dos_date(1993, 3, 3), uint16_t time = dos_time(14, 5, 30),
                  const char* comment = nullptr, const char* category = nullptr,
                  bool member = false);

}  // namespace tv::test
