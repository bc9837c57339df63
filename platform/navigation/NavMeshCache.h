// Baked navigation meshes kept for reuse. A bake of a mission level costs
// tens of milliseconds; the same boxes with the same settings always bake to
// the same mesh, so each is baked once and kept: in memory for the process,
// and as files in cache folders (one shipped with the build, one in the data
// folder). A cached mesh is used only when its whole key (every box and every
// setting) matches, so a changed level or changed settings bake anew.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/NavMesh.h"

namespace hl {

class World;

class NavMeshCache {
 public:
  struct Folders {
    std::vector<std::string> read;  // looked up in order
    std::string write;              // where new bakes are stored; empty: none
  };

  // Where the mesh came from, for logs and tests.
  enum class Source { Memory, File, Baked, Failed };

  // The folders of a world: the cache shipped with the build (setting
  // "navmesh.cache"), then the data folder's "cache/navmesh", which new bakes
  // go to (setting "navmesh.write" chooses another). Main thread.
  static Folders FoldersOf(World& world);

  // Touches no world state, so it may run on a worker thread.
  static std::shared_ptr<NavMesh> BakeOrLoad(const NavMeshSources& sources, const Folders& folders,
                                             Source* source = nullptr, std::string* error = nullptr);

  // The exact bytes that identify a bake: a format tag, the settings, every box.
  static std::string Key(const NavMeshSources& sources);
  // The file name of a key in a cache folder.
  static std::string FileName(const std::string& key);

  // Forgets the meshes held in memory (tests).
  static void ClearMemory();
};

}  // namespace hl
