// Disk errors: probing a drive before anything on it is opened, with the retry
// dialogue, and reporting a critical error met while a disk was being read.
#pragma once

#include "core/records.h"

namespace tv {

// Tests the drive of a path, file name or drive root ("B:..." tests B; a host path
// the host's current directory).  0 when ready; 1 when the user cancelled the
// retry or the drive does not exist.
int drive_ready(const char* path);

enum DiskErrorForm { kSickDisk = 0, kReportOnly = 1 };
// Removes the critical-error guard and reports the recorded error; the "Sick
// Disk" form renames the partly read disk "Sick Disk  " (keep_sick_disk of the
// indexing run also counts it into the catalogue).
void report_disk_error(int form, DiskRecord& disk);

// The name of a critical-error code (DOS code + 1; above 16 counts as 15).
const char* critical_error_name(int code);

// Shows "Invalid drive mode letter %c:" (or, with indexing set, "Invalid indexing
// drive mode letter %c:") and a line saying how a letter is mapped, with a key wait.
void report_invalid_drive(char letter, bool indexing);

}  // namespace tv
