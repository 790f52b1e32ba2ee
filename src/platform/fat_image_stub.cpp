// Stands in for the disk-image reader until it lands: every image is unreadable.
#include "platform/fat_image.h"

namespace tv::platform {

std::unique_ptr<Volume> open_fat_image(const std::string&) {
    return nullptr;
}

}  // namespace tv::platform
