// The mission's follow camera. It rides behind the dog at a fixed offset in
// the dog's frame, but eases toward that place instead of being welded to
// it, looks a little ahead along the dog's horizontal velocity, and is
// pulled in front of the first wall between the dog and where it wants to
// be, so it never shows the inside of a building. It only reads the world:
// the dog steers in its own frame (CharacterController), so a headless run
// plays out the same with or without it.
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace hl {

class DogFollowCamera : public Component {
  HL_COMPONENT(DogFollowCamera)

 public:
  GameObject* Target = nullptr;           // the dog; the parent object when unset
  glm::vec3 Offset{0.0f, 2.4f, -4.8f};    // wanted place in the dog's frame
  float PivotHeight = 1.2f;               // the ray to the camera starts here above the dog
  float LookHeight = 0.9f;                // the camera looks at this height above the dog
  float FollowSharpness = 8.0f;           // 1/s: how fast the place catches up
  float LookAheadSeconds = 0.25f;         // lead along the velocity
  float MaxLookAhead = 2.0f;              // units
  float WallMargin = 0.3f;                // kept between the camera and a wall
  float ProbeRadius = 0.2f;               // the rays sample a sphere this wide

  // Where the camera wanted to be and how far it was pulled in, last frame.
  glm::vec3 wantedPosition() const { return wanted_; }
  bool pulledIn() const { return pulledIn_; }
  glm::vec3 lookPoint() const { return look_; }

  void OnStart() override;
  void OnEnable() override;
  void OnLateUpdate() override;
  void Inspect(Inspector& in) override;

 private:
  GameObject* Dog() const;
  void Follow(float dt);
  // Distance from `from` along `dir` that the camera may go, at most `length`.
  float ClearDistance(glm::vec3 from, glm::vec3 dir, float length) const;

  bool placed_ = false;
  glm::vec3 position_{0.0f};
  glm::vec3 wanted_{0.0f};
  glm::vec3 look_{0.0f};
  glm::vec3 lead_{0.0f};
  glm::vec3 lastDog_{0.0f};
  bool pulledIn_ = false;
};

}  // namespace hl
