// Walks its object over the scene's navigation mesh toward a destination.
// The NavigationSystem moves agents in the physics step. A disabled agent
// (or one on an inactive object) does not move and keeps its destination;
// speed 0 holds it in place. Paths are found at the next step after a
// destination is set, so `pathPending()` is true from SetDestination until
// then.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace hl {

class NavMesh;

class NavigationAgent : public Component {
  HL_COMPONENT(NavigationAgent)

 public:
  float speed = 3.5f;          // units per second
  float acceleration = 8.0f;   // units per second squared
  float angularSpeed = 120.0f; // degrees per second, turning toward travel
  float stoppingDistance = 0.0f;
  bool autoBraking = true;     // slow down into the final corner
  bool updateRotation = true;
  float baseOffset = 0.0f;     // height of the object's origin above the mesh

  // Returns false (with an error line) when the scene has no mesh.
  bool SetDestination(glm::vec3 target);
  glm::vec3 destination() const { return destination_; }
  void ResetPath();
  // Puts the agent at the mesh point nearest `position`, dropping its path.
  bool Warp(glm::vec3 position);

  bool isStopped = false;  // keeps the path but does not move
  bool pathPending() const { return pending_; }
  bool hasPath() const { return !corners_.empty(); }
  // Distance along the path's remaining corners; 0 with no path.
  float remainingDistance() const;
  glm::vec3 velocity() const { return velocity_; }
  const std::vector<glm::vec3>& corners() const { return corners_; }

  void OnEnable() override;
  void OnDisable() override;
  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;

  // One step of steering and movement; called by the NavigationSystem.
  void Advance(NavMesh* mesh, float dt);

 private:
  bool Place(NavMesh& mesh);

  glm::vec3 destination_{0.0f};
  std::vector<glm::vec3> corners_;
  glm::vec3 velocity_{0.0f};
  bool pending_ = false;
  bool placed_ = false;
  bool hasDestination_ = false;
  bool reportedNoMesh_ = false;
  bool reportedOffMesh_ = false;
};

}  // namespace hl
