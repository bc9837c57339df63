// Settings that take effect through the store: every change is stored at
// once, so the panel has nothing to discard.
#include "menu/SettingsView.h"

#include <string>

#include "menu/MainView.h"
#include "sound/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "state/GameManager.h"
#include "state/GameUtils.h"

namespace hl {
namespace {

// Shows the stored volumes and control type on the settings panel and passes changes on. OnStart
// fills the currency label and calls SetDefaults, which loads the sliders, connects their handlers
// once and lights the glow of the stored control. Slider moves then go to SoundManager, while the
// control buttons go through Choose, which writes the preference keys itself. The back key ends in
// OnBackButtonClicked, which hides the panel and clears the manager's IsSettingsOn.
void ClickSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}

// A control-type key holds 0 or 1; anything else is logged and counts as
// not chosen.
bool Chosen(PreferenceStore& prefs, std::string_view key) {
  // A key that was never stored reads as 0, so it counts as not chosen without a log line.
  const int v = prefs.GetInt(key, 0);
  if (v != 0 && v != 1)
    Log::Error("SettingsView: stored control type \"" + std::string(key) + "\" = " + std::to_string(v) +
               " is neither 0 nor 1; counted as not chosen");
  return v == 1;
}

}  // namespace

void SettingsView::OnStart() {
  GameManager* gm = GameManager::Instance();
  // Written once at start, with 0 when there is no manager; later currency changes do not reach
  // this label from here.
  if (currency) currency->SetText(std::to_string(gm ? gm->Currency : 0));
  SetDefaults();
}

void SettingsView::OnUpdate() {
  if (world().input().BackKeyDown()) OnBackButtonClicked();
}

void SettingsView::SetDefaults() {
  PreferenceStore& prefs = world().prefs();
  // Set without notifying, so that loading a stored volume does not run the slider handlers as if
  // the player had moved them.
  if (bgMusicVolume)
    bgMusicVolume->SetValueWithoutNotify(
        SoundManager::StoredVolume(prefs, GameUtils::BG_MUSIC_VOLUME, "SettingsView"));
  if (soundVolume)
    soundVolume->SetValueWithoutNotify(SoundManager::StoredVolume(prefs, GameUtils::SOUND_VOLUME, "SettingsView"));
  // SetDefaults can also be run as an operation, and without this flag a second run would connect
  // each handler twice.
  if (!slidersConnected_) {
    if (bgMusicVolume) bgMusicVolume->AddOperation(this, "OnBgMusicVolumeSliderClick");
    if (soundVolume) soundVolume->AddOperation(this, "OnSoundVolumeSliderClick");
    slidersConnected_ = true;
  }
  // Every key is read (and a bad one reported) before the first match wins.
  const bool steering = Chosen(prefs, GameUtils::STEERING_CONTROL);
  const bool arrows = Chosen(prefs, GameUtils::ARROWS_CONTROL);
  const bool tilt = Chosen(prefs, GameUtils::TILT_CONTROL);
  // Steering wins over arrows and arrows over tilt if several keys hold 1. With none chosen, no
  // glow is touched.
  if (steering) {
    SetActive(steeringWheelGlow, true);
  } else if (arrows) {
    SetActive(arrowButtonsGlow, true);
  } else if (tilt) {
    SetActive(joyStickGlow, true);
  }
}

void SettingsView::OnBgMusicVolumeSliderClick() {
  if (SoundManager* s = SoundManager::Instance(); s && bgMusicVolume) s->SetBackgroundMusicVolume(bgMusicVolume->value());
}

void SettingsView::OnSoundVolumeSliderClick() {
  if (SoundManager* s = SoundManager::Instance(); s && soundVolume) s->SetSoundVolume(soundVolume->value());
}

void SettingsView::OnBackButtonClicked() {
  GameManager* gm = GameManager::Instance();
  if (gm) gm->LogDebug("QuitNo Clicked");
  ClickSound();
  if (gm) gm->IsSettingsOn = false;
  SetActive(settingsPanel, false);
}

// Leaves one glow lit and one key at 1. Callers must pass the two other keys as `first` and
// `second`, or an earlier choice would stay stored beside the new one. The three writes share a
// single Save at the end.
void SettingsView::Choose(GameObject* glow, std::string_view first, std::string_view second, std::string_view chosen) {
  for (GameObject* g : {steeringWheelGlow, arrowButtonsGlow, joyStickGlow}) SetActive(g, g == glow);
  ClickSound();
  PreferenceStore& prefs = world().prefs();
  prefs.SetInt(first, 0);
  prefs.SetInt(second, 0);
  prefs.SetInt(chosen, 1);
  prefs.Save();
}

void SettingsView::OnSteeringWheelButtonClick() {
  Choose(steeringWheelGlow, GameUtils::TILT_CONTROL, GameUtils::ARROWS_CONTROL,
         GameUtils::STEERING_CONTROL);
}

void SettingsView::OnArrowControlButtonClick() {
  Choose(arrowButtonsGlow, GameUtils::TILT_CONTROL, GameUtils::STEERING_CONTROL,
         GameUtils::ARROWS_CONTROL);
}

// The tilt choice lights joyStickGlow, the same pairing SetDefaults uses.
void SettingsView::OnTiltButtonClick() {
  Choose(joyStickGlow, GameUtils::STEERING_CONTROL, GameUtils::ARROWS_CONTROL,
         GameUtils::TILT_CONTROL);
}

void SettingsView::Describe(OpBinder& b) {
  b.Op("SetDefaults", &SettingsView::SetDefaults);
  b.Op("OnBgMusicVolumeSliderClick", &SettingsView::OnBgMusicVolumeSliderClick);
  b.Op("OnSoundVolumeSliderClick", &SettingsView::OnSoundVolumeSliderClick);
  b.Op("OnBackButtonClicked", &SettingsView::OnBackButtonClicked);
  b.Op("OnSteeringWheelButtonClick", &SettingsView::OnSteeringWheelButtonClick);
  b.Op("OnArrowControlButtonClick", &SettingsView::OnArrowControlButtonClick);
  b.Op("OnTiltButtonClick", &SettingsView::OnTiltButtonClick);
}

}  // namespace hl
