// Audio singleton: loops by object activation, one-shots on the effects
// source, and the mixer's two exposed volumes from the store.
#include "sound/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "state/GameUtils.h"
#include "state/LongLived.h"

namespace hl {

// Keeps one audio manager registered and lets callers switch music loops, fire one-shot effects
// and move two mixer levels. Loops are controlled by activating the object that holds their
// source, while one-shots share the SoundEffects source. Volume has two separate paths:
// ChangeMusicVolume and ChangeSoundVolume move the mixer, SetBackgroundMusicVolume and
// SetSoundVolume write the preference store, and SetDefaults copies the stored values into the
// mixer. Controls that find their mixer group or source missing log it and return.
Ref<SoundManager> SoundManager::_instance;

namespace {

void SetParameter(AudioMixerGroup* group, std::string_view parameter, float value) {
  if (!group) {
    Log::Error("SoundManager: no mixer group for \"" + std::string(parameter) + "\"");
    return;
  }
  group->audioMixer().SetFloat(parameter, value);
}

void SetLoopActive(const Ref<AudioSource>& source, const char* field, bool active) {
  AudioSource* s = source.Get();
  if (!s) {
    Log::Error(std::string("SoundManager: ") + field + " is not set");
    return;
  }
  s->gameObject()->SetActive(active);
}

// An empty clip silences its effect without a word.
void PlayOnce(const Ref<AudioSource>& effects, const AudioClipRef& clip) {
  if (!clip) return;
  if (AudioSource* s = effects.Get()) {
    s->PlayOneShot(clip);
  } else {
    Log::Error("SoundManager: SoundEffects is not set");
  }
}

bool Playing(const Ref<AudioSource>& source) {
  AudioSource* s = source.Get();
  return s && s->isActiveAndEnabled() && s->isPlaying();
}

}  // namespace

// The result lies within 0..1: a stored 1.4 gives 1, -0.2 gives 0 and NaN gives 1. The store is
// not corrected, so a bad value is logged again at the next read.
float SoundManager::StoredVolume(PreferenceStore& prefs, std::string_view key, const char* who) {
  float v = prefs.GetFloat(key, kAbsentVolume);
  // Comparisons with NaN are false, so the range tests alone would let it through to the mixer.
  if (std::isnan(v) || v < 0.0f || v > 1.0f) {
    float safe = std::isnan(v) ? kAbsentVolume : std::clamp(v, 0.0f, 1.0f);
    Log::Error(std::string(who) + ": stored volume \"" + std::string(key) + "\" = " + std::to_string(v) +
               " is outside 0..1; " + std::to_string(safe) + " is used");
    return safe;
  }
  return v;
}

SoundManager* SoundManager::Instance() { return FindLongLived(_instance); }

void SoundManager::OnCreate() { ClaimLongLived(_instance, this); }

void SoundManager::OnStart() {
  // The claim in OnCreate comes first, so a duplicate finds another object registered here and
  // does not reset mixer levels that are already in use.
  if (_instance.Get() == this) SetDefaults();
}

void SoundManager::SetDefaults() {
  PreferenceStore& prefs = world().prefs();
  SetParameter(MusicVolume, MusicVolumeParameter, StoredVolume(prefs, GameUtils::BG_MUSIC_VOLUME, "SoundManager"));
  SetParameter(GameSound, GameSoundParameter, StoredVolume(prefs, GameUtils::SOUND_VOLUME, "SoundManager"));
}

// Drops levels tried out through ChangeMusicVolume and ChangeSoundVolume by going back to the
// stored ones; a value already written to the store is what comes back.
void SoundManager::SetPreviuosValues() { SetDefaults(); }

void SoundManager::StartMainMenuLoop() { SetLoopActive(MainBackgroundLoop, "MainBackgroundLoop", true); }
void SoundManager::StopMainMenuLoop() { SetLoopActive(MainBackgroundLoop, "MainBackgroundLoop", false); }
void SoundManager::StartGamePlayLoop() { SetLoopActive(GamePlayLoop, "GamePlayLoop", true); }
void SoundManager::StopGamePlayLoop() { SetLoopActive(GamePlayLoop, "GamePlayLoop", false); }
// The success sound is switched like the music loops: its source is created looping, so it goes on
// until StopSuccess.
void SoundManager::PlaySuccess() { SetLoopActive(FireSound, "FireSound", true); }
void SoundManager::StopSuccess() { SetLoopActive(FireSound, "FireSound", false); }

// The mixer takes the value as given, without the range check StoredVolume applies, and nothing is
// stored.
void SoundManager::ChangeMusicVolume(float value) { SetParameter(MusicVolume, MusicVolumeParameter, value); }
void SoundManager::ChangeSoundVolume(float value) { SetParameter(GameSound, GameSoundParameter, value); }

// The settings panels save the store when they close; these only set.
void SoundManager::SetBackgroundMusicVolume(float value) {
  // The mixer does not move here; the value is heard after SetDefaults, or at once if the caller
  // also uses ChangeMusicVolume.
  world().prefs().SetFloat(GameUtils::BG_MUSIC_VOLUME, value);
}
void SoundManager::SetSoundVolume(float value) { world().prefs().SetFloat(GameUtils::SOUND_VOLUME, value); }

// The pitch acts on the menu loop alone and is not stored, and SetDefaults does not reset it.
void SoundManager::SetBackgroundMusicPitch(float value) {
  if (AudioSource* s = MainBackgroundLoop.Get()) {
    s->SetPitch(value);
  } else {
    Log::Error("SoundManager: MainBackgroundLoop is not set");
  }
}

void SoundManager::PlayButtonClickSound() { PlayOnce(SoundEffects, ButtonClick); }
void SoundManager::PlayBark() { PlayOnce(SoundEffects, DogBark); }
void SoundManager::PlayBeep() { PlayOnce(SoundEffects, MetalBeep); }
void SoundManager::PlayFailure() { PlayOnce(SoundEffects, FailureClip); }

float SoundManager::MixerValue(std::string_view parameter) const {
  // A name other than musicVolume is looked up in the mixer of GameSound, so one that mixer lacks
  // reads as 0 instead of failing.
  AudioMixerGroup* group = parameter == MusicVolumeParameter ? MusicVolume : GameSound;
  if (!group) return 0.0f;
  return group->audioMixer().GetFloat(parameter).value_or(0.0f);
}

void SoundManager::Describe(OpBinder& b) {
  b.Op("SetDefaults", &SoundManager::SetDefaults);
  b.Op("SetPreviuosValues", &SoundManager::SetPreviuosValues);
  b.Op("StartMainMenuLoop", &SoundManager::StartMainMenuLoop);
  b.Op("StopMainMenuLoop", &SoundManager::StopMainMenuLoop);
  b.Op("StartGamePlayLoop", &SoundManager::StartGamePlayLoop);
  b.Op("StopGamePlayLoop", &SoundManager::StopGamePlayLoop);
  b.Op("StartWavesLoop", &SoundManager::StartWavesLoop);
  b.Op("StopWavesLoop", &SoundManager::StopWavesLoop);
  b.Op("ChangeMusicVolume", &SoundManager::ChangeMusicVolume);
  b.Op("ChangeSoundVolume", &SoundManager::ChangeSoundVolume);
  b.Op("SetBackgroundMusicVolume", &SoundManager::SetBackgroundMusicVolume);
  b.Op("SetSoundVolume", &SoundManager::SetSoundVolume);
  b.Op("SetBackgroundMusicPitch", &SoundManager::SetBackgroundMusicPitch);
  b.Op("PlayButtonClickSound", &SoundManager::PlayButtonClickSound);
  b.Op("PlayBark", &SoundManager::PlayBark);
  b.Op("PlayBeep", &SoundManager::PlayBeep);
  b.Op("PlayFailure", &SoundManager::PlayFailure);
  b.Op("PlaySuccess", &SoundManager::PlaySuccess);
  b.Op("StopSuccess", &SoundManager::StopSuccess);
}

void SoundManager::Inspect(Inspector& in) {
  std::vector<std::string> playing;
  if (Playing(MainBackgroundLoop)) playing.push_back("MainBackgroundLoop");
  if (Playing(GamePlayLoop)) playing.push_back("GamePlayLoop");
  if (Playing(FireSound)) playing.push_back("FireSound");
  in.Field("PlayingLoops", playing);
  in.Field("musicVolume", MixerValue(MusicVolumeParameter));
  in.Field("gameSound", MixerValue(GameSoundParameter));
  in.Field("MainBackgroundLoop.playing", Playing(MainBackgroundLoop));
  in.Field("GamePlayLoop.playing", Playing(GamePlayLoop));
  in.Field("FireSound.playing", Playing(FireSound));
  in.Field("MainBackgroundLoop.pitch", MainBackgroundLoop ? MainBackgroundLoop->pitch() : 1.0f);
}

}  // namespace hl
