// The criminal: walks a loop of waypoints with its navigation agent, runs
// when the dog comes near or when it passes a metal detector, and makes the
// mission fail when it reaches a hiding point.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class NavigationAgent;

class Patrol : public Component {
  HL_COMPONENT(Patrol)
 public:
  static constexpr float kRunSpeed = 3.0f;
  static constexpr float kSwitchDistance = 0.5f;

  std::vector<Transform*> points;
  int destPoint = 0;
  NavigationAgent* agent = nullptr;

  static Patrol* Instance() { return instance_.Get(); }

  void OnCreate() override { instance_ = this; }
  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerEnter(Collider& other) override;

  void Run();
  void GotoNextPoint();

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;

 private:
  static Ref<Patrol> instance_;
};

}  // namespace hl
