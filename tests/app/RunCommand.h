// Runs a shell command line in a child process for end-to-end tests of the
// executable, collecting what it prints and its exit status.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace hl::test {

inline std::string RunCommand(const std::string& cmd, int& status) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    status = -1;
    return out;
  }
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  int rc = pclose(p);
  status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

}  // namespace hl::test
