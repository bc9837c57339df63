// Workers for downloads, and the deterministic hand-over of their results.
#include "platform/net/HttpDownloadService.h"

#include "platform/core/WorkerThreads.h"
#include "platform/core/World.h"
#include "platform/net/HttpDownload.h"
#include "platform/net/HttpTransfer.h"

namespace hl {

HttpDownloadService& HttpDownloadService::Of(World& world) {
  if (auto* s = world.GetSystem<HttpDownloadService>()) return *s;
  return *world.AddSystem(std::make_unique<HttpDownloadService>(world));
}

HttpDownloadService::~HttpDownloadService() {
  for (auto& f : flights_) f.job->cancel = true;
  for (auto& f : flights_)
    if (f.worker.joinable()) f.worker.join();
}

void HttpDownloadService::Begin(const std::shared_ptr<HttpDownload>& download, std::shared_ptr<HttpTransferJob> job) {
  Flight f{download, job, {}, world_.time().frameCount()};
  auto transfer = [job] {
    RunHttpTransfer(*job);
    if (job->ok && job->options.check) {
      // The body is checked here, off the main thread.
      std::string why;
      try {
        why = job->options.check(job->body);
      } catch (const std::exception& e) {
        why = e.what();
      }
      if (!why.empty()) {
        job->ok = false;
        job->error = "unusable download: " + why;
        job->body.clear();
      }
    }
    job->done = true;
  };
  // Without threads the transfer ends here; its result is still handed
  // over in a later frame, as a worker's would be.
  if (WorkerThreadsAvailable())
    f.worker = std::thread(std::move(transfer));
  else
    transfer();
  requested_.push_back(job->url);
  flights_.push_back(std::move(f));
  ++started_;
}

void HttpDownloadService::OnFrame(World& world) {
  const bool headless = world.options().headless;
  const uint64_t frame = world.time().frameCount();
  // Take the finished ones out first: a completion handler may start a new
  // download, which must wait for a later frame.
  std::vector<Flight> ended;
  for (auto it = flights_.begin(); it != flights_.end();) {
    bool take = it->job->done.load() || (headless && frame > it->startFrame) || it->download->IsDone();
    if (!take) {
      it->download->received_ = it->job->received;
      ++it;
      continue;
    }
    ended.push_back(std::move(*it));
    it = flights_.erase(it);
  }
  for (auto& f : ended) {
    if (f.download->IsDone()) f.job->cancel = true;  // aborted: stop the worker soon
    if (f.worker.joinable()) f.worker.join();
    f.download->Complete(*f.job);
    ++finished_;
  }
}

}  // namespace hl
