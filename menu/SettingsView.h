// The stand-alone settings panel: music and sound sliders that store their
// values at once (what the player hears changes at the next audio start),
// and the choice of control type (steering wheel, arrow buttons, tilt) with
// its highlight. The back key closes it.
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "state/PreferenceKeys.h"

namespace hl {

class UiSlider;
class UiText;

class SettingsView : public Component {
  HL_COMPONENT(SettingsView)
 public:
  UiText* currency = nullptr;
  GameObject* settingsPanel = nullptr;
  GameObject* steeringWheelGlow = nullptr;
  GameObject* arrowButtonsGlow = nullptr;
  GameObject* joyStickGlow = nullptr;
  UiSlider* bgMusicVolume = nullptr;
  UiSlider* soundVolume = nullptr;

  void OnStart() override;
  void OnUpdate() override;

  void SetDefaults();
  void OnBgMusicVolumeSliderClick();
  void OnSoundVolumeSliderClick();
  void OnBackButtonClicked();
  void OnSteeringWheelButtonClick();
  void OnArrowControlButtonClick();
  void OnTiltButtonClick();

  void Describe(OpBinder& b) override;

 private:
  // Stores the three control-type keys in the given order of names.
  void Choose(GameObject* glow, const IntKey& first, const IntKey& second, const IntKey& chosen);
  bool slidersConnected_ = false;
};

}  // namespace hl
