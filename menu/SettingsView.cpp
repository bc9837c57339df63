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
#include "state/PreferenceKeys.h"

namespace hl {
namespace {

void ClickSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}

// A control-type key holds 0 or 1; anything else is logged and counts as
// not chosen.
bool Chosen(const PreferenceStore& prefs, const IntKey& key) {
  const int v = key.Read(prefs);
  if (v != 0 && v != 1)
    SettingsView::Logger().Error("stored control type \"" + std::string(key.name) + "\" = " + std::to_string(v) +
               " is neither 0 nor 1; counted as not chosen");
  return v == 1;
}

}  // namespace

void SettingsView::OnStart() {
  GameManager* gm = GameManager::Instance();
  if (currency) currency->SetText(std::to_string(gm ? gm->Currency : 0));
  SetDefaults();
}

void SettingsView::OnUpdate() {
  if (world().input().BackKeyDown()) OnBackButtonClicked();
}

void SettingsView::SetDefaults() {
  PreferenceStore& prefs = world().prefs();
  if (bgMusicVolume)
    bgMusicVolume->SetValueWithoutNotify(
        SoundManager::StoredVolume(prefs, PreferenceKeys::MusicVolume, "SettingsView"));
  if (soundVolume)
    soundVolume->SetValueWithoutNotify(SoundManager::StoredVolume(prefs, PreferenceKeys::SoundVolume, "SettingsView"));
  if (!slidersConnected_) {
    if (bgMusicVolume) bgMusicVolume->AddOperation(this, "OnBgMusicVolumeSliderClick");
    if (soundVolume) soundVolume->AddOperation(this, "OnSoundVolumeSliderClick");
    slidersConnected_ = true;
  }
  // Every key is read (and a bad one reported) before the first match wins.
  const bool steering = Chosen(prefs, PreferenceKeys::SteeringControl);
  const bool arrows = Chosen(prefs, PreferenceKeys::ArrowsControl);
  const bool tilt = Chosen(prefs, PreferenceKeys::TiltControl);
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

void SettingsView::Choose(GameObject* glow, const IntKey& first, const IntKey& second, const IntKey& chosen) {
  for (GameObject* g : {steeringWheelGlow, arrowButtonsGlow, joyStickGlow}) SetActive(g, g == glow);
  ClickSound();
  PreferenceStore& prefs = world().prefs();
  first.Write(prefs, 0);
  second.Write(prefs, 0);
  chosen.Write(prefs, 1);
  prefs.Save();
}

void SettingsView::OnSteeringWheelButtonClick() {
  Choose(steeringWheelGlow, PreferenceKeys::TiltControl, PreferenceKeys::ArrowsControl, PreferenceKeys::SteeringControl);
}

void SettingsView::OnArrowControlButtonClick() {
  Choose(arrowButtonsGlow, PreferenceKeys::TiltControl, PreferenceKeys::SteeringControl, PreferenceKeys::ArrowsControl);
}

void SettingsView::OnTiltButtonClick() {
  Choose(joyStickGlow, PreferenceKeys::SteeringControl, PreferenceKeys::ArrowsControl, PreferenceKeys::TiltControl);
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
