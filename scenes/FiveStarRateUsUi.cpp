// Canvas units of a 1920 x 1080 screen; the stars are text glyphs that the
// component lights. The component reads the store each time its pop-up is
// enabled or opened, so nothing is read while the scene is built.
#include "scenes/FiveStarRateUsUi.h"

#include <string>

#include "menu/FiveStarRateUs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "scenes/SceneUi.h"

namespace hl {

using namespace sceneui;

FiveStarRateUs* BuildFiveStarRateUs(Scene& scene, GameObject* popUp, GameObject* leave) {
  auto* rate = popUp->AddComponent<FiveStarRateUs>();
  const glm::vec2 top{0.5f, 1.0f}, center{0.5f, 0.5f}, bottom{0.5f, 0.0f};
  rate->MessageText =
      Text(Element(scene, popUp, "RateUsMessage", top, {0, -110}, {940, 150}), "Enjoying the game? Rate us!", 54.0f);
  for (int i = 0; i < FiveStarRateUs::kStarCount; ++i) {
    const std::string name = "RateUsStar" + std::to_string(i + 1);
    GameObject* star = Element(scene, popUp, name, center, {-320.0f + 160.0f * static_cast<float>(i), 30}, {140, 140});
    Image(star, {1.0f, 1.0f, 1.0f, 0.06f});
    auto* b = star->AddComponent<UiButton>();
    b->AddOperation(rate, "OnStarClick", i + 1);
    const auto at = static_cast<std::size_t>(i);
    rate->Stars[at] = b;
    rate->StarLabels[at] = Text(Stretched(scene, star, name + "Label"), "\u2606", 120.0f);
  }
  GameObject* ask = Stretched(scene, popUp, "RateUsAskControls");
  rate->AskControls = ask;
  rate->SubmitButton =
      Button(scene, ask, "RateUsSubmitButton", "SUBMIT", bottom, {180, 100}, {300, 110}, rate, "OnSubmitClick");
  Compact(rate->SubmitButton->gameObject(), bottom, {180, 100}, {300, 140});
  Compact(Button(scene, ask, "RateUsLaterButton", "LATER", bottom, {-180, 100}, {300, 110}, rate, "OnLaterClick")
              ->gameObject(),
          bottom, {-180, 100}, {300, 140});
  rate->LeaveControls = leave;
  return rate;
}

}  // namespace hl
