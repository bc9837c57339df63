// The navigation mesh cache: a bake is reused only for exactly the same
// boxes and settings, and an unusable cache file means a fresh bake.
#include "platform/navigation/NavMeshCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"

namespace hl {
namespace {

// Runs the mesh cache over small box scenes and checks where each mesh came from: a fresh bake,
// memory or a file. Lookups go through the fixture's Load, which passes one temporary folder for
// both reading and writing, so a bake can be found again by the next call. The memory side is
// static and outlives a test, so it has to be cleared whenever the file is meant to answer.
NavMeshSources Floor(float size) {
  NavMeshSources s;
  s.ground.push_back({{0.0f, -0.5f, 0.0f}, {size, 1.0f, size}});
  s.obstacles.push_back({{2.0f, 0.5f, 2.0f}, {1.0f, 1.0f, 1.0f}});
  return s;
}

class NavMeshCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // The tests share the same 20 unit floor, so a mesh remembered from an earlier test would turn
    // an expected bake into a memory hit.
    NavMeshCache::ClearMemory();
    folder_ = MakeTempFolder("navmesh-cache-");
  }
  void TearDown() override { RemoveFolder(folder_); }
  NavMeshCache::Source Load(const NavMeshSources& s) {
    NavMeshCache::Source source = NavMeshCache::Source::Failed;
    auto mesh = NavMeshCache::BakeOrLoad(s, {{folder_}, folder_}, &source);
    // A mesh is returned exactly when the source is not Failed, and each Load checks that the two
    // agree.
    EXPECT_EQ(mesh != nullptr, source != NavMeshCache::Source::Failed);
    return source;
  }
  std::string folder_;
};

TEST_F(NavMeshCacheTest, BakesOnceThenFindsTheMeshInMemoryAndInTheFolder) {
  using S = NavMeshCache::Source;
  NavMeshSources floor = Floor(20.0f);
  EXPECT_EQ(Load(floor), S::Baked);
  EXPECT_EQ(Load(floor), S::Memory);
  // With memory emptied, only the file written by the first bake can save a second one.
  NavMeshCache::ClearMemory();
  EXPECT_EQ(Load(floor), S::File);
  // The mesh from the file answers queries as the baked one does.
  auto baked = NavMesh::Bake(floor);
  auto loaded = NavMeshCache::BakeOrLoad(floor, {{folder_}, ""});
  ASSERT_TRUE(baked && loaded);
  // The stored data is equal as a whole, not just close enough to give the same path.
  EXPECT_EQ(loaded->data(), baked->data());
  EXPECT_EQ(loaded->FindPath({-5, 0, -5}, {5, 0, 5}), baked->FindPath({-5, 0, -5}, {5, 0, 5}));
}

TEST_F(NavMeshCacheTest, ChangedBoxesOrSettingsBakeAgain) {
  using S = NavMeshCache::Source;
  NavMeshSources floor = Floor(20.0f);
  EXPECT_EQ(Load(floor), S::Baked);
  NavMeshSources moved = floor;
  // Half a unit on one obstacle is enough to change the key. Memory is not cleared here, so the
  // old mesh is at hand and must still not be used.
  moved.obstacles[0].center.x += 0.5f;
  EXPECT_EQ(Load(moved), S::Baked);
  NavMeshSources finer = floor;
  finer.settings.cellSize = 0.1f;
  EXPECT_EQ(Load(finer), S::Baked);
  EXPECT_NE(NavMeshCache::Key(floor), NavMeshCache::Key(moved));
}

TEST_F(NavMeshCacheTest, UnusableCacheFilesAreBakedAgain) {
  using S = NavMeshCache::Source;
  NavMeshSources floor = Floor(20.0f);
  // The name comes from the key, so the bad bytes land in the very file the cache will open for
  // this floor.
  const std::string path = folder_ + "/" + NavMeshCache::FileName(NavMeshCache::Key(floor));
  for (const std::string& bytes : {std::string(""), std::string("not a mesh"), std::string(4096, '\xff')}) {
    NavMeshCache::ClearMemory();
    // The stream is a temporary, closed at the end of the statement, so the bytes are on file
    // before Load runs.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(Load(floor), S::Baked) << bytes.size() << " bytes";
    NavMeshCache::ClearMemory();
    EXPECT_EQ(Load(floor), S::File) << "the bake replaced the bad file";
  }
  // A whole file cut short.
  auto size = std::filesystem::file_size(path);
  // The first half is still a genuine mesh file, so only noticing the missing end can reject it.
  std::filesystem::resize_file(path, size / 2);
  NavMeshCache::ClearMemory();
  EXPECT_EQ(Load(floor), S::Baked);
}

}  // namespace
}  // namespace hl
