// Whether this build runs work on threads of its own. The desktop and the
// page run loads, saves, downloads, picture and video decoding and the ad
// networks' delivery on worker threads; the command-line game under Node
// is built without threads (there every file call of a worker would cross
// to the runtime's thread and wait for it), and does the same work on the
// main thread, where a headless world would have waited for the worker.
// Either way results reach game code only through the main-thread
// dispatcher, at the same frames. The answer is fixed per executable: it
// comes from the backend it links (WorkerThreads.cpp or
// WorkerThreadsNoneWeb.cpp).
#pragma once

#include <future>
#include <type_traits>
#include <utility>

namespace hl {

bool WorkerThreadsAvailable();

// Runs `work` on a worker thread where there are threads, else here and
// now; either way its result (or exception) is in the future returned.
template <class Work>
auto StartBackgroundWork(Work&& work) -> std::future<std::invoke_result_t<std::decay_t<Work>>> {
  using Result = std::invoke_result_t<std::decay_t<Work>>;
  if (WorkerThreadsAvailable()) return std::async(std::launch::async, std::forward<Work>(work));
  std::packaged_task<Result()> task(std::forward<Work>(work));
  std::future<Result> result = task.get_future();
  task();
  return result;
}

}  // namespace hl
