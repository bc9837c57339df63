// The mission scene's minimap against the level the player sees: every box
// of the level file is drawn on the plan where its collider stands, turned
// the same way, and the drawn map puts on the right what the camera shows on
// the right.
#include "scenes/GamePlayScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/MinimapOverlay.h"
#include "tests/mission/MissionFixture.h"

namespace hl {
namespace {

// A box of the level as the physics has it: its collider on its object.
struct PlacedBox {
  std::string name;
  Transform* at = nullptr;
  glm::vec3 half{0.0f};

  glm::vec2 Point(float sx, float sz) const {
    glm::vec3 p = at->position() + at->right() * sx + at->forward() * sz;
    return {p.x, p.z};
  }
  bool Covers(glm::vec2 ground) const {
    glm::vec3 local = at->InverseTransformPoint({ground.x, 0.0f, ground.y});
    return std::abs(local.x) <= half.x && std::abs(local.z) <= half.z;
  }
};

std::vector<PlacedBox> LevelBoxes(int mission) {
  std::vector<PlacedBox> boxes;
  GameObject* level = LevelManager::Instance()->Levels[static_cast<std::size_t>(mission - 1)];
  for (GameObject* o : level->FindChild("Obstacles")->children()) {
    if (o->name == "BoundaryWall") continue;  // around the plan, not on it
    auto* c = o->GetComponent<Collider>();
    boxes.push_back({o->name, &o->transform, c->size * 0.5f});
  }
  return boxes;
}

MinimapOverlay& Map() { return *PlayUI::Instance()->MiniMap->GetComponent<MinimapOverlay>(); }

// Each box is drawn over its own footprint, in its own colour, up to its
// edges and not past them; where boxes overlap the later one shows.
void ExpectPlanMatchesBoxes(int mission) {
  SCOPED_TRACE("mission " + std::to_string(mission));
  MinimapOverlay& map = Map();
  ASSERT_TRUE(map.hasPlan());
  std::vector<PlacedBox> boxes = LevelBoxes(mission);
  ASSERT_FALSE(boxes.empty());
  glm::vec3 start = LevelsData::Instance()->DogStartPoint->transform.position();
  const glm::vec4 floor = map.PlanColorAt({start.x, start.z});
  GameObject* level = LevelManager::Instance()->Levels[static_cast<std::size_t>(mission - 1)];
  glm::vec3 size = level->FindChild("Ground")->GetComponent<Collider>()->size;
  const glm::vec2 ground{size.x * 0.5f, size.z * 0.5f};  // the walls stand past it
  auto lastOver = [&](glm::vec2 p) {
    const PlacedBox* top = nullptr;
    for (const PlacedBox& b : boxes)
      if (b.Covers(p)) top = &b;
    return top;
  };
  for (const PlacedBox& b : boxes) {
    SCOPED_TRACE(b.name);
    // Inside: the centre and a cell's width short of each corner; outside:
    // a little past each side.
    const float ix = std::max(0.0f, b.half.x - 0.45f), iz = std::max(0.0f, b.half.z - 0.45f);
    const float ox = b.half.x + 0.8f, oz = b.half.z + 0.8f;
    std::optional<glm::vec4> own;
    for (glm::vec2 s : {glm::vec2{0, 0}, glm::vec2{ix, iz}, glm::vec2{-ix, iz}, glm::vec2{ix, -iz}, glm::vec2{-ix, -iz}}) {
      glm::vec2 p = b.Point(s.x, s.y);
      if (lastOver(p) != &b) continue;  // a later box lies over this point
      if (!own) own = map.PlanColorAt(p);
      EXPECT_EQ(map.PlanColorAt(p), *own) << "inside at " << s.x << "," << s.y;
    }
    ASSERT_TRUE(own) << "every box shows somewhere";
    EXPECT_NE(*own, floor) << "drawn over the floor";
    for (glm::vec2 s : {glm::vec2{ox, 0}, glm::vec2{-ox, 0}, glm::vec2{0, oz}, glm::vec2{0, -oz}}) {
      glm::vec2 p = b.Point(s.x, s.y);
      if (!lastOver(p) && std::abs(p.x) < ground.x && std::abs(p.y) < ground.y) {
        EXPECT_EQ(map.PlanColorAt(p), floor) << "past side " << s.x << "," << s.y;
      }
    }
  }
}

TEST(GamePlaySceneTest, ShippedLevelsDrawEveryBoxWhereItsColliderStands) {
  for (int mission : {1, 5, 6, 11, 15}) {  // street, cabin, docks, airport, the largest
    test::MissionWorld m;
    m.Load(mission);
    ExpectPlanMatchesBoxes(mission);
  }
}

TEST(GamePlaySceneTest, TurnedBoxesAreDrawnTurnedTheWayTheyStand) {
  test::MissionWorld m;
  std::string path = m.data_.path() + "/levels.json";
  std::ofstream(path) << R"({"levels": [{"mission": 1, "setting": "street", "ground": [80, 80],
      "flags": {"IsHitLevel": true, "IsSuspiciousManGetLevel": true},
      "dogStart": {"at": [-30, -30], "yaw": 45},
      "criminal": {"at": [20, 20], "waypoints": [[20, 30], [30, 30], [30, 20]]},
      "criminalArea": {"at": [20, 20], "size": [8, 3, 8]},
      "hidingPoints": [{"at": [30, 20], "size": [4, 3, 4]}],
      "obstacles": [{"kind": "wall", "at": [0, 0], "size": [24, 3, 1], "yaw": 30},
                    {"kind": "building", "at": [-12, 14], "size": [10, 8, 4], "yaw": -70},
                    {"kind": "crate", "at": [0, 0], "size": [2, 1, 2], "yaw": 45}]}]})";
  m.world->app().SetString("levels", path);
  m.Load(1);
  ASSERT_EQ(LevelBoxes(1).size(), 3u) << "the fixture's level was built";
  ExpectPlanMatchesBoxes(1);
}

