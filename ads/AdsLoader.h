// The one application-wide ad object. It carries the ad configuration (the
// eight placement sequences read once from the remote "AdsSequence" value,
// with a built-in default), the placement runner that menus and the mission
// HUD call at fixed moments, the rewarded requests, the banner operations
// (switched by the remote "AdsAmount" value), the debug log `Log` that the
// whole ad subsystem writes to, the play-time counter and the analytics
// event operations. A placement never waits for an ad and never reports a
// result: it asks the four networks in an order rotated by its own counter
// and stops at the first one that shows an ad. Placements run only on the
// phone platforms. Long-lived: the first object survives scene loads; a copy
// that a later scene brings along destroys its own object.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/GameEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class UAnalytical;

// Four network codes, tried in a rotating order: 0 AdMob, 1 AppLovin,
// 2 the zone network, 3 IronSource; any other code names no network.
using AdSequence = std::array<int32_t, 4>;

class AdsLoader : public Component {
  HL_COMPONENT(AdsLoader)
 public:
  static constexpr int kNotificationCount = 7;
  // The debug text keeps this many of its newest lines, so a long session
  // does not grow it without end.
  static constexpr std::size_t kDebugTextLines = 1000;
  // The codes the sequences take from "AdsSequence": eight groups of four.
  static constexpr int kSequencedCodes = 32;
  static constexpr std::string_view kSequenceKey = "AdsSequence";
  static constexpr std::string_view kBannerSwitchKey = "AdsAmount";
  // The keys a placement request runs under.
  static constexpr std::string_view kRewardedKey = "Rewarded";

  // The live ad object, or null when no scene has brought one.
  static AdsLoader* instance();

  // Configuration, set with the scene (or by the "ads.*" settings).
  Ref<UAnalytical> Analyticals;
  std::vector<std::string> NotificationStrings = std::vector<std::string>(kNotificationCount);
  bool DebugPackage = false;
  bool SendNotifications = false;

  std::string DefaultAdsSequenceTemplete = "0,1,2,3,0,2,1,3,1,2,0,3,0,1,2,3,1,2,0,3,2,0,1,3,0,2,1,3,0,1,2,3";
  std::string RemoteSettingSequence;  // the text that was parsed
  std::vector<std::string> splitstr;  // that text cut at commas
  std::vector<int32_t> intSequence;   // every parsed code

  AdSequence MainMenuSequence{};
  AdSequence PauseMenuSequence{};
  AdSequence PauseRestartSequence{};
  AdSequence PauseHomeSequence{};
  AdSequence GameOverHomeSequence{};
  AdSequence GameOverNextSequence{};
  AdSequence GameOverRestartSequence{};
  AdSequence FreeCashSequence{};

  // Rotation counters, memory only: every run starts them at 0.
  int32_t MainMenu_Ads_Counter = 0;
  int32_t PauseMenuAds_Counter = 0;
  int32_t Pause_RestartAds_Counter = 0;
  int32_t Pause_HomeAds_Counter = 0;
  int32_t GameOver_HomeAds_Counter = 0;
  int32_t GameOver_NextAds_Counter = 0;
  int32_t GameOver_RestartAds_Counter = 0;
  int32_t FreeCash_Counter = 0;

  float TotalGamePlayTime = 0.0f;  // seconds since this object started

  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;

  // Configuration.
  void ParseSequences();
  // One line of on-screen debug text, only when DebugPackage is set and the
  // ad test panel is loaded; otherwise dropped. Never throws.
  // The text keeps its newest kDebugTextLines lines.
  void Log(const std::string& lg);

  // Placements.
  void MainMenu_Ads();
  void PauseMenuAds();
  void Pause_RestartAds();
  void Pause_HomeAds();
  void GameOver_HomeAds();
  void GameOver_NextAds();
  void GameOver_RestartAds();
  // Rewarded requests: what the player is owed is left in the reward
  // preferences, which the reward dispatcher pays from.
  void FreeCash();
  void DoubleDailyReward();

  void RequestAdSequence(const AdSequence& adsequence, const std::string& type);
  void RunIntertitialSequence(const AdSequence& adsequence, int counter);
  void RunVideoAdSequence(const AdSequence& adsequence, int counter);
  bool RequestInterstitialAd(int adid);
  bool RequestVideoAd(int adid);

  // Banners (AdMob's single banner).
  void ShowBanner_Top();
  void ShowBanner_TopLeft();
  void ShowBanner_TopRight();
  void ShowBanner_Bottom();
  void ShowBanner_BottomLeft();
  void ShowBanner_BottomRight();
  void ShowBanner_Center();
  void HideBanner();
  void DestroyBanners();

  // One network each, no sequence and no counter (test panels).
  void ShowTessel_VideoAd();
  void ShowTessel_RewardedVideo();
  void ShowAdmob_Onnly();
  void ShowAdmob_Rewarded();
  void ShowApplovinBannerAd();
  void ShowApplovinInterstitialAd();
  void ShowApplovinRewarded();
  void ShowIronSourceRewarded();
  void ShowIronSourceInterstitial();

  // Analytics events, timed by this object's play-time counter and sent
  // through Analyticals; their texts are GameEvents' (AdObject).
  void GameQuitLogEvent();
  void OpenGarageEventLog();
  void OpenShopEventLog();
  void MissionOrLevelStartedEventLog(int MissionNumber);
  void MissionResultEventLog(int LevelScore, bool IsMissionSuccessful);
  void ItemPurchaseEventLog(const std::string& ItemName, int ItemPrice);
  void PauseEventLog();
  void BackToMenuFromPauseEventLog();
  void BackToMenuFromMissionResultEventLog();
  void NextFromMissionResultEventLog();
  // "H:M:S" without leading zeros, in single precision: 125.9 gives 0:2:5.
  static std::string ConvertToTime(float Seconds);

  // The network codes asked, in order, by the last placement request.
  const std::vector<int>& lastRequests() const { return lastRequests_; }
  // Placements ask networks only on the phone platforms.
  bool OnPhonePlatform() const;

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;

 private:
  // Runs a placement with errors caught and written to the debug output.
  template <class F>
  void Guarded(const char* what, F&& body);
  bool BannerSwitchedOn() const;
  void SendEvent(const std::string& name);
  GameEvents Events() const;

  bool startedUp_ = false;
  std::vector<int> lastRequests_;
  static Ref<AdsLoader> instance_;
};

}  // namespace hl
