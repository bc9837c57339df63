// Runs a command and prints its peak resident memory. A child forked
// straight from the benchmark starts its count from the benchmark's own
// memory (the high-water mark of the address space it leaves at exec), so
// a small scene would read as large as the benchmark; this program is
// small, and the command it starts counts from that.
//
// While the command runs, its mappings are read every 20 ms; the largest
// reading is printed by kind (the GL driver's compiler, the rest of the GL
// driver, heap and anonymous memory, the game's own files, other shared
// libraries), so a figure over its goal says where it went.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Reading {
  long llvm = 0, gl = 0, anonymous = 0, game = 0, libraries = 0;
  long Total() const { return llvm + gl + anonymous + game + libraries; }
};

long* KindOf(Reading& r, const std::string& name) {
  auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
  if (has("libLLVM")) return &r.llvm;
  if (has("_dri.so") || has("libgallium") || has("libGL") || has("libEGL") || has("libglapi") || has("libOpenGL"))
    return &r.gl;
  if (name.empty() || name[0] == '[') return &r.anonymous;  // [heap], [stack], anonymous maps
  if (has("houndline")) return &r.game;
  return &r.libraries;
}

// Resident kB of each mapping of `pid`, by kind; false once it is gone.
bool Read(pid_t pid, Reading& out) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/smaps", static_cast<int>(pid));
  FILE* f = std::fopen(path, "r");
  if (!f) return false;
  Reading r;
  std::string name;
  char line[4096];
  while (std::fgets(line, sizeof line, f)) {
    unsigned long from = 0, to = 0;
    char perms[8], offset[32], device[32];
    unsigned long inode = 0;
    int used = 0;
    if (std::sscanf(line, "%lx-%lx %7s %31s %31s %lu %n", &from, &to, perms, offset, device, &inode, &used) == 6) {
      name = line + used;
      while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
      continue;
    }
    long kb = 0;
    if (std::strncmp(line, "Rss:", 4) == 0 && std::sscanf(line + 4, "%ld", &kb) == 1) *KindOf(r, name) += kb;
  }
  std::fclose(f);
  if (r.Total() == 0) return false;
  out = r;
  return true;
}

}  // namespace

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
  Reading largest;
  for (;;) {
    pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done < 0) return 2;
    if (done == pid) break;
    Reading now;
    if (Read(pid, now) && now.Total() > largest.Total()) largest = now;
    usleep(20000);
  }
  std::fprintf(stderr, "peak resident memory %ld kB\n", usage.ru_maxrss);
  std::fprintf(stderr,
               "largest reading %ld kB: compiler %ld kB, gl driver %ld kB, heap and anonymous %ld kB, game %ld kB, "
               "other libraries %ld kB\n",
               largest.Total(), largest.llvm, largest.gl, largest.anonymous, largest.game, largest.libraries);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
