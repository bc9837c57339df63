// The picture worker and the hand-over of its results.
#include "platform/image/RenderImageLoader.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/image/RenderImageFile.h"

namespace hl {

RenderImageLoader& RenderImageLoader::Of(World& world) {
  if (auto* s = world.GetSystem<RenderImageLoader>()) return *s;
  return *world.AddSystem(std::make_unique<RenderImageLoader>(world));
}

RenderImageLoader::RenderImageLoader(World& world) : world_(world) {}

RenderImageLoader::~RenderImageLoader() {
  {
    std::lock_guard lock(mutex_);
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

bool RenderImageLoader::Failed(const std::string& path) const {
  auto it = failed_.find(path);
  return it != failed_.end() && it->second == StampOf(path);
}

std::size_t RenderImageLoader::pending() const { return requested_ - handedBack_; }

RenderTexturePtr RenderImageLoader::Load(const std::string& path, Done done) {
  std::string stamp = StampOf(path);
  if (stamp.empty()) return nullptr;
  if (auto it = failed_.find(path); it != failed_.end() && it->second == stamp) return nullptr;
  auto texture = std::make_shared<RenderTexture>();
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({path, stamp, texture, std::move(done)});
    ++busy_;
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  }
  ++requested_;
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
    // Nobody holds the texture any more: nothing to decode it for.
    std::optional<RenderBitmap> bitmap;
    std::string error;
    if (!job.texture.expired()) {
      std::ifstream in(job.path, std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      if (!in) error = "cannot read the file";
      else bitmap = RenderImageFile::DecodeQuiet(bytes.str(), &error);
    } else {
      error = "";
    }
    auto shared = std::make_shared<std::optional<RenderBitmap>>(std::move(bitmap));
    world_.PostToMainThread([this, job = std::move(job), shared, error] {
      ++handedBack_;
      bool ok = shared->has_value();
      if (ok) {
        ++decoded_;
        if (auto t = job.texture.lock()) t->Set(std::move(**shared));
      } else if (!job.texture.expired()) {
        Log::Error("RenderImageFile: cannot decode " + job.path + ": " + error);
        failed_[job.path] = job.stamp;
      }
      if (job.done) job.done(ok);
    });
    {
      std::lock_guard lock(mutex_);
      --busy_;
    }
    idle_.notify_all();
  }
}

void RenderImageLoader::OnFrame(World& world) {
  if (!world.options().headless) return;
  // A headless run takes every picture asked for so far in the next frame.
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return busy_ == 0 || stop_; });
}

}  // namespace hl
