// Every key the game keeps in the preference store: its name, type, what a
// missing key reads as and the role that owns it. This is the one place a
// key's name and default are written; code reads and writes a key through
// its typed accessors (`PreferenceKeys::Currency.Read(prefs)`), and a test
// fails when a key's name appears as a literal anywhere else.
#pragma once

#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/i18n/Localization.h"

namespace hl {

class PreferenceStore;

enum class PrefType { Int, Float, String };

// One stored key of type T (int32_t, float or std::string_view for strings).
template <class T>
struct PrefKey {
  std::string_view name;
  T absent;                // what a missing key (or one of another type) reads as
  std::string_view owner;  // the role that writes it
  std::string_view meaning;

  // What a read gives: std::string for string keys.
  using Value = std::conditional_t<std::is_same_v<T, std::string_view>, std::string, T>;

  Value Read(const PreferenceStore& prefs) const { return ReadOr(prefs, absent); }
  // With a caller's own value for a missing key, for a reader that shows
  // something else when nothing is stored.
  Value ReadOr(const PreferenceStore& prefs, T whenAbsent) const;
  void Write(PreferenceStore& prefs, T value) const;
  bool Stored(const PreferenceStore& prefs) const;
};

using IntKey = PrefKey<int32_t>;
using FloatKey = PrefKey<float>;
using StringKey = PrefKey<std::string_view>;

// A key per catalogue record: the record's name followed by `suffix`
// ("Level2" + "_isLocked" is "Level2_isLocked").
struct RecordKey {
  std::string_view suffix;
  int32_t absent;
  std::string_view owner;
  std::string_view meaning;

  std::string For(std::string_view record) const;
  int32_t Read(const PreferenceStore& prefs, std::string_view record) const;
  void Write(PreferenceStore& prefs, std::string_view record, int32_t value) const;
};

class PreferenceKeys {
 public:
  PreferenceKeys() = delete;

  // Progress.
  static constexpr IntKey Currency{"FreeCash1", 0, "progress (GameManager)",
                                   "the balance in xp; the more-apps page shows it too"};
  static constexpr RecordKey Lock{"_isLocked", 1, "progress (GameManager), mission HUD, garage",
                                  "1 locked, 0 unlocked, per mission and dog"};
  static constexpr RecordKey Stars{"_earnedStars", 0, "progress (GameManager)",
                                   "stars of a mission; the menu's grid shows them"};
  static constexpr IntKey UpdatedDog{"_UpdatedVehicle", 0, "progress (GameManager)",
                                     "garage position of the dog last bought"};
  static constexpr IntKey GridCurrency{"KPLR_Curreny", 0, "stand-alone mission grid (LevelSelection)",
                                       "shown by that grid's label; nothing writes it"};
  static constexpr IntKey LastUpdatedColor{"_lastUpdatedColor", 0, "progress (GameUtils)",
                                           "named only; nothing reads or writes it"};
  static constexpr IntKey LastUpdatedRim{"_lastUpdatedRim", 0, "progress (GameUtils)",
                                         "named only; nothing reads or writes it"};
  // Audio and settings.
  static constexpr FloatKey MusicVolume{"_bgMusicVolume", 1.0f, "audio manager (SoundManager)",
                                        "the music mixer parameter; the settings sliders store it"};
  static constexpr FloatKey SoundVolume{"_soundVolume", 1.0f, "audio manager (SoundManager)",
                                        "the game-sound mixer parameter; the settings sliders store it"};
  static constexpr IntKey Quality{"_Quality", 1, "settings pop-up (MainView)", "graphics quality: 0 low, 1 medium, 2 high"};
  static constexpr IntKey SteeringControl{"_steeringControl", 0, "settings panel (SettingsView)",
                                          "1 when the steering-wheel control is chosen"};
  static constexpr IntKey ArrowsControl{"_arrowControl", 0, "settings panel (SettingsView)",
                                        "1 when the arrow controls are chosen"};
  static constexpr IntKey TiltControl{"_TiltControl", 0, "settings panel (SettingsView)",
                                      "1 when the tilt control is chosen"};
  static constexpr StringKey Language{Localization::kPreferenceKey, "", "settings pop-up (MainView); string tables",
                                      "the language code texts are shown in; none: English"};
  // Menu and start-up.
  static constexpr IntKey MenuPrivacy{"Privacy", 0, "main menu (MainView, ConsentState)",
                                      "1 once the menu's privacy notice was accepted, 0 after a withdrawal"};
  static constexpr IntKey StartUpConsent{"PrivacyPanel", 0, "start-up consent (PrivacyWork, ConsentState)",
                                         "1 once the start-up consent was given, 0 withdrawn; none: not asked yet"};
  static constexpr IntKey RateUs{"RateUs", 0, "rate-us pop-up (FiveStarRateUs)", "the submitted rating, 1 to 5; none: not rated"};
  // Ads, rewards and the daily prize.
  static constexpr IntKey FreeCashAsked{"FreeCash", 0, "ad object (AdsLoader), rewards (OnRewardedComplete)",
                                        "1 while a free-cash video is owed its reward"};
  static constexpr IntKey DoubleDailyReward{"DoubleDailyReward", 0, "ad object (AdsLoader), rewards (OnRewardedComplete)",
                                            "1 while a doubling video is owed its reward"};
  static constexpr StringKey IsFreeCash{"IsFreeCash", "", "ad object (AdsLoader)",
                                        "\"Yes\" once a free-cash video was asked for"};
  static constexpr IntKey GotDaily{"GotDaily", 0, "daily prize (DailyRewardCalendar)",
                                   "the last prize's amount, paid again by a doubling video"};
  static constexpr IntKey DailyLastDay{"DailyRewardLastDay", INT32_MIN, "daily prize (DailyRewardCalendar)",
                                       "day number (days since 1970) of the last claim; none: never claimed"};
  static constexpr IntKey DailyStreak{"DailyRewardStreak", 0, "daily prize (DailyRewardCalendar)",
                                      "prizes claimed on consecutive days"};
  // Notifications.
  static constexpr IntKey NotificationsSent{"NotificationsSent", 0, "reminders (PushNotifications)",
                                            "1 once the seven reminders are scheduled"};

  // One row of the table, for listings and the literal-key check.
  struct Row {
    std::string_view name;  // a record key's suffix
    PrefType type;
    std::string absent;     // printed
    std::string_view owner;
    std::string_view meaning;
    bool perRecord;
  };
  static std::span<const Row> Table();
};

extern template struct PrefKey<int32_t>;
extern template struct PrefKey<float>;
extern template struct PrefKey<std::string_view>;

}  // namespace hl
