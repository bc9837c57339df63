// The layout of one mission's level object as the level file describes it:
// where the dog starts, the intro camera, the criminal and his waypoint
// loop, the zones, the bag and officer, the policeman and the obstacles.
// Positions are local to the level (y up, metres); the scene builder places
// each level at its own origin.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace hl {

struct LayoutPlacement {
  glm::vec3 at{0.0f};
  float yaw = 0.0f;  // degrees, 0 faces +z
};

// A box on the ground: `at` is the centre of its footprint.
struct LayoutBox {
  std::string kind;  // "building", "seat", "counter", "wall", "container", ...
  glm::vec3 at{0.0f};
  glm::vec3 size{1.0f};
  float yaw = 0.0f;
};

struct LayoutCriminal {
  LayoutPlacement start;
  float speed = 2.0f;     // the agent's speed before anything makes him run
  bool tagged = true;     // his contacts count (metal detectors, hiding points)
  bool patrolling = false;  // walks from the scene start, without the hand-over
  std::vector<glm::vec3> waypoints;
};

struct LevelLayout {
  int mission = 0;
  std::string title;
  std::string setting;  // "street", "airport", "airplane", "park", "docks"
  bool IsPoliceManMoving = false;
  bool IsSuspiciousManGetLevel = false;
  bool IsBagPickLevel = false;
  bool IsHitLevel = false;
  bool IsAirplaneLevel = false;
  glm::vec2 ground{60.0f, 60.0f};  // width (x) and depth (z)
  LayoutPlacement dogStart;
  glm::vec3 introCamera{0.0f, 8.0f, -10.0f};
  glm::vec3 introLookAt{0.0f};
  LayoutCriminal criminal;
  std::optional<LayoutBox> criminalArea;
  std::vector<LayoutBox> hidingPoints;
  std::vector<LayoutBox> metalDetectors;
  std::optional<LayoutPlacement> bag;
  std::optional<LayoutPlacement> officer;
  std::optional<LayoutPlacement> policeman;
  std::vector<LayoutPlacement> bystanders;  // people who turn toward the dog
  std::vector<LayoutBox> obstacles;
};

}  // namespace hl
