// What the minimap shows around the dog.
#include "platform/ui/MinimapOverlay.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/MinimapMarker.h"

namespace hl {
namespace {

TEST(MinimapOverlayTest, ActiveMarkersAppearAroundTheTargetWithItsHeadingUp) {
  World world;
  auto* map = world.CreateObject("Minimap")->AddComponent<MinimapOverlay>();
  map->worldRadius = 10;
  GameObject* dog = world.CreateObject("Dog");
  dog->transform.SetPosition({5, 0, 5});
  dog->transform.SetEulerAngles({0, 90, 0});  // facing +x
  map->SetTarget(&dog->transform);

  GameObject* bag = world.CreateObject("Bag");
  bag->transform.SetPosition({10, 0, 5});  // 5 ahead of the dog
  auto* bagMarker = bag->AddComponent<MinimapMarker>();
  GameObject* far = world.CreateObject("Officer");
  far->transform.SetPosition({5, 0, -95});  // 100 to the dog's right
  far->AddComponent<MinimapMarker>();

  auto blips = map->Blips();
  ASSERT_EQ(blips.size(), 2u);
  EXPECT_EQ(blips[0].marker, bagMarker);
  EXPECT_NEAR(blips[0].position.x, 0.0f, 1e-4f);
  EXPECT_NEAR(blips[0].position.y, 0.5f, 1e-4f) << "ahead is up";
  EXPECT_FALSE(blips[0].clamped);
  EXPECT_TRUE(blips[1].clamped);
  EXPECT_NEAR(blips[1].position.x, 1.0f, 1e-4f) << "held on the right rim";

  bagMarker->SetActive(false);
  far->SetActive(false);
  EXPECT_TRUE(map->Blips().empty());

  map->rotateWithTarget = false;
  EXPECT_NEAR(map->ToMap({10, 0, 5}).x, 0.5f, 1e-4f) << "north-up map: +x is right";
}

// Each pixel of the view shows the plan's cell under its centre, also just
// off the plan's near sides, where a cell index rounded towards zero would
// wrongly show the first row or column of the plan.
TEST(MinimapOverlayTest, ViewShowsThePlanCellUnderEachPixel) {
  World world;
  auto* map = world.CreateObject("Minimap")->AddComponent<MinimapOverlay>();
  // A square turned 45 degrees: its corners reach the plan's edges, so the
  // edge cells there are the square's colour and the ground past them not.
  const glm::vec4 road{1, 0, 0, 1}, grass{0, 0, 1, 1};
  map->SetPlan({{{0, 0}, {4, 4}, 45.0f, road}}, grass, 0.5f);
  map->worldRadius = 2;
  GameObject* dog = world.CreateObject("Dog");
  map->SetTarget(&dog->transform);
  auto pixelOf = [](glm::vec4 c) {
    return glm::ivec4(std::lround(c.r * 255), std::lround(c.g * 255), std::lround(c.b * 255), std::lround(c.a * 255));
  };
  struct View {
    glm::vec3 at;
    float yaw;
    bool turns;
  };
  for (const View& v : {View{{-2.5f, 0, 0}, 0, false}, View{{0.3f, 0, -2.4f}, 30, true}}) {
    dog->transform.SetPosition(v.at);
    dog->transform.SetEulerAngles({0, v.yaw, 0});
    map->rotateWithTarget = v.turns;
    constexpr int kPixels = 32;
    RenderTexturePtr view = map->View(kPixels);
    ASSERT_TRUE(view);
    const RenderBitmap& bitmap = view->bitmap();
    ASSERT_EQ(bitmap.width, kPixels);
    const float a = glm::radians(v.turns ? map->targetHeading() : 0.0f), c = std::cos(a), s = std::sin(a);
    int shown[2] = {0, 0};
    for (int j = 0; j < kPixels; ++j)
      for (int i = 0; i < kPixels; ++i) {
        glm::vec2 d = glm::vec2((i + 0.5f) / kPixels * 2 - 1, 1 - (j + 0.5f) / kPixels * 2) * map->worldRadius;
        glm::vec2 ground{v.at.x + c * d.x + s * d.y, v.at.z - s * d.x + c * d.y};
        // Pixels whose centre is on a cell's edge may fall either side.
        glm::vec2 cell = (ground - glm::vec2(-2.0f * std::sqrt(2.0f))) / 0.5f;
        if (std::abs(cell.x - std::round(cell.x)) < 1e-3f || std::abs(cell.y - std::round(cell.y)) < 1e-3f) continue;
        const uint8_t* p = &bitmap.rgba[(static_cast<std::size_t>(j) * kPixels + i) * 4];
        const glm::vec4 expected = map->PlanColorAt(ground);
        ASSERT_EQ(glm::ivec4(p[0], p[1], p[2], p[3]), pixelOf(expected)) << "pixel " << i << "," << j;
        ++shown[expected == road ? 0 : 1];
      }
    EXPECT_GT(shown[0], 0);
    EXPECT_GT(shown[1], 0);
  }
}

}  // namespace
}  // namespace hl
