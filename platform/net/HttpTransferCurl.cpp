// The transfer backend over libcurl. Each job drives its own easy handle
// through a multi handle, waking at least every 50 ms, so a cancel, a stall
// or the overall deadline is noticed at once whatever the server does.
// Built as the module libhoundline-http.so, loaded by HttpTransferCurlModule.cpp
// at the first transfer.
#include <curl/curl.h>

#include <chrono>
#include <mutex>
#include <sstream>

#include "platform/net/HttpTransfer.h"

namespace hl {
namespace {

using Clock = std::chrono::steady_clock;

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
  HttpTransferJob* job;
  Clock::time_point lastByte;
  bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  size_t n = size * count;
  HttpTransferJob& job = *sink->job;
  if (job.body.size() + n > job.options.maxBytes) {
    sink->tooLarge = true;
    return 0;  // stops the transfer with a write error
  }
  job.body.append(data, n);
  job.received = job.body.size();
  sink->lastByte = Clock::now();
  return n;
}

// Headers count as signs of life for the stall clock.
size_t OnHeader(char*, size_t size, size_t count, void* user) {
  static_cast<Sink*>(user)->lastByte = Clock::now();
  return size * count;
}

long Millis(double seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000.0 + 0.5) : 0; }

}  // namespace

void RunCurlTransfer(HttpTransferJob& job) {
  GlobalInit();
  const HttpDownloadOptions& o = job.options;
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (!easy || !multi) {
    job.error = "cannot start a transfer";
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    return;
  }
  const auto started = Clock::now();
  Sink sink{&job, started};
  char errorText[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A server must never redirect a request to a local file.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(o.maxRedirects));
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);  // an error status is an error, its body is not the file
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(o.connectTimeout));
  if (o.totalTimeout > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Millis(o.totalTimeout));
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBytes));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Houndline");
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &sink);
  curl_multi_add_handle(multi, easy);

  const auto stall = std::chrono::milliseconds(Millis(o.stallTimeout));
  bool stalled = false;
  CURLcode result = CURLE_OK;
  bool finished = false;
  while (!finished) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg == CURLMSG_DONE) {
        result = msg->data.result;
        finished = true;
      }
    }
    if (finished || running == 0) break;
    if (job.cancel) {
      job.cancelled = true;
      break;
    }
    if (stall.count() > 0 && Clock::now() - sink.lastByte > stall) {
      stalled = true;
      break;
    }
    curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }

  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  job.status = static_cast<int>(status);
  if (job.cancelled) {
    job.error = "aborted";
  } else if (stalled) {
    job.error = "no data for " + std::to_string(o.stallTimeout) + " s (stalled)";
  } else if (sink.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    job.error = "larger than the limit of " + std::to_string(o.maxBytes) + " bytes";
  } else if (result == CURLE_HTTP_RETURNED_ERROR) {
    job.error = "HTTP error " + std::to_string(status);
  } else if (result != CURLE_OK) {
    job.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(result));
    if (result == CURLE_OPERATION_TIMEDOUT) {
      double took = std::chrono::duration<double>(Clock::now() - started).count();
      if (o.totalTimeout > 0 && took + 0.05 >= o.totalTimeout) {
        std::ostringstream text;
        text << "timed out: past the deadline of " << o.totalTimeout << " s for the whole transfer";
        job.error = text.str();
      } else {
        job.error = "timed out: " + job.error;
      }
    }
  } else if (status >= 300) {
    // An unfollowed redirect or an answer curl let through.
    job.error = "HTTP status " + std::to_string(status);
  } else {
    job.ok = true;
  }
  if (!job.ok) job.body.clear();
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);
}

}  // namespace hl

// The module's one entry point (see HttpTransfer.h).
extern "C" __attribute__((visibility("default"))) hl::RunHttpTransferFn houndline_http_backend() {
  return &hl::RunCurlTransfer;
}
