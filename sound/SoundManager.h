// The audio singleton: switches the menu and mission music loops (a loop
// plays while its object is active), plays the short effects, and sets the
// two exposed volumes of the game's mixer from the stored music and sound
// volumes. Like the progress store it survives every scene load; a copy
// that a later scene brings destroys its own object.
#pragma once

#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/PreferenceStore.h"

namespace hl {

class SoundManager : public Component {
  HL_COMPONENT(SoundManager)
 public:
  // Exposed parameters of the game's mixer.
  static constexpr std::string_view MusicVolumeParameter = "musicVolume";
  static constexpr std::string_view GameSoundParameter = "gameSound";

  Ref<AudioSource> MainBackgroundLoop;  // menu music
  Ref<AudioSource> GamePlayLoop;        // mission music
  Ref<AudioSource> FireSound;           // success sound
  Ref<AudioSource> SoundEffects;        // plays the one-shots
  AudioClipRef ButtonClick;             // each clip may be left empty
  AudioClipRef FailureClip;
  AudioClipRef DogBark;
  AudioClipRef MetalBeep;
  AudioMixerGroup* GameSound = nullptr;    // its mixer exposes "gameSound"
  AudioMixerGroup* MusicVolume = nullptr;  // its mixer exposes "musicVolume"

  // A volume as stored under "_bgMusicVolume" or "_soundVolume": the
  // slider's position, which is the level heard (0 silent, 1 full). Absent
  // or not a number reads as 1, so a first start is audible; outside 0..1
  // it is logged (as `who`) and brought to the nearest end.
  static constexpr float kAbsentVolume = 1.0f;
  static float StoredVolume(PreferenceStore& prefs, std::string_view key, const char* who);

  // The registered instance; when none is live, the first SoundManager of
  // the loaded scenes becomes it. Null when the world has none.
  static SoundManager* Instance();

  void SetDefaults();
  void SetPreviuosValues();
  void StartMainMenuLoop();
  void StopMainMenuLoop();
  void StartGamePlayLoop();
  void StopGamePlayLoop();
  void StartWavesLoop() {}
  void StopWavesLoop() {}
  void ChangeMusicVolume(float value);
  void ChangeSoundVolume(float value);
  void SetBackgroundMusicVolume(float value);
  void SetSoundVolume(float value);
  void SetBackgroundMusicPitch(float value);
  void PlayButtonClickSound();
  void PlayBark();
  void PlayBeep();
  void PlayFailure();
  void PlaySuccess();
  void StopSuccess();

  // The current value of a mixer parameter of the two groups (0 when the
  // group or parameter is missing), for readouts.
  float MixerValue(std::string_view parameter) const;

  void OnCreate() override;
  void OnStart() override;

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;

 private:
  static Ref<SoundManager> _instance;
};

}  // namespace hl
