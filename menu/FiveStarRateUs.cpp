// The rating is saved at once, so a rating given just before the game is
// closed is not asked for again.
#include "menu/FiveStarRateUs.h"

#include "sound/SoundManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"
#include "platform/ui/TweenService.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

namespace hl {
namespace {

// Runs the rating pop-up: it asks for one to five stars, saves the answer and ends on a closing
// message. Refresh picks the starting phase from the stored rating. While phase_ is "ask", star
// and submit presses take effect; ShowLeave sets "done", after which they only click.
// SelectedStars holds the current choice and StoredRating the saved one, with the preference store
// as the source that Refresh reads back.
void ClickSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}

const glm::vec4 kLitStar{1.0f, 0.8f, 0.15f, 1.0f};
const glm::vec4 kDarkStar{0.45f, 0.47f, 0.52f, 1.0f};

}  // namespace

// Returns 0 for "no usable rating", so callers need only test for a value above 0. A missing key
// gives 0 quietly; a stored 7, say, gives 0 with a warning.
int32_t FiveStarRateUs::ReadStoredRating(World& world) {
  PreferenceStore& prefs = world.prefs();
  if (!prefs.HasKey(kRatingKey)) return 0;
  int32_t stored = prefs.GetInt(kRatingKey, 0);
  if (stored < 1 || stored > kStarCount) {
    Log::Warning("FiveStarRateUs: stored rating \"RateUs\" = " + std::to_string(stored) +
                 " is outside 1..5; asking for a rating again");
    return 0;
  }
  return stored;
}

void FiveStarRateUs::OnEnable() { Refresh(); }

// With no stored rating this also drops an unsubmitted choice: the stars go dark and submit stays
// disabled until a star is pressed.
void FiveStarRateUs::Refresh() {
  StoredRating = ReadStoredRating(world());
  if (StoredRating > 0) {
    SelectedStars = StoredRating;
    ShowStars(StoredRating, false);
    ShowLeave("Thank you for rating us!");
    return;
  }
  phase_ = "ask";
  SelectedStars = 0;
  ShowStars(0, true);
  if (MessageText) MessageText->SetText("Enjoying the game? Rate us!");
  SetActive(AskControls, true);
  SetActive(LeaveControls, false);
  if (SubmitButton) SubmitButton->interactable = false;
}

void FiveStarRateUs::ShowStars(int lit, bool choosable) {
  for (int i = 0; i < kStarCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (Stars[at]) Stars[at]->interactable = choosable;
    if (UiText* label = StarLabels[at]) {
      // With lit = 3, indices 0 to 2 get the filled star and 3 and 4 the outline.
      label->SetText(i < lit ? "\u2605" : "\u2606");
      label->color = i < lit ? kLitStar : kDarkStar;
    }
  }
}

void FiveStarRateUs::ShowLeave(std::string message) {
  phase_ = "done";
  if (MessageText) MessageText->SetText(std::move(message));
  SetActive(AskControls, false);
  SetActive(LeaveControls, true);
}

void FiveStarRateUs::Open() {
  ClickSound();
  // Runs before the scaling starts, so the pop-up grows with its content already right. Close
  // shrinks the object without deactivating it here, so Open cannot count on OnEnable to refresh.
  Refresh();
  TweenService::Of(world()).ScaleTo(*gameObject(), glm::vec3{1.0f}, kPopUpSeconds);
}

void FiveStarRateUs::Close() {
  ClickSound();
  TweenService::Of(world()).ScaleTo(*gameObject(), glm::vec3{0.0f}, kPopUpSeconds);
}

void FiveStarRateUs::OnStarClick(int stars) {
  ClickSound();
  if (phase_ != "ask") return;
  if (stars < 1 || stars > kStarCount) {
    Log::Error("FiveStarRateUs: no star " + std::to_string(stars) + "; the stars are 1 to 5");
    return;
  }
  SelectedStars = stars;
  // The stars stay choosable, so the choice can still be changed before submitting.
  ShowStars(stars, true);
  if (SubmitButton) SubmitButton->interactable = true;
}

void FiveStarRateUs::OnSubmitClick() {
  // Nothing chosen yet: nothing to store (the control is greyed until then).
  if (phase_ != "ask" || SelectedStars < 1 || SelectedStars > kStarCount) {
    ClickSound();
    return;
  }
  PreferenceStore& prefs = world().prefs();
  prefs.SetInt(kRatingKey, SelectedStars);
  prefs.Save();
  StoredRating = SelectedStars;
  // Passing false locks the stars, so the display keeps matching what was saved.
  ShowStars(StoredRating, false);
  Log::Info("FiveStarRateUs: rated " + std::to_string(StoredRating) + " of 5");
  if (StoredRating >= kStoreRating) {
    // The host's rate operation plays this press's click itself.
    if (!StoreLinkHost || StoreLinkHost->CallOp(kStoreLinkOp, {}) != OpStatus::Ok) {
      // Reached with no host, or when its operation does not return Ok; the click and the store
      // link are then handled here.
      ClickSound();
      Application& app = world().app();
      app.OpenURL(app.GetString(kStoreLinkSetting, "market://details?id=" + app.identifier()));
    }
    ShowLeave("Thank you! Please rate us in the store too.");
  } else {
    ClickSound();
    ShowLeave("Thank you! We will make the game better.");
  }
}

void FiveStarRateUs::OnLaterClick() {
  // Close plays the click itself, so returning here avoids a second one.
  if (LaterCloses) {
    Close();
    return;
  }
  ClickSound();
  // Nothing is written to the preferences on this path, so a later Refresh asks again if no rating
  // is stored.
  ShowStars(0, false);
  ShowLeave("Maybe next time!");
}

void FiveStarRateUs::Describe(OpBinder& b) {
  b.Op("Open", &FiveStarRateUs::Open);
  b.Op("Close", &FiveStarRateUs::Close);
  b.Op("OnStarClick", &FiveStarRateUs::OnStarClick);
  b.Op("OnSubmitClick", &FiveStarRateUs::OnSubmitClick);
  b.Op("OnLaterClick", &FiveStarRateUs::OnLaterClick);
  b.Op("Refresh", &FiveStarRateUs::Refresh);
}

void FiveStarRateUs::Inspect(Inspector& in) {
  in.Field("SelectedStars", SelectedStars);
  in.Field("StoredRating", StoredRating);
  in.Field("phase", phase_);
  in.Field("MessageText", MessageText ? MessageText->text : std::string());
}

}  // namespace hl
