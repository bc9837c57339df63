/* Compiled into the web build's SQLite (SQLITE_EXTRA_INIT). emscripten
 * reports a 64 KiB page, so the unix VFS maps two 32 KiB wal-index regions
 * at once but unmaps them one region at a time; emscripten 3.1.6's munmap
 * refuses a partial unmap and keeps its mapping lock held, and the next
 * mmap or munmap (the next store opened or closed) waits forever. With a
 * 32 KiB page the VFS maps and unmaps each region whole. */
#include "sqlite3.h"

static int WalIndexPageSize(void) { return 32 * 1024; }

int houndline_sqlite_init(const char* unused) {
  (void)unused;
  sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
  if (!vfs || !vfs->xSetSystemCall) return SQLITE_ERROR;
  return vfs->xSetSystemCall(vfs, "getpagesize", (sqlite3_syscall_ptr)WalIndexPageSize);
}
