// What the minimap shows around the dog.
#include "platform/ui/MinimapOverlay.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace hl