// Points beside the dog, seen through the dog camera and on the drawn map:
// the same side in both, and the map's pixel there in the plan's colour.
TEST(GamePlaySceneTest, TheDrawnMapShowsEachSideWhereTheCameraShowsIt) {
  test::MissionWorld m;
  m.Load(1);
  m.AdvanceTo(7.0);  // the dog camera has taken over
  Camera* cam = Camera::Active(*m.world);
  ASSERT_NE(cam, nullptr);
  Transform& dog = Player::Instance()->transform();
  MinimapOverlay& map = Map();
  constexpr int kPixels = 128;
  RenderTexturePtr view = map.View(kPixels);
  ASSERT_TRUE(view);
  const RenderBitmap& picture = view->bitmap();
  glm::mat4 vp = cam->ProjectionMatrix(16.0f / 9.0f) * cam->ViewMatrix();
  int seen = 0;
  for (float ahead : {6.0f, 14.0f, 24.0f})
    for (float side : {-18.0f, -9.0f, -3.0f, 3.0f, 9.0f, 18.0f}) {
      glm::vec3 p = dog.position() + dog.forward() * ahead + dog.right() * side;
      glm::vec4 clip = vp * glm::vec4(p.x, 0.0f, p.z, 1.0f);
      glm::vec2 onMap = map.ToMap(p);
      if (clip.w <= 0.0f || std::max(std::abs(onMap.x), std::abs(onMap.y)) >= 1.0f) continue;
      SCOPED_TRACE("ahead " + std::to_string(ahead) + ", side " + std::to_string(side));
      EXPECT_EQ(clip.x > 0.0f, onMap.x > 0.0f) << "the picture and the map agree on the side";
      EXPECT_EQ(onMap.x > 0.0f, side > 0.0f) << "the dog's right is the map's right";
      int i = static_cast<int>((onMap.x + 1.0f) * 0.5f * kPixels);
      int j = static_cast<int>((1.0f - onMap.y) * 0.5f * kPixels);
      const uint8_t* px = &picture.rgba[(static_cast<std::size_t>(j) * kPixels + i) * 4];
      glm::vec4 want = map.PlanColorAt({p.x, p.z}) * 255.0f;
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(px[k], want[k], 1.0f) << "channel " << k;
      ++seen;
    }
  EXPECT_GE(seen, 12);
}

}  // namespace
}  // namespace hl
