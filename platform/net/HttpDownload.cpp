// Download operations: address checks, start and the hand-over of a
// finished transfer's result on the main thread.
#include "platform/net/HttpDownload.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/PercentEncode.h"
#include "platform/core/World.h"
#include "platform/net/HttpDownloadService.h"
#include "platform/net/HttpTransfer.h"

namespace hl {
namespace {

std::string SchemeOf(const std::string& url) {
  auto colon = url.find("://");
  if (colon == std::string::npos || colon == 0) return "";
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

}  // namespace

HttpDownload::HttpDownload(std::string url, HttpDownloadOptions options)
    : url_(std::move(url)), options_(options) {}

bool HttpDownload::SupportedAddress(const std::string& url) {
  // Refuses control characters anywhere in the address. The cast keeps bytes from 0x80 up,
  // negative where char is signed, from counting as below 0x20.
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  std::string scheme = SchemeOf(url);
  if (scheme == "file") return url.size() > 7;
  if (scheme == "http" || scheme == "https") return url.size() > scheme.size() + 3;
  return false;
}

std::string HttpDownload::FileAddress(const std::string& path) {
  std::error_code ec;
  std::string abs = std::filesystem::absolute(path, ec).lexically_normal().string();
  // When the path cannot be made absolute, the caller's text is used as it came.
  if (ec) abs = path;
  return "file://" + PercentEncode(abs, "/");
}

std::shared_ptr<HttpDownload> HttpDownload::Start(std::string url, HttpDownloadOptions options) {
  World* world = World::Current();
  HL_ASSERT(world, "HttpDownload::Start needs a world");
  return Start(*world, std::move(url), options);
}

std::shared_ptr<HttpDownload> HttpDownload::Start(World& world, std::string url, HttpDownloadOptions options) {
  // Written as a negation so that NaN also falls back to the setting.
  if (!(options.totalTimeout > 0)) {
    std::string text = world.app().GetString(kDeadlineSetting, "");
    char* end = nullptr;
    double seconds = text.empty() ? 0 : std::strtod(text.c_str(), &end);
    // The whole text must be a positive number: "30" gives 30 seconds, while "30s" leaves end at
    // the "s" and gives the default.
    options.totalTimeout = seconds > 0 && end && *end == '\0' ? seconds : kDefaultDeadline;
  }
  auto download = std::make_shared<HttpDownload>(std::move(url), options);
  if (!SupportedAddress(download->url_)) {
    // Ends at once: nothing to wait for, and no worker is started.
    download->End(Outcome::Failed, "unsupported address \"" + download->url_ + "\" (only http, https and file)");
    return download;
  }
  auto job = std::make_shared<HttpTransferJob>();
  job->url = download->url_;
  job->options = options;
  // Shared with the worker, so Abort can raise its cancel flag.
  download->job_ = job;
  HttpDownloadService::Of(world).Begin(download, std::move(job));
  return download;
}

const std::string& HttpDownload::data() const {
  HL_ASSERT(outcome() == Outcome::Succeeded, "HttpDownload::data() of a download that did not succeed: " + url_);
  return data_;
}

// Ends the download and runs its handlers within this call, without waiting for the worker. The
// service joins the worker in a later frame and still calls Complete.
void HttpDownload::Abort() {
  if (IsDone()) return;
  if (job_) job_->cancel = true;
  End(Outcome::Aborted, "aborted");
}

void HttpDownload::OnDone(std::function<void(const HttpDownload&)> fn) {
  if (!fn) return;
  if (IsDone())
    fn(*this);
  else
    onDone_.push_back(std::move(fn));
}

void HttpDownload::Complete(const HttpTransferJob& job) {
  received_ = job.received;
  status_ = job.status;
  if (IsDone()) return;  // aborted while the worker ran
  if (job.cancelled) return End(Outcome::Aborted, "aborted");
  if (!job.ok) return End(Outcome::Failed, job.error);
  // Stored before End, because handlers and awaiting code may read data() as soon as the outcome
  // is set.
  data_ = job.body;
  End(Outcome::Succeeded, "");
}

void HttpDownload::End(Outcome outcome, std::string error) {
  // The outcome is set before the handlers run, so they see a finished download.
  Finish(outcome, std::move(error));
  // Taken out of the member first: a handler that calls OnDone is then served at once and cannot
  // alter the list being walked.
  auto handlers = std::move(onDone_);
  onDone_.clear();
  for (auto& fn : handlers) {
    // Caught for each handler, so one that throws a std::exception does not keep the later ones
    // from running.
    try {
      fn(*this);
    } catch (const std::exception& e) {
      Log::Error(std::string("HttpDownload: completion of ") + url_ + " threw: " + e.what());
    }
  }
}

}  // namespace hl
