// Layout of the daily-reward pop-up in canvas units of a 1920 x 1080 screen,
// with larger controls on a phone's small screen (see UiRect::SetCompact).
#include "scenes/DailyRewardPanel.h"

#include <string>

#include "rewards/DailyRewardCalendar.h"
#include "rewards/DailyRewardDoubleWork.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace hl {
namespace {

// Builds the pop-up as a tree of objects and wires two components into it. The calendar sits on
// the outer panel and gets the prize label, claim button and result panel; the doubling component
// sits on the result panel and gets its own button, bar and counter. Each button stores a target
// component and an operation name, which has to match a name bound in that component's Describe.
// The finished panel is left hidden, and its calendar is returned so the caller can open it.
const glm::vec4 kPanel{0.08f, 0.1f, 0.16f, 0.94f};
const glm::vec4 kButton{0.95f, 0.75f, 0.1f, 1.0f};
const glm::vec4 kDark{0.1f, 0.1f, 0.1f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

GameObject* Element(Scene& scene, GameObject* parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
  GameObject* o = scene.CreateObject(name, parent);
  o->AddComponent<UiRect>()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f}).SetSize(size).SetPosition(position);
  return o;
}

UiText* Label(Scene& scene, GameObject* parent, const std::string& name, const std::string& text, float size,
              glm::vec4 colour) {
  // Anchors at opposite corners with zero extra size make the label fill its parent, so the parent
  // sets the text area. That is why the prize and the counter each get a sized Element first.
  GameObject* o = scene.CreateObject(name, parent);
  o->AddComponent<UiRect>()->SetAnchors({0, 0}, {1, 1}).SetSize({0, 0});
  auto* t = o->AddComponent<UiText>();
  t->text = text;
  t->fontSize = size;
  t->color = colour;
  return t;
}

GameObject* Button(Scene& scene, GameObject* parent, const std::string& name, const std::string& label,
                   glm::vec2 position, glm::vec2 size, Component* target, const char* op) {
  GameObject* o = Element(scene, parent, name, position, size);
  o->AddComponent<UiImage>()->color = kButton;
  o->AddComponent<UiButton>()->AddOperation(target, op);
  Label(scene, o, name + "Label", label, 40.0f, kDark);
  return o;
}

}  // namespace

DailyRewardCalendar* BuildDailyRewardPanel(Scene& scene, GameObject* canvas) {
  GameObject* panel = Element(scene, canvas, "DailyRewardPanel", {0, 0}, {900, 640});
  panel->AddComponent<UiImage>()->color = kPanel;
  auto* calendar = panel->AddComponent<DailyRewardCalendar>();

  GameObject* title = Element(scene, panel, "DailyTitle", {0, 250}, {800, 80});
  // The compact close button spans x 305 to 445, and the normal title reaches 400. At 600 wide and
  // shifted 70 left, the title ends at 230.
  title->GetComponent<UiRect>()->SetCompact({0.5f, 0.5f}, {-70, 250}, {600, 80});  // clear of the larger close
  Label(scene, title, "DailyTitleText", "DAILY PRIZE", 56.0f, kWhite);
  // Empty here because the calendar's Refresh writes the prize or the waiting message.
  calendar->PrizeText = Label(scene, Element(scene, panel, "DailyPrize", {0, 130}, {800, 90}), "DailyPrizeText", "",
                              64.0f, kButton);
  calendar->ClaimButton = Button(scene, panel, "DailyClaimButton", "CLAIM", {0, 0}, {360, 110}, calendar, "OnClaimClick");
  calendar->ClaimButton->GetComponent<UiRect>()->SetCompact({0.5f, 0.5f}, {0, 0}, {360, 140});
  Button(scene, panel, "DailyCloseButton", "X", {400, 270}, {80, 80}, calendar, "Close")
      ->GetComponent<UiRect>()
      ->SetCompact({0.5f, 0.5f}, {375, 250}, {140, 140});

  // The doubling offer, opened by a claim.
  GameObject* result = Element(scene, panel, "DailyResultPanel", {0, -190}, {820, 220});
  result->AddComponent<UiImage>()->color = {0.15f, 0.18f, 0.26f, 1.0f};
  auto* doubling = result->AddComponent<DailyRewardDoubleWork>();
  doubling->doubleButton = Button(scene, result, "DailyDoubleButton", "DOUBLE IT", {-120, 20}, {420, 110}, doubling,
                                  "DailyRewardDouble");
  doubling->doubleButton->GetComponent<UiRect>()->SetCompact({0.5f, 0.5f}, {-120, 30}, {420, 140});
  GameObject* bar = Element(scene, result, "DailyDoubleBar", {0, -75}, {760, 24});
  auto* fill = bar->AddComponent<UiImage>();
  fill->color = kButton;
  fill->fillMethod = UiImage::FillMethod::Horizontal;
  doubling->barimage = fill;
  // The starting "5" matches kOfferSeconds; the countdown then rewrites the text from its counter,
  // so change both together.
  doubling->counterText =
      Label(scene, Element(scene, result, "DailyDoubleCounter", {230, 20}, {120, 110}), "DailyDoubleCounterText", "5",
            64.0f, kWhite);
  calendar->ResultPanel = result;
  // The offer has its own inactive flag, so showing the outer panel later does not show it; Claim
  // does.
  result->SetActive(false);
  panel->SetActive(false);
  return calendar;
}

}  // namespace hl
