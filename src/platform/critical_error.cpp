/*
 * Keeps one process-wide failure code that changes only by recording while the guard is installed,
 * or by clearing.
 */
#include "platform/critical_error.h"

namespace tv::platform {
namespace {
bool installed = false;
uint16_t code = 0;
}  // namespace

void install_guard() {
    code = 0;
    installed = true;
}
void remove_guard() {
    installed = false;
}
bool guard_installed() {
    return installed;
}
uint16_t critical_error_code() {
    return code;
}
void clear_critical_error() {
    code = 0;
}
void record_critical_error(int dos_code) {
    // Adding 1 keeps write protect (0x00) apart from "no error".
    if (installed) code = static_cast<uint16_t>((dos_code & 0x7F) + 1);
}

}  // namespace tv::platform
