// Daily prizes by calendar day.
#include "rewards/DailyRewardCalendar.h"

#include "ads/AdsLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"
#include "platform/ui/UiText.h"
#include "state/GameManager.h"

namespace hl {
namespace {
// Before any claim the last day reads as this, far enough back that the
// first claim starts a streak.
constexpr int32_t kNeverClaimed = INT32_MIN;
}  // namespace

void DailyRewardCalendar::OnEnable() { Refresh(); }

bool DailyRewardCalendar::CanClaim() const {
  const int64_t today = WallClock::Of(world()).Today();
  const int32_t last = world().prefs().GetInt(kLastDayKey, kNeverClaimed);
  // A clock set back before the last claim pays nothing until the day after
  // that claim comes round; a prize a day is the rule either way.
  return today > last;
}

int DailyRewardCalendar::TodayIndex() const {
  const int64_t today = WallClock::Of(world()).Today();
  const int32_t last = world().prefs().GetInt(kLastDayKey, kNeverClaimed);
  const int32_t streak = world().prefs().GetInt(kStreakKey, 0);
  if (Prizes.empty() || last == kNeverClaimed || today != static_cast<int64_t>(last) + 1 || streak <= 0) return 0;
  return streak % static_cast<int>(Prizes.size());
}

int DailyRewardCalendar::TodayPrize() const {
  if (!CanClaim() || Prizes.empty()) return 0;
  return Prizes[static_cast<std::size_t>(TodayIndex())];
}

bool DailyRewardCalendar::Claim() {
  if (!CanClaim()) {
    Log::Info("DailyRewardCalendar: today's prize is claimed already");
    return false;
  }
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    Log::Error("DailyRewardCalendar: no progress object; nothing claimed");
    return false;
  }
  if (Prizes.empty()) {
    Log::Error("DailyRewardCalendar: no prizes are set; nothing claimed");
    return false;
  }
  const int index = TodayIndex();
  const int prize = Prizes[static_cast<std::size_t>(index)];
  PreferenceStore& prefs = world().prefs();
  const int64_t today = WallClock::Of(world()).Today();
  prefs.SetInt(kLastDayKey, static_cast<int32_t>(today));
  prefs.SetInt(kStreakKey, index + 1);
  prefs.SetInt(kGotDailyKey, prize);
  // The balance's save commits the claim's keys with it, in one transaction.
  gm->UpdateCurrencyStatus(prize);
  Log::Info("DailyRewardCalendar: claimed day " + std::to_string(index + 1) + " prize " + std::to_string(prize));
  Refresh();
  // What was won shows until the panel is opened again.
  if (UiText* text = PrizeText.Get()) text->SetText("+" + std::to_string(prize) + " xp");
  SetActive(ResultPanel, true);
  return true;
}

void DailyRewardCalendar::OnClaimClick() { Claim(); }

void DailyRewardCalendar::OnDoubleClick() {
  if (AdsLoader* ads = AdsLoader::instance())
    ads->DoubleDailyReward();
  else
    Log::Warning("DailyRewardCalendar: no ad object is loaded");
}

void DailyRewardCalendar::Refresh() {
  const bool claimable = CanClaim();
  SetActive(ClaimButton, claimable);
  if (UiText* text = PrizeText.Get())
    text->SetText(claimable ? std::to_string(TodayPrize()) + " xp" : "Come back tomorrow");
}

void DailyRewardCalendar::Open() {
  SetActive(ResultPanel, false);
  gameObject()->SetActive(true);
  Refresh();
}

void DailyRewardCalendar::Close() {
  SetActive(ResultPanel, false);
  gameObject()->SetActive(false);
}

void DailyRewardCalendar::Describe(OpBinder& b) {
  b.Op("Open", &DailyRewardCalendar::Open);
  b.Op("Close", &DailyRewardCalendar::Close);
  b.Op("OnClaimClick", &DailyRewardCalendar::OnClaimClick);
  b.Op("OnDoubleClick", &DailyRewardCalendar::OnDoubleClick);
  b.Op("Refresh", &DailyRewardCalendar::Refresh);
}

void DailyRewardCalendar::Inspect(Inspector& in) {
  in.Field("CanClaim", CanClaim());
  in.Field("TodayPrize", TodayPrize());
  in.Field("Streak", world().prefs().GetInt(kStreakKey, 0));
  in.Field("GotDaily", world().prefs().GetInt(kGotDailyKey, 0));
}

}  // namespace hl
