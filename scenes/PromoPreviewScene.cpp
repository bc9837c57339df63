// The promotion preview scene.
#include "scenes/PromoPreviewScene.h"

#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "promo/VideoCrossPromotionHandler.h"
#include "scenes/PromoPreviewDriver.h"
#include "scenes/PromoViews.h"

namespace hl {
namespace {

// Registers a setting and a scene that shows the promotion views side by side with two buttons to
// start the hidden ones. While the scene is built, one video handler is created first and passed
// to the view builders, which store their widgets in it. The setting is read in the same step and
// becomes the name of the button that the driver presses after the start.
UiButton* PreviewButton(Scene& scene, GameObject* parent, const std::string& name, const std::string& label,
                        glm::vec2 position) {
  GameObject* o = scene.CreateObject(name, parent);
  o->AddComponent<UiRect>()->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f}).SetSize({360.0f, 90.0f}).SetPosition(position);
  o->AddComponent<UiImage>()->color = {0.95f, 0.75f, 0.1f, 1.0f};
  auto* b = o->AddComponent<UiButton>();
  GameObject* l = scene.CreateObject(name + "Label", o);
  l->AddComponent<UiRect>()->SetAnchors({0, 0}, {1, 1}).SetSize({0, 0});
  auto* t = l->AddComponent<UiText>();
  t->text = label;
  t->fontSize = 32.0f;
  t->color = {0.1f, 0.1f, 0.1f, 1.0f};
  return b;
}

}  // namespace

// The setting is read when the scene is built, so a change made while the scene is running shows
// only after it is built again. The setter keeps a reference to the application, which must
// outlive it.
void RegisterPromoPreviewScene(World& world, int buildIndex) {
  Application& app = world.app();
  app.RegisterSetting(
      "promo.preview",
      [&app](const std::string& v) {
        // Rejecting comes before storing, so a wrong value leaves the earlier one in place. Empty
        // is accepted as the way to turn the press off.
        if (v != "" && v != "loading" && v != "fullscreen") return false;
        app.SetString("promo.preview", v);
        return true;
      },
      "loading|fullscreen: the preview scene presses that button after 1 s");
  world.scenes().Register(kPromoPreviewSceneName, buildIndex, [](SceneBuild& build) {
    build.Step([&build] {
      Scene& scene = build.scene();
      GameObject* canvas = scene.CreateObject("PromoCanvas");
      canvas->AddComponent<UiCanvas>();
      GameObject* backdrop = scene.CreateObject("PromoBackdrop", canvas);
      backdrop->AddComponent<UiRect>()->SetAnchors({0, 0}, {1, 1}).SetSize({0, 0});
      backdrop->AddComponent<UiImage>()->color = {0.16f, 0.22f, 0.3f, 1.0f};

      auto place = [&scene, canvas](const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        GameObject* o = scene.CreateObject(name, canvas);
        // Both anchors are the same point, so the size is the object's full size and not an
        // addition to a stretched span.
        o->AddComponent<UiRect>()->SetAnchors(anchor, anchor).SetSize(size).SetPosition(position);
        return o;
      };
      VideoCrossPromotionHandler* video = CreateVideoPromotion(scene, nullptr);
      BuildMoreAppsPage(scene, place("PreviewMoreAppsPlace", {0.0f, 0.5f}, {420.0f, 0.0f}, {780.0f, 960.0f}), 5);
      BuildHomePromotion(scene, place("PreviewHomePlace", {1.0f, 0.0f}, {-260.0f, 180.0f}, {460.0f, 300.0f}), video);
      GameObject* loading = place("PreviewLoadingPlace", {0.5f, 1.0f}, {360.0f, -300.0f}, {760.0f, 560.0f});
      BuildLoadingPromotion(scene, loading, video);
      // Hidden only after its views are built and wired; the button's listener below shows the
      // place again.
      loading->SetActive(false);
      BuildFullScreenPromotion(scene, nullptr, video);

      UiButton* showLoading =
          PreviewButton(scene, canvas, "PreviewLoadingButton", "Loading promotion", {120.0f, 200.0f});
      showLoading->AddListener([loading] { loading->SetActive(true); });
      showLoading->AddOperation(video, "PlayLoadingCrossPromotion");
      UiButton* full = PreviewButton(scene, canvas, "PreviewFullScreenButton", "Full-screen promotion", {120.0f, 90.0f});
      full->AddOperation(video, "PlayFullScreenPromoVideo");

      // The setting, or for picture runs the HOUNDLINE_PROMO_PREVIEW variable.
      const char* env = std::getenv("HOUNDLINE_PROMO_PREVIEW");
      // The variable is only the default for a missing setting. It does not pass the setter's
      // check, but an unknown value matches neither comparison below, so the name stays empty and
      // nothing is pressed.
      std::string preview = World::Current()->app().GetString("promo.preview", env ? env : "");
      auto* driver = canvas->AddComponent<PromoPreviewDriver>();
      if (preview == "loading") driver->Press = "PreviewLoadingButton";
      if (preview == "fullscreen") driver->Press = "PreviewFullScreenButton";
    });
  });
}

}  // namespace hl
