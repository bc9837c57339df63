// The transfer backend of the browser build, in place of libcurl. An http(s)
// address is fetched by the runtime's own fetch() on the main JavaScript
// thread (the only one whose event loop runs while a worker waits), which
// streams the body into the job and enforces the size cap, the stall and
// connect clocks and the overall deadline; the worker waits for its end,
// passing a cancel on. The command-line game under Node, built without
// threads, has a helper Node thread fetch instead and waits for it. A page
// may fetch only http(s) addresses; the
// command-line game under Node also reads file:// addresses from the disk,
// as the desktop does, with the desktop's error texts.
#include <emscripten.h>
#include <emscripten/threading.h>

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>

#include "platform/core/WorkerThreads.h"
#include "platform/net/HttpTransfer.h"

namespace hl {
namespace {

// One fetch: the job it fills and its own end flag (the job's `done` is
// the download service's, set once the body is also checked).
struct WebFetch {
  HttpTransferJob* job;
  std::atomic<bool> finished{false};
};

}  // namespace

// Called on the main thread by the fetch's JavaScript while the worker waits.
extern "C" EMSCRIPTEN_KEEPALIVE void houndline_fetch_body(WebFetch* f, const char* data, int size) {
  f->job->body.append(data, static_cast<std::size_t>(size));
  f->job->received = f->job->body.size();
}

extern "C" EMSCRIPTEN_KEEPALIVE void houndline_fetch_end(WebFetch* f, int ok, int status, const char* error) {
  f->job->ok = ok != 0;
  f->job->status = status;
  if (!ok) f->job->error = error;
  f->finished = true;
}

namespace {

// clang-format off
// The transfer in JavaScript: fetch() with the size cap, the connect and
// stall clocks and the overall deadline. `sink.body(bytes)` takes each
// piece of the body, `sink.end(ok, status, text)` the outcome, once; the
// function returned aborts with a reason. It uses nothing of the runtime,
// so a helper thread runs the same text (FetchOnHelperThread).
EM_JS(void, DefineFetchRun, (), {
  if (Module.houndlineFetchRun) return;
  Module.houndlineFetchRun = function(address, connectMs, stallMs, totalMs, maxBytes, maxRedirects, sink) {
    const controller = new AbortController();
    const state = { reason: "", last: Date.now(), started: Date.now(), answered: false, ended: false };
    const end = function(ok, status, text) {
      if (state.ended) return;
      state.ended = true;
      clearInterval(state.timer);
      sink.end(ok, status, text);
    };
    const stop = function(reason) { state.reason = reason; controller.abort(); };
    state.timer = setInterval(function() {
      const now = Date.now();
      if (totalMs > 0 && now - state.started >= totalMs)
        stop("timed out: past the deadline of " + (totalMs / 1000) + " s for the whole transfer");
      else if (!state.answered && connectMs > 0 && now - state.started >= connectMs)
        stop("timed out: no answer within " + (connectMs / 1000) + " s");
      else if (stallMs > 0 && now - state.last >= stallMs)
        stop("no data for " + (stallMs / 1000) + " s (stalled)");
    }, 50);
    fetch(address, { signal: controller.signal, redirect: maxRedirects > 0 ? "follow" : "manual", cache: "no-store" })
      .then(function(response) {
        state.answered = true;
        state.last = Date.now();
        if (response.type === "opaqueredirect") { end(false, 0, "HTTP status 3xx (too many redirects)"); return; }
        if (!response.ok) { end(false, response.status, "HTTP error " + response.status); return; }
        const announced = Number(response.headers.get("Content-Length"));
        if (announced > maxBytes) { end(false, response.status, "larger than the limit of " + maxBytes + " bytes"); controller.abort(); return; }
        const reader = response.body.getReader();
        let total = 0;
        const pump = function() {
          return reader.read().then(function(part) {
            if (part.done) { end(true, response.status, ""); return; }
            state.last = Date.now();
            total += part.value.length;
            if (total > maxBytes) { stop(""); end(false, response.status, "larger than the limit of " + maxBytes + " bytes"); return; }
            sink.body(part.value);
            return pump();
          });
        };
        return pump();
      })
      .catch(function(error) {
        const text = state.reason || (error && error.message) || String(error);
        end(false, 0, text === "" ? "aborted" : text);
      });
    return stop;
  };
});

// Hands a fetch's piece and its outcome to the job.
EM_JS(void, DefineFetchSink, (), {
  if (Module.houndlineFetchSink) return;
  Module.houndlineFetchSink = function(job) {
    return {
      body: function(bytes) {
        const ptr = _malloc(bytes.length);
        HEAPU8.set(bytes, ptr);
        _houndline_fetch_body(job, ptr, bytes.length);
        _free(ptr);
      },
      end: function(ok, status, text) {
        const size = lengthBytesUTF8(text) + 1;
        const ptr = _malloc(size);
        stringToUTF8(text, ptr, size);
        _houndline_fetch_end(job, ok ? 1 : 0, status, ptr);
        _free(ptr);
      }
    };
  };
});

EM_JS(void, StartFetch, (WebFetch* job, const char* url, double connectMs, double stallMs, double totalMs,
                         double maxBytes, int maxRedirects), {
  Module.houndlineFetches = Module.houndlineFetches || new Map();
  const sink = Module.houndlineFetchSink(job);
  const stop = Module.houndlineFetchRun(UTF8ToString(url), connectMs, stallMs, totalMs, maxBytes, maxRedirects, {
    body: sink.body,
    end: function(ok, status, text) { Module.houndlineFetches.delete(job); sink.end(ok, status, text); }
  });
  Module.houndlineFetches.set(job, stop);
});

// Under Node without threads: the game's only thread cannot wait for its
// own event loop, so a helper Node thread runs the fetch and this thread
// waits for its answer, then takes the body.
EM_JS(void, FetchOnHelperThread, (WebFetch* job, const char* url, double connectMs, double stallMs, double totalMs,
                                  double maxBytes, int maxRedirects), {
  const threads = require("worker_threads");
  const flag = new Int32Array(new SharedArrayBuffer(4));
  const channel = new threads.MessageChannel();
  const source = "const d = require('worker_threads').workerData;" +
    "const answer = function(message) { d.port.postMessage(message); Atomics.store(d.flag, 0, 1); Atomics.notify(d.flag, 0); };" +
    "const pieces = [];" +
    "try {" +
    "  (" + Module.houndlineFetchRun.toString() + ")(d.url, d.connectMs, d.stallMs, d.totalMs, d.maxBytes, d.maxRedirects, {" +
    "    body: function(bytes) { pieces.push(bytes); }," +
    "    end: function(ok, status, text) { answer({ ok: ok, status: status, text: text, pieces: pieces }); } });" +
    "} catch (e) { answer({ ok: false, status: 0, text: String(e && e.message || e), pieces: [] }); }";
  const helper = new threads.Worker(source, { eval: true, transferList: [channel.port2], workerData: {
    url: UTF8ToString(url), connectMs: connectMs, stallMs: stallMs, totalMs: totalMs, maxBytes: maxBytes,
    maxRedirects: maxRedirects, flag: flag, port: channel.port2 } });
  Atomics.wait(flag, 0, 0);
  const received = threads.receiveMessageOnPort(channel.port1);
  helper.terminate();
  channel.port1.close();
  const message = received ? received.message : { ok: false, status: 0, text: "the fetch ended without an answer", pieces: [] };
  const sink = Module.houndlineFetchSink(job);
  for (const piece of message.pieces) sink.body(piece);
  sink.end(message.ok, message.status, message.text);
});

EM_JS(void, CancelFetch, (WebFetch* job), {
  const stop = Module.houndlineFetches && Module.houndlineFetches.get(job);
  if (stop) stop("aborted");
});

EM_JS(int, RuntimeIsNode, (), {
  return (typeof process === "object" && typeof process.versions === "object" &&
          typeof process.versions.node === "string") ? 1 : 0;
});
// clang-format on

void StartOnMain(WebFetch* f) {
  const HttpDownloadOptions& o = f->job->options;
  DefineFetchRun();
  DefineFetchSink();
  StartFetch(f, f->job->url.c_str(), o.connectTimeout * 1000.0, o.stallTimeout * 1000.0, o.totalTimeout * 1000.0,
             static_cast<double>(o.maxBytes), o.maxRedirects);
}

void CancelOnMain(WebFetch* f) { CancelFetch(f); }

std::string Scheme(const std::string& url) {
  auto colon = url.find("://");
  std::string s = colon == std::string::npos ? "" : url.substr(0, colon);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// file://[localhost]/path, unescaped; empty with `error` for another host.
std::string FilePath(const std::string& url, std::string& error) {
  std::string rest = url.substr(7);
  auto slash = rest.find('/');
  std::string host = slash == std::string::npos ? rest : rest.substr(0, slash);
  if (!host.empty() && host != "localhost" && host != "127.0.0.1") {
    error = "Invalid file://hostname/, expected localhost or 127.0.0.1 or none";
    return "";
  }
  std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
  std::string out;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size() + 0 && Hex(path[i + 1]) >= 0 && Hex(path[i + 2]) >= 0) {
      out += static_cast<char>(Hex(path[i + 1]) * 16 + Hex(path[i + 2]));
      i += 2;
    } else {
      out += path[i];
    }
  }
  return out;
}

void ReadFileAddress(HttpTransferJob& job) {
  std::string error;
  std::string path = FilePath(job.url, error);
  if (path.empty()) {
    job.error = error;
    return;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    job.error = "Couldn't open file " + path;
    return;
  }
  char buffer[65536];
  bool tooLarge = false, failed = false;
  while (true) {
    if (job.cancel) {
      job.cancelled = true;
      break;
    }
    std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
    if (n == 0) {
      failed = std::ferror(f) != 0;
      break;
    }
    if (job.body.size() + n > job.options.maxBytes) {
      tooLarge = true;
      break;
    }
    job.body.append(buffer, n);
    job.received = job.body.size();
  }
  std::fclose(f);
  if (job.cancelled) job.error = "aborted";
  else if (tooLarge) job.error = "larger than the limit of " + std::to_string(job.options.maxBytes) + " bytes";
  else if (failed) job.error = "Couldn't open file " + path;
  else job.ok = true;
}

}  // namespace

