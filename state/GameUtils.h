// The names of the preference keys the progress store's callers use, as
// PreferenceKeys defines them, and a few game constants shared by the menu,
// the mission and the progress store.
#pragma once

#include <string>
#include <string_view>

#include "state/PreferenceKeys.h"

namespace hl {

class GameUtils {
 public:
  GameUtils() = delete;

  static constexpr std::string_view TAG_IS_LOCKED = PreferenceKeys::Lock.suffix;
  static constexpr std::string_view TAG_EARNED_STARS = PreferenceKeys::Stars.suffix;
  // Garage position of the dog last bought.
  static constexpr std::string_view UPDATED_VEHICLE = PreferenceKeys::UpdatedDog.name;
  static constexpr std::string_view TAG_CURRENCY = PreferenceKeys::GridCurrency.name;
  static constexpr std::string_view BG_MUSIC_VOLUME = PreferenceKeys::MusicVolume.name;
  static constexpr std::string_view SOUND_VOLUME = PreferenceKeys::SoundVolume.name;
  static constexpr std::string_view STEERING_CONTROL = PreferenceKeys::SteeringControl.name;
  static constexpr std::string_view ARROWS_CONTROL = PreferenceKeys::ArrowsControl.name;
  static constexpr std::string_view TILT_CONTROL = PreferenceKeys::TiltControl.name;
  static constexpr std::string_view QUALITY_LEVEL = PreferenceKeys::Quality.name;
  static constexpr std::string_view LAST_UPDATED_COLOR = PreferenceKeys::LastUpdatedColor.name;
  // A key nothing reads or writes (the name is the store layout's).
  static constexpr std::string_view LAST_UPDATED_RIM = PreferenceKeys::LastUpdatedRim.name;
  static constexpr std::string_view SALON_MODE_EXIT = "Exit";
  static constexpr int VIDEO_AD_REWARD = 300;
  static constexpr int START_CURRENCY = 100;
  static constexpr int MAX_STARS_TO_EARN = 3;

  // A record's lock key ("Level2" -> "Level2_isLocked"): 1 locked, 0 unlocked.
  static std::string LockKey(std::string_view recordName);
  // A mission's stars key ("Level1" -> "Level1_earnedStars").
  static std::string StarsKey(std::string_view recordName);
  // Stars a completed mission earns by the time left: three with half the
  // time or more, two with a quarter or more, one otherwise.
  static int EarnedStars(int secondsLeft, int timeLimit);
  // "★★☆": `stars` filled of MAX_STARS_TO_EARN (clamped).
  static std::string StarRow(int stars);
};

}  // namespace hl
