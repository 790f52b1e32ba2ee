/*
 * Joins disk, layout and volume: the image is opened, its layout read through the open disk, and
 * both handed to a FatVolume, which also answers the directory cluster queries.
 */
#include "platform/fat/fat_image.h"

#include "platform/fat/fat_boot.h"
#include "platform/fat/fat_volume.h"

namespace tv::platform {

std::unique_ptr<Volume> open_fat_image(const std::string& host_path) {
    auto fs = std::make_shared<FatFs>();
    if (!fs->disk.open(host_path) || !read_fat_layout(fs->disk, fs->layout)) return nullptr;
    return std::make_unique<FatVolume>(std::move(fs));
}

bool fat_directory_cluster(Volume& volume, std::string_view dir, uint32_t& cluster) {
    auto* fat = dynamic_cast<FatVolume*>(&volume);
    return fat != nullptr && fat->directory_cluster(dir, cluster);
}

}  // namespace tv::platform
