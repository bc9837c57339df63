// The game's own sound clips, synthesized in code so the game ships no
// recorded audio: short effects and two music loops.
//
// Names: "ButtonClick", "DogBark", "MetalBeep", "Failure", "Success",
// "MenuMusic", "GamePlayMusic".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hl {

class AudioClipLibrary {
 public:
  // The named clip (made once, then shared); null with an error line for
  // an unknown name.
  static AudioClipRef Get(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace hl
