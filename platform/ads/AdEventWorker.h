// The ad networks' delivery thread. Real SDKs call back on threads of their
// own; this worker stands in for them: it holds each event until its due
// time on the world's real clock, then hands it to World::PostToMainThread,
// so the event runs at the start of the next frame on the main thread.
// The clock reaches the worker once per frame (AdvanceTo). A headless world
// waits there until the worker has posted everything due, so every event
// lands in a frame fixed by its due time; the desktop does not wait. A
// build without threads (WorkerThreads.h) hands the due events over right
// there instead.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace hl {

class World;

class AdEventWorker {
 public:
  explicit AdEventWorker(World& world);
  ~AdEventWorker();
  AdEventWorker(const AdEventWorker&) = delete;
  AdEventWorker& operator=(const AdEventWorker&) = delete;

  // Queues `work` for the main thread once the clock reaches `due`. Events
  // with the same due time keep the order in which they were queued.
  void Post(double due, std::function<void()> work);
  // Gives the worker the clock; with `wait`, returns only after every event
  // due by `now` has been handed to the main thread.
  void AdvanceTo(double now, bool wait);
  // Ends the thread; events not yet due are dropped.
  void Stop();

  std::size_t pending() const;

 private:
  void Run();
  // Takes the events due by now_, in order; mutex_ held.
  std::vector<std::function<void()>> TakeDue();

  World& world_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::multimap<std::pair<double, uint64_t>, std::function<void()>> queue_;
  uint64_t nextSeq_ = 0;
  double now_ = -1;
  uint64_t requested_ = 0;  // clock hand-overs asked for
  uint64_t served_ = 0;     // hand-overs the worker has finished
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace hl
