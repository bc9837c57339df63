// The build positions of the game's scenes.
#include "scenes/SceneTable.h"

#include "platform/core/World.h"
#include "scenes/DemoScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/NativeAdBillboard.h"
#include "scenes/PromoPreviewScene.h"
#include "scenes/SampleScenes.h"
#include "scenes/StartUpScene.h"
#include "startup/LoadingSplashPrivacy.h"

namespace hl {

namespace {

// Registers the game's scenes by walking one constant table and calling each row's function with
// the world and that row's position. Functions that take the world go into the table directly; the
// two wrappers here adapt those that take its scene list instead. GameSceneTable hands out a view
// of the same array, so readers and registration cannot disagree.
void RegisterDemo(World& world, int position) { RegisterDemoScene(world.scenes(), position); }
void RegisterBillboardPreview(World& world, int position) { RegisterBillboardPreviewScene(world.scenes(), position); }

// A row may claim several positions: RegisterSampleScenes at 5 takes 5, 6 and 7, so the next row
// starts at 8.
constexpr SceneSlot kSlots[] = {
    {kFirstScenePosition, "StartUp", RegisterStartUpScene},
    {kLoadingScenePosition, "Loading", RegisterLoadingScene},
    {2, "MainMenu", RegisterMainMenuScene},
    {3, "GamePlay", RegisterGamePlayScene},
    {4, "EngineDemo", RegisterDemo},
    {5, "FirstScene, SecondScene (6), Pause (7)", RegisterSampleScenes},
    {8, "BillboardPreview", RegisterBillboardPreview},
    {9, "Panels", RegisterPanelsScene},
    {20, "PromoPreview", RegisterPromoPreviewScene},
};

// The start-up consent opens the loading scene by its position.
static_assert(LoadingSplashPrivacy::kNextBuildIndex == kLoadingScenePosition);

}  // namespace

std::span<const SceneSlot> GameSceneTable() { return kSlots; }

void RegisterGameScenes(World& world) {
  for (const SceneSlot& slot : kSlots) slot.registerAt(world, slot.position);
}

}  // namespace hl
