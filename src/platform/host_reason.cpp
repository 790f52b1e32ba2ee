/*
 * Holds one reason for the whole process: a new one replaces the old, and taking it leaves none.
 */
#include "platform/host_reason.h"

#include <cstring>

namespace tv::platform {
namespace {
std::string reason;
}  // namespace

void record_host_reason(int err) {
    reason = std::strerror(err);
}

void record_host_reason(const std::string& text) {
    reason = text;
}

std::string take_host_reason() {
    std::string r;
    r.swap(reason);
    return r;
}

}  // namespace tv::platform
