// `houndline play`: the game in a window, or N frames rendered off screen
// with the last one saved.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop/DesktopSession.h"

namespace hl {

class World;

struct PlayOptions {
  DesktopSessionOptions session;
  std::string scene;  // empty: where the game starts
  int mission = 0;    // 0: the default
  int dog = 0;
  // Runner lines to run once the scene has started (taps, advances, calls),
  // to reach a moment worth looking at.
  std::vector<std::string> lines;
};

// The runner `start` lines to try in order: the chosen scene (and mission
// and dog), else the start-up scene once the menus exist, else the mission
// scene with mission 1 and dog 1, else the front end's preview scene.
std::vector<std::string> PlayStartLines(World& world, const PlayOptions& options);

int RunPlayCommand(const PlayOptions& options);

}  // namespace hl
