// Reads the level file into fifteen layouts. Bad data never stops the game:
// each fault is an error line naming the mission and the field, the field
// keeps its default, and a mission the file lacks gets a plain fallback
// level so the scene always holds one level object per mission.
#pragma once

#include <string>
#include <vector>

#include "scenes/GamePlayLayout.h"

namespace hl {

class GamePlayLayoutReader {
 public:
  static constexpr int kMissions = 15;

  // The level file that ships with the game; the "levels" application
  // setting points elsewhere.
  static std::string DefaultPath();

  static std::vector<LevelLayout> ReadFile(const std::string& path);
  static std::vector<LevelLayout> Parse(const std::string& text, const std::string& source = "levels");
  // The level a missing or unreadable entry gets.
  static LevelLayout Fallback(int mission);
};

}  // namespace hl
