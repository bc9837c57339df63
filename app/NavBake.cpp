// houndline-navbake: bakes the navigation mesh of every mission level into a
// cache folder, so the game ships with them and a mission load finds its
// mesh instead of baking it in the loading frames. The build runs it after
// the levels change; a stale or missing file only means a bake at load.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/GameSetup.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshCache.h"
#include "scenes/GamePlayScene.h"
#include "state/GameManager.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
    std::fprintf(stderr, "usage: houndline-navbake --out FOLDER\n");
    return 2;
  }
  const std::string out = argv[2];
  hl::Log::SetEcho(false);
  try {
    hl::GameHooks hooks = hl::MakeGameHooks();
    // The scenes' components keep their caches in a data folder: a
    // temporary one, so the build's folder gets nothing but the meshes.
    struct Folder {
      std::string path = hl::MakeTempFolder("houndline-navbake-");
      ~Folder() { hl::RemoveFolder(path); }
    } data;
    hl::WorldOptions options;
    options.dataFolder = data.path;
    hl::World world(options);
    if (hooks.install) hooks.install(world);
    world.app().SetString("navmesh.cache", "");
    world.app().SetString("navmesh.write", out);
    if (hooks.createLongLived) hooks.createLongLived(world);
    world.ApplyEndOfFrame();
    world.Step(1.0 / 60.0);
    hl::GameManager* gm = hl::GameManager::Instance();
    if (!gm) {
      std::fprintf(stderr, "houndline-navbake: no progress object\n");
      return 1;
    }
    int baked = 0;
    for (int id = 1; id <= static_cast<int>(gm->LevelsDataList.size()); ++id) {
      if (!gm->SelectLevelById(id)) continue;
      if (!gm->SelectedDog) gm->SelectDogById(1);
      world.scenes().LoadScene(hl::kGamePlaySceneName);
      for (int frame = 0; frame < 5; ++frame) world.Step(1.0 / 60.0);
      ++baked;
    }
    std::printf("houndline-navbake: %d levels into %s\n", baked, out.c_str());
    return baked > 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "houndline-navbake: %s\n", e.what());
    return 1;
  }
}
