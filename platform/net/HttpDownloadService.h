// The world's downloads in flight: starts their workers and, in the world's
// frame step, hands each finished transfer to its HttpDownload on the main
// thread (see HttpDownload.h for when). When the world goes away every
// transfer is cancelled and its worker joined.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/WorldSystem.h"

namespace hl {

class HttpDownload;
struct HttpTransferJob;

class HttpDownloadService : public WorldSystem {
 public:
  static HttpDownloadService& Of(World& world);
  explicit HttpDownloadService(World& world) : world_(world) {}
  ~HttpDownloadService() override;

  void Begin(const std::shared_ptr<HttpDownload>& download, std::shared_ptr<HttpTransferJob> job);
  void OnFrame(World& world) override;

  std::size_t inFlight() const { return flights_.size(); }
  // Downloads started and ended in this world (the runner's readouts).
  uint64_t started() const { return started_; }
  uint64_t finished() const { return finished_; }
  // Every address asked for in this world, in order (the runner's
  // `get net.requests`; tests check that nothing was asked).
  const std::vector<std::string>& requested() const { return requested_; }

 private:
  struct Flight {
    std::shared_ptr<HttpDownload> download;
    std::shared_ptr<HttpTransferJob> job;
    std::thread worker;
    uint64_t startFrame;
  };
  World& world_;
  std::vector<Flight> flights_;
  uint64_t started_ = 0, finished_ = 0;
  std::vector<std::string> requested_;
};

}  // namespace hl
