// The critical-error guard.  On DOS a failing disk operation raised a critical
// error, which the guard turned into a recorded code and a failed call.  Here the
// host layers (files, drives, disk images) report such failures through
// record_critical_error(); callers install the guard around their disk work and
// test critical_error_code() afterwards.
#pragma once

#include <cstdint>

namespace tv::platform {

// DOS critical-error codes (the low 7 bits of the driver's error code).
enum CriticalError : int {
    kWriteProtect = 0x00,
    kUnknownUnit = 0x01,
    kDriveNotReady = 0x02,
    kCrcError = 0x04,
    kSeekError = 0x06,
    kUnknownMedia = 0x07,
    kSectorNotFound = 0x08,
    kWriteFault = 0x0A,
    kReadFault = 0x0B,
    kGeneralFailure = 0x0C,
};

// Clears the recorded code and starts recording.
void install_guard();
// Stops recording; the code stays readable.
void remove_guard();
bool guard_installed();
// 0 when no critical error was recorded since install_guard(), else DOS code + 1.
uint16_t critical_error_code();
void clear_critical_error();
// Called by the host layers when a disk operation fails the way a DOS critical
// error would.  Recorded only while the guard is installed.
void record_critical_error(int dos_code);

}  // namespace tv::platform
