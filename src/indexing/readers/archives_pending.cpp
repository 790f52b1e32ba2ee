// The archive readers land with their own change; until then every archive is
// recorded as a plain file.
#include "indexing/archive_frame.h"

namespace tv {
void zipadd(const char*, const char*, int) {}
void arcadd(const char*, const char*, int) {}
void arjadd(const char*, const char*, int) {}
void lzhadd(const char*, const char*, int) {}
void zooadd(const char*, const char*, int) {}
void lbradd(const char*, const char*, int) {}
void hypadd(const char*, const char*, int) {}
}  // namespace tv
