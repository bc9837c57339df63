// The picture worker and the hand-over of its results.
#include "platform/image/RenderImageLoader.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/WorkerThreads.h"
#include "platform/core/World.h"
#include "platform/image/RenderImageFile.h"

namespace hl {

// Loads pictures in the background: Load returns an empty texture at once, the worker reads and
// decodes the file, and a function posted to the main thread fills the texture and calls `done`.
// The mutex covers the queue, the busy count and the stop flag. The in-flight and failed maps and
// the request counters are used without it, so Load belongs on the main thread, where results are
// handed back.
RenderImageLoader& RenderImageLoader::Of(World& world) {
  if (auto* s = world.GetSystem<RenderImageLoader>()) return *s;
  return *world.AddSystem(std::make_unique<RenderImageLoader>(world));
}

RenderImageLoader::RenderImageLoader(World& world) : world_(world) {}

RenderImageLoader::~RenderImageLoader() {
  {
    std::lock_guard lock(mutex_);
    // Jobs still queued are dropped; one being decoded is finished before the join returns.
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::string RenderImageLoader::StampOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
  return std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + "#" + std::to_string(st.st_ino);
}

// A failure counts only while the file is unchanged; a new stamp lets Load try again.
bool RenderImageLoader::Failed(const std::string& path) const {
  auto it = failed_.find(path);
  return it != failed_.end() && it->second == StampOf(path);
}

// Counts decodes, not calls: a request that joins one under way adds nothing.
std::size_t RenderImageLoader::pending() const { return requested_ - handedBack_; }

RenderTexturePtr RenderImageLoader::Load(const std::string& path, Done done) {
  std::string stamp = StampOf(path);
  if (stamp.empty()) return nullptr;
  if (auto it = failed_.find(path); it != failed_.end() && it->second == stamp) return nullptr;
  auto texture = std::make_shared<RenderTexture>();
  if (auto it = inflight_.find(path); it != inflight_.end() && it->second.first == stamp) {
    it->second.second.push_back({texture, std::move(done)});  // the decode under way serves it too
    return texture;
  }
  inflight_[path] = {stamp, {{texture, std::move(done)}}};
  ++requested_;
  if (!WorkerThreadsAvailable()) {
    // No worker in this build: decode here; the pixels still arrive
    // through the dispatcher, in the next frame, as a headless world's do.
    Decode({path, stamp});
    return texture;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({path, stamp});
    // Counts jobs queued or being decoded, and so goes up under the same lock as the push.
    ++busy_;
    // The thread is started by the first job and then serves all later ones.
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
  return texture;
}

void RenderImageLoader::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    Decode(std::move(job));
    {
      std::lock_guard lock(mutex_);
      // Lowered only after Decode has posted its result, so a count of 0 means every result is on
      // its way to the main thread.
      --busy_;
    }
    idle_.notify_all();
  }
}

void RenderImageLoader::Decode(Job job) {
  std::optional<RenderBitmap> bitmap;
  std::string error;
  {
    std::ifstream in(job.path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) error = "cannot read the file";
    else bitmap = RenderImageFile::DecodeQuiet(bytes.str(), &error);
  }
  // A lambda's captures are const, but through the pointer the pixels can still be moved out.
  auto shared = std::make_shared<std::optional<RenderBitmap>>(std::move(bitmap));
  world_.PostToMainThread([this, job = std::move(job), shared, error] {
    ++handedBack_;
    auto it = inflight_.find(job.path);
    std::vector<Waiter> waiters;
    // A result for an older stamp must not take the waiters of a newer request.
    if (it != inflight_.end() && it->second.first == job.stamp) {
      waiters = std::move(it->second.second);
      // The entry is gone before any `done` runs, so a callback may call Load for the same path
      // again.
      inflight_.erase(it);
    }
    bool ok = shared->has_value();
    if (ok) {
      ++decoded_;
      // The first texture still wanted takes the pixels, the others a
      // copy of them.
      RenderTexturePtr first;
      for (auto& w : waiters)
        if (auto t = w.texture.lock()) {
          if (!first) {
            t->Set(std::move(**shared));
            first = t;
          } else {
            t->Set(first->bitmap());
          }
        }
    } else {
      Log::Error("RenderImageFile: cannot decode " + job.path + ": " + error);
      failed_[job.path] = job.stamp;
    }
    // Callbacks run once all textures are filled, and also for a waiter whose texture has been
    // dropped.
    for (auto& w : waiters)
      if (w.done) w.done(ok);
  });
}

void RenderImageLoader::OnFrame(World& world) {
  // With a window the frame goes on without waiting, and pictures appear when they are ready.
  if (!world.options().headless) return;
  // A headless run takes every picture asked for so far in the next frame.
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return busy_ == 0 || stop_; });
}

}  // namespace hl
