// The desktop's data folder is on disk: a committed write is kept as it is.
#include "platform/storage/StorageSync.h"

namespace hl {

void StorageCommitted() {}

}  // namespace hl
