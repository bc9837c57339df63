// Finds and opens backend modules with dlopen. A module stays loaded for
// the rest of the run (its worker threads and library state may outlive
// any one user), so each is opened once.
#include "platform/core/BackendModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#ifndef HOUNDLINE_MODULE_DIR
#define HOUNDLINE_MODULE_DIR ""
#endif

namespace hl {
namespace {

struct Loaded {
  void* handle = nullptr;
  std::string error;
};

std::string ExecutableFolder() {
  std::vector<char> buf(4096);
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  std::string path(buf.data(), static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool Exists(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

}  // namespace

std::string BackendModule::FileName(const std::string& name) {
  std::string file = "libhoundline-" + name + ".so";
  std::vector<std::string> folders;
  if (const char* env = std::getenv("HOUNDLINE_MODULE_DIR"); env && *env) folders.push_back(env);
  folders.push_back(ExecutableFolder());
  folders.push_back(HOUNDLINE_MODULE_DIR);
  for (const std::string& folder : folders)
    if (!folder.empty() && Exists(folder + "/" + file)) return folder + "/" + file;
  return file;  // left to the loader's own search, which names it in its error
}

void* BackendModule::Entry(const std::string& name, const char* symbol, std::string* error) {
  static std::mutex mutex;
  static std::map<std::string, Loaded> loaded;
  std::lock_guard lock(mutex);
  auto it = loaded.find(name);
  if (it == loaded.end()) {
    Loaded l;
    // RTLD_LOCAL: the module's libraries stay out of the game's symbol space.
    // RTLD_LAZY: of the many functions its libraries bring (libav links every
    // codec library Debian builds it with), only those called get bound.
    l.handle = dlopen(FileName(name).c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!l.handle) {
      const char* why = dlerror();
      l.error = "the " + name + " backend cannot be loaded: " + (why ? why : "unknown error");
    }
    it = loaded.emplace(name, std::move(l)).first;
  }
  if (!it->second.handle) {
    if (error) *error = it->second.error;
    return nullptr;
  }
  dlerror();
  void* entry = dlsym(it->second.handle, symbol);
  if (!entry && error) *error = "the " + name + " backend has no entry point " + symbol;
  return entry;
}

}  // namespace hl
