#include <cstdint>

#include "catalog/volume_order.h"
#include "output/selection/selection.h"

namespace tv {

int32_t disk_name_number(const char* name) {
    // The number in a volume label, as the volume listing orders by it.
    long n = label_number(name);
    return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

}  // namespace tv