void RunHttpTransfer(HttpTransferJob& job) {
  const std::string scheme = Scheme(job.url);
  const bool node = RuntimeIsNode() != 0;
  if (scheme == "file" && node) {
    ReadFileAddress(job);
  } else if ((scheme == "http" || scheme == "https") && !WorkerThreadsAvailable()) {
    WebFetch fetch{&job};
    const HttpDownloadOptions& o = job.options;
    DefineFetchRun();
    DefineFetchSink();
    FetchOnHelperThread(&fetch, job.url.c_str(), o.connectTimeout * 1000.0, o.stallTimeout * 1000.0,
                        o.totalTimeout * 1000.0, static_cast<double>(o.maxBytes), o.maxRedirects);
  } else if (scheme == "http" || scheme == "https") {
    // Not waited for: the main thread runs the fetch while this worker polls.
    WebFetch fetch{&job};
    emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, StartOnMain, &fetch);
    bool cancelSent = false;
    while (!fetch.finished) {
      if (job.cancel && !cancelSent) {
        emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, CancelOnMain, &fetch);
        cancelSent = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (cancelSent) {
      job.cancelled = true;
      job.ok = false;
      job.error = "aborted";
    }
  } else {
    job.error = "a page fetches only http and https addresses, not \"" + job.url + "\"";
  }
  if (!job.ok) job.body.clear();
}

}  // namespace hl
