// Runs a command and prints its peak resident memory. A child forked
// straight from the benchmark starts its count from the benchmark's own
// memory (the high-water mark of the address space it leaves at exec), so
// a small scene would read as large as the benchmark; this program is
// small, and the command it starts counts from that.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) < 0) return 2;
  std::fprintf(stderr, "peak resident memory %ld kB\n", usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
