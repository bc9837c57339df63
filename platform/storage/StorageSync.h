// Tells the platform that a store committed a write to the data folder. On
// the desktop the file system keeps it already; a page's data folder lives
// in memory over a browser store (IndexedDB), and a commit is copied there
// soon after, so a reload or a killed tab keeps what was saved. Any thread.
#pragma once

namespace hl {

void StorageCommitted();

}  // namespace hl
