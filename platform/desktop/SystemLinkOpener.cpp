// Opens links with the desktop's opener, started directly (no shell), so a
// link can never become a command.
#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <string>

#include "platform/desktop/SystemLinkOpener.h"

extern char** environ;

namespace hl {
namespace {

class SystemLinkOpener final : public LinkOpener {
 public:
  bool Open(const std::string& url) override {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // The opener forks off the browser and exits; reap it so no zombie stays.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

}  // namespace

std::unique_ptr<LinkOpener> MakeSystemLinkOpener() { return std::make_unique<SystemLinkOpener>(); }

}  // namespace hl
