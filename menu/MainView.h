// The main-menu controller: three full-screen panels that slide (main menu,
// dog garage, mission grid), the pop-ups that scale in and out (settings,
// free-cash offer, quit confirmation, press-again message, two transient
// messages), the privacy notice, the currency labels, the back key with its
// fixed priorities and the double-press exit, the store links, the garage's
// ring of dogs with purchases, the mission grid with its preselection, and
// the settings pop-up with its live volumes and quality choice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/TweenEase.h"

namespace hl {

class PreferenceStore;
class UiImage;
class UiSlider;
class UiText;

class MainView : public Component {
  HL_COMPONENT(MainView)
 public:
  // Where a panel rests once it slid out.
  static constexpr float kPanelOutY = -3000.0f;
  static constexpr float kPopUpSeconds = 0.3f;
  static constexpr float kPopUpScale = 1.01f;
  static constexpr float kNotificationScale = 0.5f;
  static constexpr float kNotificationSeconds = 0.5f;
  static constexpr double kNotificationHideDelay = 2.0;
  static constexpr double kPressAgainSeconds = 3.0;
  static constexpr double kDogWalkSeconds = 2.5;
  static constexpr double kLoadDelaySeconds = 0.8;
  static constexpr double kShowMainDelay = 0.5;
  static constexpr double kNextMissionPanelDelay = 0.1;
  static constexpr double kMainMenuDelay = 0.3;
  static constexpr const char* kPrivacyKey = "Privacy";

  GameObject* DummyPanel = nullptr;
  GameObject* MainMenuPanel = nullptr;
  GameObject* DogPanel = nullptr;
  GameObject* NextDogButtonClick = nullptr;
  GameObject* PreviousDogButtonClick = nullptr;
  GameObject* LevelsPanel = nullptr;
  GameObject* SettingsPanel = nullptr;
  GameObject* PrivacyPanel = nullptr;
  GameObject* LoadingPanel = nullptr;
  GameObject* DogAndCamera = nullptr;
  GameObject* DogPlayButton = nullptr;
  Ease EaseIn = Ease::OutBack;
  Ease EaseOut = Ease::InBack;
  UiText* CashTextMainMenu = nullptr;
  UiText* CashTextBoatPanel = nullptr;
  UiText* CashTextLevelsPanel = nullptr;
  std::vector<GameObject*> Levels;
  std::vector<GameObject*> LevelButtonGlow;
  UiText* LevelsDescriptionText = nullptr;
  GameObject* HandPng = nullptr;
  UiSlider* BgMusicVolume = nullptr;
  UiSlider* SoundVolume = nullptr;
  UiText* GraphicsText = nullptr;
  UiText* LanguageText = nullptr;  // the language's own name
  UiImage* SpeedFillBar = nullptr;
  UiImage* AttackFillBar = nullptr;
  UiImage* StaminaFillBar = nullptr;
  GameObject* OwnedText = nullptr;
  GameObject* PriceObject = nullptr;
  GameObject* BuyButton = nullptr;
  GameObject* NoCashAvailableMsg = nullptr;
  UiText* NoCashAmountText = nullptr;  // on NoCashAvailableMsg: how much xp is missing
  GameObject* NewVehicleUnlockedMsg = nullptr;
  GameObject* WatchAdPopUp = nullptr;
  GameObject* QuitPopUp = nullptr;
  GameObject* PressAgainMsg = nullptr;
  UiText* VehiclePriceText = nullptr;
  std::vector<GameObject*> Dogs;
  GameObject* Middle = nullptr;
  GameObject* Right = nullptr;
  GameObject* Left = nullptr;
  GameObject* PlayButtonAds = nullptr;
  GameObject* Native = nullptr;
  int32_t SelectedIndex = 0;
  int32_t DisableDogIndex = 0;
  int32_t MaxLevelUnlockedIndex = 0;
  bool IsSettingsOn = false;
  bool IsQuitOn = false;
  bool IsLevelSelectionOn = false;
  bool IsDogSelectionOn = false;
  bool IsPrivacyOn = false;
  bool IsWatchAdOn = false;
  bool CanQuitGame = false;
  float EaseTime = 0.4f;

  // The live menu controller, or null outside the menu scene.
  static MainView* Instance() { return instance_.Get(); }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

  // Navigation.
  void AdjustPanels(GameObject* InPanel, GameObject* OutPanel);
  void SetMainMenu();
  void SetDogSelection();
  void ShowDog();
  void ShowMain();
  void PopUpOnPanel(GameObject* InPanel);
  void PopUpOffPanel(GameObject* InPanel);
  void PopUpOnOffPanel(GameObject* InPanel);
  void HideNotification();
  void OnMainMenuPlayButtonClicked();
  void OnBackClicked(int b);
  void OnExitClick();
  void OnExitYesNoClick(int i);
  void OnRateUsButtonClicked();
  void OnMoreFunButtonClicked();
  void OnPrivacyPolicyButtonClicked();
  void OnAcceptClick();
  // The privacy screen's policy link and its withdrawal of consent.
  void OnPrivacyDocumentClicked();
  void OnWithdrawConsentClicked();
  int PrivacyAccount = 1;  // whose privacy document the link opens; scene content
  // The rate-us pop-up; it may open over any panel or pop-up, so the back
  // key closes it first. Scene content, may be left empty.
  Component* RateUs = nullptr;
  void OnFreeCashClicked();
  void OnWatchAdClicked();
  void OnWatchAdNoClicked();
  void WatchVideo();
  Sequence PressBackWait();
  // The back key's table: the first row that applies to the current panel.
  void HandleBackKey();
  void UpdateCurrencyLabels();

  // Garage.
  void SetDogsDefaults();
  void SetDogProperties();
  void OnRightArrowButtonClicked();
  void OnLeftArrowButtonClicked();
  void HideDogToLeftSide();
  void HideDogToRightSide();
  void UpdateSelectedIndex(int value);
  void DisableDog();
  void OnBuyButtonYesClicked();

  // Mission grid.
  void OnDogSelectionPlayClicked();
  void CheckLevelsStatus();
  void GetMaxLevelUnlockedIndex();
  void SetLevelsData();
  void OnLevelButtonClick(int level);
  void OnScrollRectClick();
  void OnLevelSelectionPlayClicked();
  void LoadLevel();

  // Settings pop-up.
  void OnSettingsButtonClicked();
  void SetSettingsData();
  void OnBgMusicVolumeSliderClick();
  void OnSoundVolumeSliderClick();
  void OnNextGraphicsButtonClick();
  void OnPreviousGraphicsButtonClick();
  // Cycle the shipped languages; the choice shows at once and is stored.
  void OnNextLanguageButtonClick();
  void OnPreviousLanguageButtonClick();
  void OnSaveSettingsButtonClick();

  // The endless shakes started on mission buttons during this visit.
  int shakesStarted() const { return shakesStarted_; }

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;

  // The arrow press waiting for the dogs to stop walking: +1, -1 or 0.
  int queuedArrow() const { return queuedArrow_; }

 private:
  void CloseSettings();
  void StepLanguage(int step);
  void SetArrowsOn(bool on);
  // An arrow pressed while the dogs walk is kept (the last one wins) and
  // runs when the arrows come back on.
  void ConnectArrowQueue();
  bool ValidDogIndex(int index) const;
  int queuedArrow_ = 0;  // +1 next, -1 previous, 0 none
  bool arrowQueueConnected_ = false;
  static Ref<MainView> instance_;
  int shakesStarted_ = 0;
  bool slidersConnected_ = false;
};

}  // namespace hl
