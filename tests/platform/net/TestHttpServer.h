// A small HTTP/1.1 server for tests, on 127.0.0.1 with a port the system
// picks. Each route answers GET with a status and a body, or with a fault on
// demand: an error status, a stall, a body cut short, a body without a
// length, a slow trickle, a redirect. RefusedUrl gives an address where a
// connection is refused, BlackHoleListener one where it never completes. Every connection is served on its own
// thread and closed after one answer. The server counts the requests per
// path, so a test can also check that nothing was asked.
//
//   hl::test::TestHttpServer server;
//   server.Serve("/apps.json", R"({"Version": 3})");
//   server.Fault("/gone", hl::test::HttpRoute::Status(404, "not here"));
//   auto dl = hl::HttpDownload::Start(world, server.Url("/apps.json"));
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hl::test {

struct HttpRoute {
  enum class Kind {
    Normal,    // status, Content-Length and the body
    NoLength,  // no Content-Length: the body ends when the connection closes
    CutShort,  // announces the whole body, sends `cutAfter` bytes and closes
    Stall,     // sends the headers and `cutAfter` bytes, then nothing for `seconds`
    Trickle,   // sends the body `chunk` bytes at a time, `seconds` apart
    Redirect,  // 302 to `location`
    Silent,    // accepts and never answers, for `seconds`
  };
  Kind kind = Kind::Normal;
  int status = 200;
  std::string body;
  std::string contentType = "application/octet-stream";
  std::size_t cutAfter = 0;
  double seconds = 0;
  std::size_t chunk = 1;
  std::string location;

  static HttpRoute Ok(std::string body, std::string type = "application/octet-stream") {
    HttpRoute r;
    r.body = std::move(body);
    r.contentType = std::move(type);
    return r;
  }
  static HttpRoute Status(int status, std::string body = "error page") {
    HttpRoute r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = "text/html";
    return r;
  }
  static HttpRoute NoLengthBody(std::string body) {
    HttpRoute r = Ok(std::move(body));
    r.kind = Kind::NoLength;
    return r;
  }
  static HttpRoute CutShortBody(std::string body, std::size_t sent) {
    HttpRoute r = Ok(std::move(body));
    r.kind = Kind::CutShort;
    r.cutAfter = sent;
    return r;
  }
  static HttpRoute StallAfter(std::string body, std::size_t sent, double seconds) {
    HttpRoute r = Ok(std::move(body));
    r.kind = Kind::Stall;
    r.cutAfter = sent;
    r.seconds = seconds;
    return r;
  }
  static HttpRoute TrickleBody(std::string body, std::size_t chunk, double secondsApart) {
    HttpRoute r = Ok(std::move(body));
    r.kind = Kind::Trickle;
    r.chunk = chunk;
    r.seconds = secondsApart;
    return r;
  }
  static HttpRoute RedirectTo(std::string location) {
    HttpRoute r;
    r.kind = Kind::Redirect;
    r.status = 302;
    r.location = std::move(location);
    return r;
  }
  static HttpRoute NoAnswer(double seconds) {
    HttpRoute r;
    r.kind = Kind::Silent;
    r.seconds = seconds;
    return r;
  }
};

class TestHttpServer {
 public:
  TestHttpServer() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 64) != 0) {
      ::close(listen_);
      listen_ = -1;
      return;
    }
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }

  ~TestHttpServer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
    }
    wake_.notify_all();
    if (acceptor_.joinable()) acceptor_.join();
    std::vector<std::thread> workers;
    {
      std::lock_guard lock(mutex_);
      workers.swap(workers_);
    }
    for (auto& t : workers) t.join();
    if (listen_ >= 0) ::close(listen_);
  }

  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  bool ok() const { return port_ != 0; }
  int port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  void Serve(const std::string& path, std::string body, std::string type = "application/octet-stream") {
    Fault(path, HttpRoute::Ok(std::move(body), std::move(type)));
  }
  void Fault(const std::string& path, HttpRoute route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
  }
  void Remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    routes_.erase(path);
  }

  // Requests received for `path` (any path when empty), in all.
  int Requests(const std::string& path = "") const {
    std::lock_guard lock(mutex_);
    if (path.empty()) return static_cast<int>(log_.size());
    int n = 0;
    for (const auto& p : log_) n += p == path;
    return n;
  }
  std::vector<std::string> RequestLog() const {
    std::lock_guard lock(mutex_);
    return log_;
  }
  void ClearLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
  }

  // An address on 127.0.0.1 where nothing listens: a connection is refused.
  static std::string RefusedUrl(const std::string& path = "/") {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);  // bound, never listened on, now free again
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + path;
  }

 private:
  void AcceptLoop() {
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (stop_) return;
      }
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      if (stop_) {
        ::close(fd);
        return;
      }
      open_.push_back(fd);
      workers_.emplace_back([this, fd] { Handle(fd); });
    }
  }

  // Waits up to `seconds`; false when the server is stopping.
  bool Pause(double seconds) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stop_; });
  }

  static bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
      ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
      if (n <= 0) return false;
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }
  static bool SendAll(int fd, const std::string& s) { return SendAll(fd, s.data(), s.size()); }

  static const char* Reason(int status) {
    switch (status) {
      case 200: return "OK";
      case 302: return "Found";
      case 404: return "Not Found";
      case 500: return "Internal Server Error";
      default: return "Status";
    }
  }

  void Handle(int fd) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) break;
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<std::size_t>(n));
    }
    std::string path;
    auto sp1 = request.find(' ');
    auto sp2 = sp1 == std::string::npos ? sp1 : request.find(' ', sp1 + 1);
    if (sp2 != std::string::npos) path = request.substr(sp1 + 1, sp2 - sp1 - 1);
    HttpRoute route = HttpRoute::Status(404, "no such page");
    {
      std::lock_guard lock(mutex_);
      log_.push_back(path);
      auto it = routes_.find(path);
      if (it != routes_.end()) route = it->second;
    }
    Answer(fd, route);
    {
      std::lock_guard lock(mutex_);
      std::erase(open_, fd);
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
  }

  void Answer(int fd, const HttpRoute& r) {
    using K = HttpRoute::Kind;
    if (r.kind == K::Silent) {
      Pause(r.seconds);
      return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\n";
    head += "Connection: close\r\n";
    if (r.kind == K::Redirect) {
      head += "Location: " + r.location + "\r\nContent-Length: 0\r\n\r\n";
      SendAll(fd, head);
      return;
    }
    head += "Content-Type: " + r.contentType + "\r\n";
    if (r.kind != K::NoLength) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    head += "\r\n";
    if (!SendAll(fd, head)) return;
    switch (r.kind) {
      case K::Normal:
      case K::NoLength:
        SendAll(fd, r.body);
        break;
      case K::CutShort:
        SendAll(fd, r.body.data(), std::min(r.cutAfter, r.body.size()));
        break;
      case K::Stall:
        if (!SendAll(fd, r.body.data(), std::min(r.cutAfter, r.body.size()))) return;
        Pause(r.seconds);
        break;
      case K::Trickle:
        for (std::size_t at = 0; at < r.body.size(); at += r.chunk) {
          if (!SendAll(fd, r.body.data() + at, std::min(r.chunk, r.body.size() - at))) return;
          if (!Pause(r.seconds)) return;
        }
        break;
      default:
        break;
    }
  }

  int listen_ = -1;
  int port_ = 0;
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::map<std::string, HttpRoute> routes_;
  std::vector<std::string> log_;
  std::vector<int> open_;
  std::vector<std::thread> workers_;
};

// A listening socket whose queue is full and that never accepts: a
// connection to it is neither accepted nor refused, so only a connect
// timeout ends the attempt.
class BlackHoleListener {
 public:
  BlackHoleListener() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 0) != 0) return;
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    for (int i = 0; i < 3; ++i) {  // fill the queue
      int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
      fillers_.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~BlackHoleListener() {
    for (int fd : fillers_) ::close(fd);
    if (listen_ >= 0) ::close(listen_);
  }
  BlackHoleListener(const BlackHoleListener&) = delete;
  BlackHoleListener& operator=(const BlackHoleListener&) = delete;
  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  int listen_ = -1;
  int port_ = 0;
  std::vector<int> fillers_;
};

}  // namespace hl::test
