// The names as the medium spells them, beside the 8.3 fields: a record's long
// name and a subdirectory's long path are kept only when they differ in any way,
// letter case included, from what the 8.3 fields already say.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/records.h"

namespace tv {

// Gives the record a copy of the first len bytes of name as its long name when
// they differ from its "NAME.EXT" ("NAME" without extension); otherwise leaves it
// without one.  The bytes are kept as they are.  False when memory ran out (the
// record is then left without a long name).
bool set_long_name(FileRecord& record, const char* name, size_t len);

// Gives subdirectory entry index the long path when it differs from its path;
// nothing when the catalogue has no long-path table.  False when memory ran out.
bool set_subdir_long_path(uint32_t index, const char* path);

}  // namespace tv
