// A world with the game installed, the progress object started and the
// mission scene loaded for a chosen mission and dog; helpers to step it and
// to reach the mission's objects.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <glm/geometric.hpp>

#include "app/GameSetup.h"
#include "mission/LevelManager.h"
#include "mission/LevelsData.h"
#include "mission/PlayUI.h"
#include "mission/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/Collider.h"
#include "platform/ui/TouchAxes.h"
#include "platform/ui/UiText.h"
#include "scenes/GamePlayScene.h"
#include "state/GameManager.h"
#include "state/ProgressRunner.h"

#include "tests/tools/TempDataFolder.h"

namespace hl::test {

class MissionWorld {
 public:
  // A world on a fresh temporary data folder, or on the options given (a
  // test that brings its own folder).
  explicit MissionWorld(std::optional<WorldOptions> options = std::nullopt)
      : world(std::make_unique<World>(options ? std::move(*options) : Options(data_))) {
    Log::Clear();
    InstallGame(*world);
    CreateGameManagerObject(*world);
    world->ApplyEndOfFrame();
    world->Step(1.0 / 60.0);
  }

  GameManager& gm() { return *GameManager::Instance(); }

  // Chooses and loads; afterwards the scene is at time 0 of the mission.
  void Load(int mission, int dog = 1) {
    ASSERT_TRUE(gm().SelectLevelById(mission));
    ASSERT_TRUE(gm().SelectDogById(dog));
    world->scenes().LoadScene(kGamePlaySceneName);
    world->ApplyEndOfFrame();
    start = world->time().now();
    ASSERT_NE(LevelManager::Instance(), nullptr);
  }

  // Steps 1/60 s frames until `seconds` of real time have passed.
  void Advance(double seconds) {
    long frames = static_cast<long>(seconds * 60.0 + 0.5);
    for (long i = 0; i < frames; ++i) world->Step(1.0 / 60.0);
  }
  // To a moment of the mission's scaled clock, counted from the load.
  void AdvanceTo(double missionSeconds) {
    while (world->time().now() - start + 1e-6 < missionSeconds) world->Step(1.0 / 60.0);
  }

  void Axes(float h, float v) {
    TouchAxes::SetAxis(*world, TouchAxes::kHorizontal, h);
    TouchAxes::SetAxis(*world, TouchAxes::kVertical, v);
  }

  PlayUI& ui() { return *PlayUI::Instance(); }
  LevelsData& level() { return *LevelsData::Instance(); }
  LevelManager& lm() { return *LevelManager::Instance(); }
  GameObject* criminal() { return level().CriminalTarget; }
  NavigationAgent* criminalAgent() { return criminal()->GetComponent<NavigationAgent>(); }
  std::string timer() { return ui().TimeText->text; }

  // Puts the playing dog `metres` behind the criminal, facing him (or
  // turned by `turn` degrees), at rest.
  void DogBehindCriminal(float metres, float turn = 0.0f) {
    GameObject* dog = Player::Instance()->gameObject();
    Transform& c = criminal()->transform;
    glm::vec3 back = c.forward();
    back.y = 0;
    back = glm::length(back) > 0 ? glm::normalize(back) : glm::vec3{0, 0, 1};
    glm::vec3 at = c.position() - back * metres;
    at.y = 0.0f;
    dog->transform.SetPosition(at);
    dog->transform.LookAt({c.position().x, 0.0f, c.position().z});
    if (turn != 0.0f) dog->transform.Rotate({0.0f, turn, 0.0f});
  }

  // Holds the criminal where he is.
  void FreezeCriminal() { criminalAgent()->speed = 0.0f; }

  static WorldOptions Options(const TempDataFolder& folder) {
    WorldOptions o;
    o.dataFolder = folder.path();  // every world has a real data folder
    return o;
  }

  TempDataFolder data_;
  std::unique_ptr<World> world;
  double start = 0;
};

}  // namespace hl::test
