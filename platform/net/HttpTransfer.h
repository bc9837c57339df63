// The contract between HttpDownload and its transfer backend: one job,
// shared between the main thread and the worker that runs it. The worker
// writes the result fields, then sets `done`; the main thread reads them
// only after seeing `done` (or joining the worker).
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "platform/net/HttpDownload.h"

namespace hl {

struct HttpTransferJob {
  std::string url;
  HttpDownloadOptions options;
  std::atomic<bool> cancel{false};
  std::atomic<bool> done{false};
  std::atomic<std::size_t> received{0};
  // Results, written by the worker before `done`.
  bool ok = false;
  bool cancelled = false;
  int status = 0;
  std::string body;
  std::string error;
};

// Runs the transfer to its end on the calling (worker) thread. Implemented
// by the libcurl backend, through its module's entry point.
void RunHttpTransfer(HttpTransferJob& job);

using RunHttpTransferFn = void (*)(HttpTransferJob& job);
inline constexpr const char* kHttpBackendModule = "http";
inline constexpr const char* kHttpBackendEntry = "houndline_http_backend";

}  // namespace hl
