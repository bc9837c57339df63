// The game's scenes by build position: the one table that says which scene
// sits where. Position 0 is the scene the application opens first; the
// start-up scene leads on to position 1 (the loading scene), which opens
// "MainMenu".
#pragma once

#include <span>

namespace hl {

class World;

struct SceneSlot {
  int position;
  const char* scenes;                    // what the slot registers, for readers
  void (*registerAt)(World&, int position);  // may register several scenes from `position` on
};

inline constexpr int kFirstScenePosition = 0;
inline constexpr int kLoadingScenePosition = 1;

// Every slot, in position order.
std::span<const SceneSlot> GameSceneTable();
// Registers every scene of the table on the world.
void RegisterGameScenes(World& world);

}  // namespace hl
