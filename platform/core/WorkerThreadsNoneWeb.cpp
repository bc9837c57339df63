// The command-line game under Node, built without threads: worker jobs run
// on the main thread (WorkerThreads.h).
#include <emscripten/threading.h>
#include <pthread.h>
#include <sched.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/core/WorkerThreads.h"

namespace hl {

bool WorkerThreadsAvailable() { return false; }

}  // namespace hl

// The toolchain's library without threads lacks its hand-over to the main
// runtime thread, which the web backends name for calls made on a worker.
// Here every call is made on that thread already, so it runs at once.
extern "C" void emscripten_async_run_in_main_runtime_thread_(EM_FUNC_SIGNATURE sig, void* func_ptr, ...) {
  va_list args;
  va_start(args, func_ptr);
  if (sig == EM_FUNC_SIG_V) {
    reinterpret_cast<void (*)()>(func_ptr)();
  } else if (sig == EM_FUNC_SIG_VI) {
    reinterpret_cast<void (*)(int)>(func_ptr)(va_arg(args, int));
  } else {
    std::fprintf(stderr, "main-thread call of an unknown signature %d\n", static_cast<int>(sig));
    std::abort();
  }
  va_end(args);
}

// SDL's thread code, linked though it starts no thread here, asks for
// scheduling priorities, which only the threaded library answers. There is
// no thread to set them for.
extern "C" int pthread_getschedparam(pthread_t, int*, struct sched_param*) { return ENOTSUP; }
extern "C" int pthread_setschedparam(pthread_t, int, const struct sched_param*) { return ENOTSUP; }
extern "C" int sched_get_priority_max(int) {
  errno = EINVAL;
  return -1;
}
extern "C" int sched_get_priority_min(int) {
  errno = EINVAL;
  return -1;
}
