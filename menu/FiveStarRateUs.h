// The five-star rate-us pop-up: five stars to tap, a submit and a later
// control. A submitted rating (1 to 5) is stored under "RateUs" and saved;
// 4 or 5 also opens the store's details page, 1 to 3 only thanks the
// player. While a rating is stored the pop-up opens with it shown and goes
// straight to its leaving controls (next and home in the mission HUD, a
// close control in the menu). A stored value outside 1..5 counts as no
// rating. Every press plays the click sound.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace hl {

class UiButton;
class UiText;

class FiveStarRateUs : public Component {
  HL_COMPONENT(FiveStarRateUs)
 public:
  static constexpr int kStarCount = 5;
  static constexpr const char* kStoreLinkSetting = "StoreDetailsLink";
  // Ratings from here up are sent on to the store page.
  static constexpr int kStoreRating = 4;
  static constexpr float kPopUpSeconds = 0.3f;

  // Scene content; any of them may be left null.
  std::array<UiButton*, kStarCount> Stars{};
  std::array<UiText*, kStarCount> StarLabels{};
  UiText* MessageText = nullptr;
  GameObject* AskControls = nullptr;    // submit and later
  GameObject* LeaveControls = nullptr;  // next and home, or close
  UiButton* SubmitButton = nullptr;
  // Later closes the pop-up (menu) instead of going on to the leaving
  // controls (mission HUD, where next and home are the way out).
  bool LaterCloses = false;
  // The screen's own rate operation ("OnRateUsButtonClicked" of the HUD or
  // the menu: click sound and the store page); a rating of 4 or 5 goes
  // through it. Without one the pop-up opens the page itself.
  Component* StoreLinkHost = nullptr;
  static constexpr const char* kStoreLinkOp = "OnRateUsButtonClicked";

  int32_t SelectedStars = 0;  // chosen, not yet submitted
  int32_t StoredRating = 0;   // 0: none stored (or a bad one)

  // The stored rating, or 0 when none or one outside 1..5 (logged).
  static int32_t ReadStoredRating(World& world);

  void OnEnable() override;

  // Controls.
  void Open();  // the menu's rate control: shows the pop-up
  void Close();
  void OnStarClick(int stars);
  void OnSubmitClick();
  void OnLaterClick();

  // Reads the store and shows either the stars to choose or the stored
  // rating with the leaving controls.
  void Refresh();

  // "ask" while stars can be chosen, "done" once rated or put off.
  const std::string& phase() const { return phase_; }

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;

 private:
  void ShowStars(int lit, bool choosable);
  void ShowLeave(std::string message);
  std::string phase_ = "ask";
};

}  // namespace hl
