// The promotions' views before any picture has come (the first frame of a
// loading window, a video still opening): no blank white box where a
// video, icon or still will be.
#include "scenes/PromoViews.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/RenderUiPainter.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "promo/VideoCrossPromotionHandler.h"
#include "scenes/SceneUi.h"

namespace hl {
namespace {

// Builds the home and loading promotion views on one canvas, both on a handler that has been given
// no picture, and paints them at 1920x1080. The check then runs over the painted items rather than
// the scene objects, so it judges what would reach the screen.
TEST(PromoViewsTest, PicturePlacesShowNoBlankBoxBeforeTheirPicture) {
  Log::SetEcho(false);
  World world;
  world.scenes().Register("Views", 0, [](SceneBuild& b) {
    b.Step([&b] {
      Scene& scene = b.scene();
      GameObject* canvas = sceneui::Canvas(scene, "Canvas");
      auto* handler = scene.CreateObject("Promo")->AddComponent<VideoCrossPromotionHandler>();
      BuildHomePromotion(scene, sceneui::Element(scene, canvas, "Home", {0.25f, 0.5f}, {0, 0}, {600, 400}), handler);
      BuildLoadingPromotion(scene, sceneui::Element(scene, canvas, "Loading", {0.75f, 0.5f}, {0, 0}, {600, 400}),
                            handler);
    });
  });
  // No frame is stepped after the load, so the painter meets the views as the build step left
  // them.
  world.scenes().LoadScene("Views");
  world.ApplyEndOfFrame();
  UiSystem::Of(world).SetScreenSize({1920, 1080});
  RenderFrame frame;
  frame.width = 1920;
  frame.height = 1080;
  RenderUiPainter().Paint(world, nullptr, frame);
  // With nothing painted, the loop below would pass without checking a single item.
  ASSERT_FALSE(frame.ui.empty());
  for (const RenderUiItem& item : frame.ui) {
    if (item.kind != RenderUiItem::Kind::Image && item.kind != RenderUiItem::Kind::Rect) continue;
    // All conditions must hold together: a place that is tinted or faint passes. White at alpha
    // 0.4 is let through, and so is an opaque colour with red at 0.9.
    bool blankWhite = !item.texture && item.image.empty() && item.colour.r > 0.95f && item.colour.g > 0.95f &&
                      item.colour.b > 0.95f && item.colour.a > 0.5f;
    EXPECT_FALSE(blankWhite) << "a white box at " << item.rect.x << "," << item.rect.y << " size " << item.rect.w
                             << "x" << item.rect.h;
  }
}

}  // namespace
}  // namespace hl
