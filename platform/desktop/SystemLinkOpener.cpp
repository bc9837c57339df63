// Opens links with the desktop's opener, started directly (no shell), so a
// link can never become a command. The opener may take seconds (it starts a
// browser, or asks the user), so it is never waited for: finished openers
// are collected with WNOHANG at the next link and when the opener goes.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/desktop/SystemLinkOpener.h"

extern char** environ;

namespace hl {
namespace {

class SystemLinkOpener final : public LinkOpener {
 public:
  explicit SystemLinkOpener(std::string program) : program_(std::move(program)) {}
  ~SystemLinkOpener() override { Poll(); }

  bool Open(const std::string& url) override {
    Poll();
    std::string program = program_;
    std::string link = url;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    // glibc reports a program that cannot be started here, before returning.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
      error_ = "cannot start " + program_ + ": " + std::strerror(rc);
      return false;
    }
    error_.clear();
    running_.push_back({pid, url});
    return true;
  }

  std::string error() const override { return error_; }

  std::vector<std::string> TakeFailed() override {
    std::vector<std::string> out;
    out.swap(failed_);
    return out;
  }

  void Poll() override {
    for (auto it = running_.begin(); it != running_.end();) {
      int status = 0;
      const pid_t done = waitpid(it->pid, &status, WNOHANG);
      if (done == 0) {
        ++it;
        continue;
      }
      if (done == it->pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        Log::Warning("Application: the system could not open " + it->url + " (" + program_ +
                     (WIFEXITED(status) ? " exited with status " + std::to_string(WEXITSTATUS(status))
                                        : " ended by signal " + std::to_string(WTERMSIG(status))) +
                     ")");
        failed_.push_back(it->url);
      }
      it = running_.erase(it);
    }
  }

 private:
  struct Running {
    pid_t pid;
    std::string url;
  };
  std::string program_;
  std::string error_;
  std::vector<Running> running_;
  std::vector<std::string> failed_;
};

}  // namespace

std::unique_ptr<LinkOpener> MakeSystemLinkOpener(std::string program) {
  return std::make_unique<SystemLinkOpener>(std::move(program));
}

}  // namespace hl
