// Names of the preference keys and a few game constants shared by the
// menu, the mission and the progress store.
#pragma once

#include <string>
#include <string_view>

namespace hl {

class GameUtils {
 public:
  GameUtils() = delete;

  static constexpr std::string_view TAG_IS_LOCKED = "_isLocked";
  static constexpr std::string_view TAG_EARNED_STARS = "_earnedStars";
  static constexpr std::string_view UPDATED_VEHICLE = "_UpdatedVehicle";
  static constexpr std::string_view TAG_CURRENCY = "KPLR_Curreny";
  static constexpr std::string_view BG_MUSIC_VOLUME = "_bgMusicVolume";
  static constexpr std::string_view SOUND_VOLUME = "_soundVolume";
  static constexpr std::string_view STEERING_CONTROL = "_steeringControl";
  static constexpr std::string_view ARROWS_CONTROL = "_arrowControl";
  static constexpr std::string_view TILT_CONTROL = "_TiltControl";
  static constexpr std::string_view QUALITY_LEVEL = "_Quality";
  static constexpr std::string_view LAST_UPDATED_COLOR = "_lastUpdatedColor";
  static constexpr std::string_view LAST_UPDATED_RIM = "_lastUpdatedRim";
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
