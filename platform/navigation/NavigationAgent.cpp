// Steering along Detour's corner path. Speed rises with `acceleration`,
// drops at once when `speed` is lowered (so speed 0 holds the agent where
// it stands), and with auto-braking eases into the final corner. Each leg
// moves along the mesh surface, which also gives the agent its height.
#include "platform/navigation/NavigationAgent.h"

#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"

namespace hl {

namespace {
// Slack in world units when testing whether a step reaches a corner, so rounding leaves no sliver
// of a leg for the next step.
constexpr float kReached = 1e-3f;
}

bool NavigationAgent::SetDestination(glm::vec3 target) {
  // Checked before anything is stored, so a bad target leaves the earlier destination and path in
  // force.
  if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
    Log::Error("NavigationAgent on '" + gameObject()->name + "': destination is not a finite point; ignored");
    return false;
  }
  destination_ = target;
  pending_ = true;
  hasDestination_ = true;
  // The destination is already stored and pending here: the call returns false, yet Advance finds
  // the path once the scene has a mesh. Setting reportedNoMesh_ keeps Advance from logging the
  // same error again.
  if (!NavigationSystem::Of(world()).MeshFor(gameObject()->scene())) {
    Log::Error("NavigationAgent on '" + gameObject()->name + "': no navigation mesh in this scene");
    reportedNoMesh_ = true;
    return false;
  }
  return true;
}

void NavigationAgent::ResetPath() {
  corners_.clear();
  pending_ = false;
  // Without this, Warp or OnEnable would ask for a path to the old destination again.
  hasDestination_ = false;
  velocity_ = glm::vec3(0.0f);
}

bool NavigationAgent::Warp(glm::vec3 position) {
  NavMesh* mesh = NavigationSystem::Of(world()).MeshFor(gameObject()->scene());
  auto p = mesh ? mesh->NearestPoint(position) : std::nullopt;
  if (!p) {
    Log::Error("NavigationAgent on '" + gameObject()->name + "': no navigation mesh near the warp point");
    return false;
  }
  transform().SetPosition(*p + glm::vec3(0, baseOffset, 0));
  corners_.clear();
  velocity_ = glm::vec3(0.0f);
  placed_ = true;
  // The old corners led from the old place, so a kept destination needs a new path from here.
  if (hasDestination_) pending_ = true;
  return true;
}

float NavigationAgent::remainingDistance() const {
  if (corners_.empty()) return 0.0f;
  // Corners lie on the mesh while the transform sits baseOffset above it; without the subtraction
  // the first leg would count that height.
  glm::vec3 at = transform().position() - glm::vec3(0, baseOffset, 0);
  float d = 0;
  for (const glm::vec3& c : corners_) {
    d += glm::length(c - at);
    at = c;
  }
  return d;
}

void NavigationAgent::OnEnable() {
  // Placed on the mesh again at its next step, and the path found anew from
  // wherever the object stands now.
  placed_ = false;
  if (hasDestination_) pending_ = true;
  NavigationSystem::Of(world()).Track(*this);
}

void NavigationAgent::OnDisable() {
  velocity_ = glm::vec3(0.0f);
  // Of() installs the system when it is missing, so its presence is tested first; disabling an
  // agent must not add one.
  if (World* w = &world(); w->GetSystem<NavigationSystem>()) NavigationSystem::Of(*w).Untrack(*this);
}

bool NavigationAgent::Place(NavMesh& mesh) {
  glm::vec3 at = transform().position() - glm::vec3(0, baseOffset, 0);
  auto p = mesh.NearestPoint(at);
  if (!p) return false;
  transform().SetPosition(*p + glm::vec3(0, baseOffset, 0));
  placed_ = true;
  return true;
}

