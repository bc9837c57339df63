// The navigation mesh cache. A file holds a magic line, the length and bytes
// of the full key, then the length and bytes of the mesh; it is written to a
// temporary file in the same folder, flushed and renamed over, so a reader
// never sees half a file. Anything unreadable is ignored and baked again.
#include "platform/navigation/NavMeshCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#ifndef HOUNDLINE_NAVMESH_DIR
// Finds a navigation mesh for a set of boxes and settings in memory, then in files, and bakes one
// only when both miss. The key, made of the raw bytes of the inputs, ties this together: it
// indexes the memory map, its hash names the file, and the file repeats it so that a match is
// exact. The mesh's bytes are kept, not the mesh object, so each call builds its own NavMesh.
// Threads share the map under one mutex, which is not held while files are read or a mesh is
// baked.
#define HOUNDLINE_NAVMESH_DIR ""
#endif

namespace hl {
namespace {

// Compared without its closing zero byte, so 20 bytes. A new file layout needs a new text here, or
// old files would be read by the wrong layout.
constexpr char kMagic[] = "houndline-navmesh-1\n";
constexpr std::size_t kMemoryEntries = 32;
constexpr uint64_t kMaxFileBytes = 64u << 20;

std::mutex g_mutex;
std::map<std::string, std::vector<uint8_t>> g_memory;

// Appends the object's bytes as they lie in memory, in the machine's byte order. Use it only for
// plain types without padding, since stray padding bytes would make equal inputs give different
// keys.
template <class T>
void Put(std::string& out, const T& v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// The count in front keeps the two box lists of a key apart: one ground box and no obstacle
// differs from the reverse, though the box bytes are the same.
void PutBoxes(std::string& out, const std::vector<NavMeshBox>& boxes) {
  Put(out, static_cast<uint64_t>(boxes.size()));
  for (const NavMeshBox& b : boxes) {
    Put(out, b.center);
    Put(out, b.size);
    Put(out, b.rotation);
  }
}

// The hash only names files; when two keys share one, ReadFile still tells them apart by the full
// key. Changing the numbers renames the files, and existing caches then miss.
uint64_t Fnv1a(const std::string& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

bool ReadU64(std::istream& in, uint64_t& v) { return static_cast<bool>(in.read(reinterpret_cast<char*>(&v), sizeof v)); }

// The mesh bytes of `path` when the file holds exactly `key`.
bool ReadFile(const std::string& path, const std::string& key, std::vector<uint8_t>& data) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char magic[sizeof kMagic - 1];
  if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0) return false;
  uint64_t keyLen = 0;
  // The length is compared before the buffer is made, so a damaged length cannot ask for a huge
  // string.
  if (!ReadU64(in, keyLen) || keyLen != key.size()) return false;
  std::string stored(keyLen, '\0');
  if (!in.read(stored.data(), static_cast<std::streamsize>(keyLen)) || stored != key) return false;
  uint64_t dataLen = 0;
  if (!ReadU64(in, dataLen) || dataLen == 0 || dataLen > kMaxFileBytes) return false;
  data.resize(dataLen);
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(dataLen))) return false;
  return in.peek() == std::char_traits<char>::eof();
}

bool WriteFile(const std::string& folder, const std::string& name, const std::string& key,
               const std::vector<uint8_t>& data) {
  if (!EnsureFolder(folder)) return false;
  std::string path = folder + "/" + name;
  std::string temp = path + ".tmp-" + std::to_string(getpid());
  std::string bytes(kMagic);
  Put(bytes, static_cast<uint64_t>(key.size()));
  bytes += key;
  Put(bytes, static_cast<uint64_t>(data.size()));
  bytes.append(reinterpret_cast<const char*>(data.data()), data.size());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  bool ok = done == bytes.size() && (!NeedsDiskSync(path) || ::fsync(fd) == 0);
  // Close stands first in the expression, so the descriptor is released even when the write
  // failed, and an error from close counts as a failure too.
  ok = ::close(fd) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

void Remember(const std::string& key, const std::vector<uint8_t>& data) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Makes room only for a new key. The entry dropped is the first in key order, not the oldest.
  if (g_memory.size() >= kMemoryEntries && !g_memory.count(key)) g_memory.erase(g_memory.begin());
  g_memory[key] = data;
}

}  // namespace

std::string NavMeshCache::Key(const NavMeshSources& sources) {
  std::string key = "navmesh-key-1";
  const NavMeshBuildSettings& s = sources.settings;
  for (float f : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope}) Put(key, f);
  PutBoxes(key, sources.ground);
  PutBoxes(key, sources.obstacles);
  return key;
}

std::string NavMeshCache::FileName(const std::string& key) {
  char name[40];
  std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(Fnv1a(key)));
  return name;
}

NavMeshCache::Folders NavMeshCache::FoldersOf(World& world) {
  Folders f;
  const std::string& data = world.options().dataFolder;
  const std::string dataCache = data.empty() ? "" : data + "/cache/navmesh";
  f.read.push_back(world.app().GetString("navmesh.cache", HOUNDLINE_NAVMESH_DIR));
  f.read.push_back(dataCache);
  f.write = world.app().GetString("navmesh.write", dataCache);
  return f;
}

void NavMeshCache::ClearMemory() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_memory.clear();
}

std::shared_ptr<NavMesh> NavMeshCache::BakeOrLoad(const NavMeshSources& sources, const Folders& folders,
                                                  Source* source, std::string* error) {
  auto report = [source](Source s) {
    if (source) *source = s;
  };
  const std::string key = Key(sources);
  std::vector<uint8_t> data;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_memory.find(key);
    if (it != g_memory.end()) data = it->second;
  }
  if (!data.empty()) {
    if (auto mesh = NavMesh::FromData(data, sources.settings, error)) {
      report(Source::Memory);
      return mesh;
    }
  }
  const std::string name = FileName(key);
  for (const std::string& folder : folders.read) {
    if (folder.empty() || !ReadFile(folder + "/" + name, key, data)) continue;
    if (auto mesh = NavMesh::FromData(data, sources.settings, nullptr)) {
      Remember(key, data);
      report(Source::File);
      return mesh;
    }
    Log::Warning("navigation mesh cache: " + folder + "/" + name + " is unusable; baking again");
  }
  auto mesh = NavMesh::Bake(sources, error);
  if (!mesh) {
    report(Source::Failed);
    return nullptr;
  }
  Remember(key, mesh->data());
  // Storing is best effort: when the file cannot be written the caller still gets the mesh, and
  // only a warning is logged.
  if (!folders.write.empty() && !WriteFile(folders.write, name, key, mesh->data()))
    Log::Warning("navigation mesh cache: cannot write " + folders.write + "/" + name);
  report(Source::Baked);
  return mesh;
}

}  // namespace hl
