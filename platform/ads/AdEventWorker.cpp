// The delivery thread: a queue ordered by due time and arrival, drained up
// to the clock it was last given.
#include "platform/ads/AdEventWorker.h"

#include <vector>

#include "platform/core/WorkerThreads.h"
#include "platform/core/World.h"

namespace hl {
namespace {

// Due times are sums of frame times; allow for their rounding.
constexpr double kDueSlack = 1e-9;

}  // namespace

AdEventWorker::AdEventWorker(World& world) : world_(world) {
  if (WorkerThreadsAvailable()) thread_ = std::thread([this] { Run(); });
}

AdEventWorker::~AdEventWorker() { Stop(); }

void AdEventWorker::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (stop_ && !thread_.joinable()) return;
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  queue_.clear();
  served_ = requested_;
  idle_.notify_all();
}

void AdEventWorker::Post(double due, std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (stop_) return;
  queue_.emplace(std::make_pair(due, nextSeq_++), std::move(work));
}

void AdEventWorker::AdvanceTo(double now, bool wait) {
  std::unique_lock lock(mutex_);
  if (stop_) return;
  now_ = now;
  // Nothing due: the worker has nothing to hand over, and the frame does
  // not pay for waking it.
  if (queue_.empty() || queue_.begin()->first.first > now_ + kDueSlack) return;
  uint64_t ticket = ++requested_;
  if (!thread_.joinable()) {
    // No delivery thread in this build: hand the events over from here,
    // as the worker would before a headless frame goes on.
    std::vector<std::function<void()>> due = TakeDue();
    lock.unlock();
    for (auto& work : due) world_.PostToMainThread(std::move(work));
    lock.lock();
    served_ = ticket;
    return;
  }
  wake_.notify_all();
  if (wait) idle_.wait(lock, [&] { return served_ >= ticket || stop_; });
}

std::vector<std::function<void()>> AdEventWorker::TakeDue() {
  std::vector<std::function<void()>> due;
  while (!queue_.empty() && queue_.begin()->first.first <= now_ + kDueSlack) {
    due.push_back(std::move(queue_.begin()->second));
    queue_.erase(queue_.begin());
  }
  return due;
}

std::size_t AdEventWorker::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void AdEventWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || served_ < requested_; });
    if (stop_) return;
    uint64_t ticket = requested_;
    std::vector<std::function<void()>> due = TakeDue();
    lock.unlock();
    for (auto& work : due) world_.PostToMainThread(std::move(work));
    lock.lock();
    served_ = ticket;
    idle_.notify_all();
  }
}

}  // namespace hl
