// A service that the world steps with its frame (physics, tweens,
// animation). Where each hook runs is written down in FrameOrder.h.
#pragma once

namespace hl {

class World;
class GameObject;
class Component;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void OnPhysicsStep(World&, double /*fixedDelta*/) {}
  virtual void OnFrame(World&) {}
  virtual void OnLateFrame(World&) {}
  // Called before a component is deleted, so systems drop what they hold.
  virtual void OnComponentDestroyed(Component&) {}
  // Called when an object leaves the hierarchy's active set.
  virtual void OnObjectDeactivated(GameObject&) {}
};

}  // namespace hl
