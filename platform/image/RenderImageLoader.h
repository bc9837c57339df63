// Pictures decoded off the main thread. Load gives a texture at once, empty,
// and a worker decodes the file into it; the pixels reach the texture on the
// main thread through the world's dispatcher (World::PostToMainThread), at
// the start of a later frame. A headless world waits for the worker in the
// frame of the request, so the picture appears in the next frame on every
// machine. One worker decodes one picture at a time, so memory stays bounded
// by the largest picture allowed (RenderImageHeader::kMaxSide).
//
// Requests of a file that is being decoded share that one decode. A file
// that fails (missing, not a picture, too large, cut short) says so in one
// error line and is remembered for the run: asking for the same file
// again (same length and time) gives none at once, without a new line.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/WorldSystem.h"
#include "platform/image/RenderTexture.h"

namespace hl {

class RenderImageLoader : public WorldSystem {
 public:
  // Told on the main thread whether the picture decoded.
  using Done = std::function<void(bool ok)>;

  static RenderImageLoader& Of(World& world);
  explicit RenderImageLoader(World& world);
  ~RenderImageLoader() override;
  RenderImageLoader(const RenderImageLoader&) = delete;
  RenderImageLoader& operator=(const RenderImageLoader&) = delete;

  // The texture the picture of `path` will fill; none when the file is
  // missing or failed before in this run.
  RenderTexturePtr Load(const std::string& path, Done done = nullptr);
  // Whether the file (as it is now) failed to decode in this run.
  bool Failed(const std::string& path) const;
  // Requests not yet handed back.
  std::size_t pending() const;
  // Pictures decoded in all (benches and tests).
  uint64_t decoded() const { return decoded_; }

  void OnFrame(World& world) override;

 private:
  struct Waiter {
    std::weak_ptr<RenderTexture> texture;
    Done done;
  };
  struct Job {
    std::string path;
    std::string stamp;
  };
  void Run();
  // Reads and decodes one file and posts the result to the main thread.
  void Decode(Job job);
  static std::string StampOf(const std::string& path);

  World& world_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  std::size_t busy_ = 0;  // queued or decoding, not yet posted
  std::size_t handedBack_ = 0, requested_ = 0;  // main thread only
  bool stop_ = false;
  std::map<std::string, std::string> failed_;  // path -> stamp; main thread only
  // Requests of a file being decoded: one decode serves them all. Main
  // thread only.
  std::map<std::string, std::pair<std::string, std::vector<Waiter>>> inflight_;
  uint64_t decoded_ = 0;
  std::thread worker_;
};

}  // namespace hl
