// One download of an address: http, https or file. The transfer runs on a
// worker thread; its end reaches the main thread in the world's frame step
// (FrameOrder.h phase 6), so a sequence that awaits the download resumes in
// that frame's sequence phase. A headless world finishes every download in
// the frame after the one that started it (waiting for the worker if need
// be), so a run sees its downloads end in the same frames on every machine;
// the front end polls and keeps drawing while a transfer runs.
//
// Outcomes: Succeeded with the received bytes; Failed with an error text (an
// HTTP error status such as 404, whose body is never taken as the file; a
// refused or timed-out connection; a transfer that stalled; a body cut
// short; a body over the size cap, whether or not its length was announced;
// too many redirects; an address that is not http, https or file; the
// overall deadline passed; a body that the options' check refuses); Aborted
// by Abort() or when the world goes away.
//
//   Sequence Fetch() {
//     auto dl = HttpDownload::Start(world(), url);
//     co_await dl;
//     if (dl->outcome() == Outcome::Succeeded) use(dl->data());
//     else Log::Error("download failed: " + dl->error());
//   }
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AsyncOperation.h"

namespace hl {

class World;
struct HttpTransferJob;

struct HttpDownloadOptions {
  double connectTimeout = 10.0;  // seconds to reach the server
  double stallTimeout = 15.0;    // seconds without a received byte, from the request on
  // Seconds for the whole transfer, however the server trickles; 0 or less:
  // the world's setting "net.deadline" (kDefaultDeadline when unset).
  double totalTimeout = 0.0;
  std::size_t maxBytes = 64u << 20;
  int maxRedirects = 5;
  // Run on the worker over the whole body before the download succeeds; a
  // non-empty answer fails it with that reason (a file that is not what it
  // should be). Must be callable from any thread.
  std::function<std::string(std::string_view)> check;
};

class HttpDownload : public AsyncOperation {
 public:
  // The overall deadline of a transfer when nothing else sets one.
  static constexpr double kDefaultDeadline = 60.0;
  static constexpr const char* kDeadlineSetting = "net.deadline";

  // Starts a GET of `url` in `world` (or the current world).
  static std::shared_ptr<HttpDownload> Start(World& world, std::string url, HttpDownloadOptions options = {});
  static std::shared_ptr<HttpDownload> Start(std::string url, HttpDownloadOptions options = {});

  // Whether an address is one this class fetches (http, https, file).
  static bool SupportedAddress(const std::string& url);
  // A file:// address for a local path (made absolute, special characters
  // escaped).
  static std::string FileAddress(const std::string& path);

  const std::string& url() const { return url_; }
  const HttpDownloadOptions& options() const { return options_; }
  // The last HTTP status received (0 for file addresses or when no answer came).
  int status() const { return status_; }
  // The received bytes. Only a succeeded download has data; asking any
  // other is a broken invariant.
  const std::string& data() const;
  // Bytes received so far (updated each frame while running).
  std::size_t bytesReceived() const { return received_; }

  // Ends a running download as Aborted; the worker stops soon after.
  void Abort();
  // Runs `fn` on the main thread when the download ends (at once when it
  // already has). A handler that captures a component must not outlive it:
  // components await the download in a sequence instead, which ends with
  // its object. Nothing runs when the world goes away first.
  void OnDone(std::function<void(const HttpDownload&)> fn);

  HttpDownload(std::string url, HttpDownloadOptions options);

 private:
  friend class HttpDownloadService;
  void Complete(const HttpTransferJob& job);
  void End(Outcome outcome, std::string error);

  std::string url_;
  HttpDownloadOptions options_;
  int status_ = 0;
  std::string data_;
  std::size_t received_ = 0;
  std::shared_ptr<HttpTransferJob> job_;
  std::vector<std::function<void(const HttpDownload&)>> onDone_;
};

}  // namespace hl
