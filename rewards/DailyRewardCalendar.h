// The daily-reward calendar: one prize a calendar day on the real clock,
// the prizes growing along a week of consecutive claims and starting over
// after a missed day or the last prize. A claim pays through the progress
// store and records the amount under "GotDaily", which a doubling video
// pays once more; the double control asks for that video.
//
// Stored keys: "DailyRewardLastDay" (the day number of the last claim, days
// since 1970 on the device's clock), "DailyRewardStreak" (prizes claimed on
// consecutive days, 1 after a first claim) and "GotDaily".
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class UiText;

class DailyRewardCalendar : public Component {
  HL_COMPONENT(DailyRewardCalendar)
 public:
  static constexpr const char* kLastDayKey = "DailyRewardLastDay";
  static constexpr const char* kStreakKey = "DailyRewardStreak";
  static constexpr const char* kGotDailyKey = "GotDaily";

  // The prize of the first, second, ... consecutive day; set with the scene.
  std::vector<int> Prizes{50, 100, 150, 200, 250, 300, 500};
  // Optional labels: today's prize, and the claim control (shown only while
  // a prize can be claimed).
  Ref<UiText> PrizeText;
  GameObject* ClaimButton = nullptr;
  // Optional: opened after a claim (the doubling offer lives there).
  GameObject* ResultPanel = nullptr;

  void OnEnable() override;

  // True when today's prize has not been claimed yet.
  bool CanClaim() const;
  // The prize a claim today pays (0 when none can be claimed).
  int TodayPrize() const;
  // Pays today's prize; false (with a log line) when it was claimed already.
  bool Claim();
  void OnClaimClick();
  // The calendar's double control: asks for a rewarded video that pays the
  // last claimed prize once more.
  void OnDoubleClick();

  void Refresh();
  // The panel this calendar sits on: shown with today's state, or hidden.
  void Open();
  void Close();

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;

 private:
  // Consecutive-claim index of today's prize, 0-based.
  int TodayIndex() const;
};

}  // namespace hl
