// A directory's records checked before libiso9660 reads them: the library trusts
// each record's lengths, so a hostile image could make it read past the sectors
// it holds.
#pragma once

#include <cdio/iso9660.h>

#include <cstdint>

#include "platform/iso9660_library.h"

namespace tv::platform {

// Whether the directory extent of size bytes at lsn lies inside an image of
// image_sectors sectors and every record in it keeps within its sector: a length
// of at least 33, a name within the record, and, for Rock Ridge, system-use
// entries within the record.
bool directory_records_sound(const Iso9660Library& lib, iso9660_t* iso, uint32_t lsn, uint32_t size,
                             uint32_t image_sectors, bool rock_ridge);

}  // namespace tv::platform