void NavigationAgent::Advance(NavMesh* mesh, float dt) {
  if (!mesh) {
    if (pending_ && !reportedNoMesh_) {
      Log::Error("NavigationAgent on '" + gameObject()->name + "': no navigation mesh in this scene");
      reportedNoMesh_ = true;
    }
    return;
  }
  reportedNoMesh_ = false;
  // Tried again on each step until the mesh has a point near enough; the flag limits the error to
  // one line per failure spell.
  if (!placed_ && !Place(*mesh)) {
    if (!reportedOffMesh_) Log::Error("NavigationAgent on '" + gameObject()->name + "': not near the navigation mesh");
    reportedOffMesh_ = true;
    return;
  }
  reportedOffMesh_ = false;
  glm::vec3 pos = transform().position() - glm::vec3(0, baseOffset, 0);
  if (pending_) {
    // An empty result also clears pending_, so the search is not repeated until SetDestination,
    // Warp or OnEnable asks again.
    corners_ = mesh->FindPath(pos, destination_);
    pending_ = false;
  }
  float current = std::min(glm::length(velocity_), std::max(0.0f, speed));
  // Comes after the path search, so a stopped agent still gets its corners. Zeroing the velocity
  // makes it accelerate from rest when released.
  if (corners_.empty() || isStopped || speed <= 0.0f) {
    velocity_ = glm::vec3(0.0f);
    return;
  }

  float remaining = remainingDistance();
  float travel = std::max(0.0f, remaining - std::max(0.0f, stoppingDistance));
  float desired = speed;
  // The highest speed that can still brake to zero within travel, from v² = 2·a·d. With
  // acceleration 8 and 0.25 units left it is 2; with 1 unit left it is 4, so a speed of 3.5 still
  // rules.
  if (autoBraking && acceleration > 0) desired = std::min(desired, std::sqrt(2.0f * acceleration * travel));
  // Braking and a lowered speed take effect at once; speeding up takes time.
  float next = acceleration > 0 ? std::min(current + acceleration * dt, desired) : desired;
  // Capped by travel so that a long step cannot carry the agent inside stoppingDistance.
  float step = std::min(next * dt, travel);

  glm::vec3 start = pos;
  // One step may pass several corners; what is left after a leg is spent on the next one.
  while (step > 0 && !corners_.empty()) {
    glm::vec3 to = corners_.front();
    glm::vec3 leg = to - pos;
    float len = glm::length(leg);
    if (len <= step + kReached) {
      pos = mesh->MoveAlongSurface(pos, to);
      // Compared in x and z only, since the height comes from the mesh surface and may differ from
      // the corner's.
      glm::vec2 miss(to.x - pos.x, to.z - pos.z);
      if (glm::length(miss) > 0.05f) {  // blocked: keep the corner
        step = 0;
        break;
      }
      pos.x = to.x;
      pos.z = to.z;
      // May fall just below zero because of kReached, which ends the loop.
      step -= len;
      corners_.erase(corners_.begin());
      continue;
    }
    pos = mesh->MoveAlongSurface(pos, pos + leg * (step / len));
    step = 0;
  }
  glm::vec3 moved = pos - start;
  // Taken from the distance really covered, so a blocked agent loses its speed and the next step
  // accelerates from that lower value.
  velocity_ = dt > 0 ? moved / dt : glm::vec3(0.0f);
  transform().SetPosition(pos + glm::vec3(0, baseOffset, 0));

  glm::vec3 flat(moved.x, 0, moved.z);
  if (updateRotation && glm::length(flat) > 1e-5f) {
    // Yaw 0 faces +z and 90 faces +x, hence x as the first argument.
    float want = glm::degrees(std::atan2(flat.x, flat.z));
    float have = transform().eulerAngles().y;
    // Picks the shorter way round: want 170 and have -170 differ by 340, which becomes -20. At 120
    // degrees per second and a step of 0.02 s, the clamp then allows 2.4 degrees of it.
    float diff = std::remainder(want - have, 360.0f);
    float turn = std::clamp(diff, -angularSpeed * dt, angularSpeed * dt);
    transform().SetEulerAngles({0.0f, have + turn, 0.0f});
  }
}

void NavigationAgent::Describe(OpBinder& b) {
  b.Action("ResetPath", [this] { ResetPath(); });
}

void NavigationAgent::Inspect(Inspector& in) {
  in.Field("enabled", enabled());
  in.Field("speed", speed);
  in.Field("remainingDistance", remainingDistance());
  in.Field("pathPending", pending_);
  in.Field("hasPath", hasPath());
  in.Field("autoBraking", autoBraking);
  in.Field("stoppingDistance", stoppingDistance);
}

}  // namespace hl
