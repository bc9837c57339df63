// The menu's navigation, garage, mission grid and settings pop-up. Every
// timed step runs on the scaled clock (the scene start sets the scale to 1);
// tweens start at once and nothing waits for them.
#include "menu/MainView.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsLoader.h"
#include "loading/LoadingManager.h"
#include "menu/MissionGrid.h"
#include "sound/SoundManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"
#include "platform/i18n/Localization.h"
#include "platform/navigation/TargetWalker.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Toasts.h"
#include "platform/ui/TweenService.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "startup/PrivacyWork.h"
#include "state/ConsentState.h"
#include "state/GameManager.h"
#include "state/PreferenceKeys.h"

namespace hl {

// Drives the menu from its start to the loading of a mission. OnStart brings in either the main
// panel or, after a "next mission" request, the garage; from there the play controls lead to the
// mission grid and on to the loader. Panels slide and pop-ups scale, while the Is...On flags
// record what is open and decide what the back key closes. The chosen dog and mission are left in
// GameManager as pointers into its lists. Steps that must wait are scheduled by operation name.
Ref<MainView> MainView::instance_;

namespace {

void ClickSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}

// Runs the given calls on the SoundManager, or does nothing in a scene that has none, so callers
// need no check of their own.
template <class F>
void Sound(F&& f) {
  if (SoundManager* s = SoundManager::Instance()) f(*s);
}

// Placements are fire-and-forget; a menu without the ad object goes on.
template <class F>
void Ads(F&& placement) {
  if (AdsLoader* ads = AdsLoader::instance()) placement(*ads);
}

void SetText(UiText* t, std::string text) {
  if (t) t->SetText(std::move(text));
}

// The position of a label is the stored quality number: 0 is "Low", 2 is "High". The two graphics
// arrows and the save control compare the label's text with these exact words, so a changed word
// must be changed there too.
const char* const kQualityLabels[] = {"Low", "Medium", "High"};

}  // namespace

// Makes this menu the current instance; a menu created later takes its place.
void MainView::OnCreate() { instance_ = this; }

// Scene start, in the order the menu relies on.
void MainView::OnStart() {
  // The catalogue and stored progress must be read before the garage and
  // the grid are filled, whichever object started first.
  if (GameManager* gm = GameManager::Instance()) gm->EnsureStartedUp();
  // Must come before the scheduled panels below: with a clock scale of 0 left over from an earlier
  // scene, their delays would not run out.
  world().time().SetScale(1.0f);
  ConsentState::Apply(world());
  // 0 means the privacy text has not been accepted in the menu yet; OnAcceptClick writes 1.
  if (PreferenceKeys::MenuPrivacy.Read(world().prefs()) == 0) {
    SetActive(PlayButtonAds, false);
    SetActive(Native, false);
  }
  Sound([](SoundManager& s) {
    s.StartMainMenuLoop();
    s.StopWavesLoop();
    s.StopGamePlayLoop();
  });
  // Also needed with the pop-up closed: it applies the stored graphics quality and connects the
  // sliders.
  SetSettingsData();
  ConnectArrowQueue();
  SetDogsDefaults();
  UpdateCurrencyLabels();
  GameManager* gm = GameManager::Instance();
  // A one-time request, cleared as soon as it is read, so the next ordinary visit to the menu
  // starts at the main panel again. The grid is filled here, but the garage is the panel that
  // comes in.
  if (gm && gm->IsNextLevelCicked) {
    gm->IsNextLevelCicked = false;
    ShowDog();
    CheckLevelsStatus();
    GetMaxLevelUnlockedIndex();
    SetActive(PlayButtonAds, false);
    SetActive(Native, false);
    Ads([](AdsLoader& a) { a.ShowBanner_Bottom(); });
    Schedule("SetDogSelection", kNextMissionPanelDelay);
    // Set before the panel has arrived, so the back key already treats the garage as the open
    // panel during the delay.
    IsDogSelectionOn = true;
  } else {
    Schedule("SetMainMenu", kMainMenuDelay);
  }
  // The hand hint is shown for the first visit only; a press on a mission or on the scroll area
  // hides it.
  if (gm && gm->IsGameFirstLoop) {
    SetActive(HandPng, true);
    gm->IsGameFirstLoop = false;
  }
}

void MainView::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  // Polls a flag on GameManager each frame. Clearing it after the labels are redrawn makes one
  // reward cause one update.
  if (gm && gm->IsVideoRewardEarned) {
    UpdateCurrencyLabels();
    gm->IsVideoRewardEarned = false;
  }
}

// The back key is read after the frame's sequences have run, so the
// press-again window has closed by the frame in which its 3 s are over.
void MainView::OnLateUpdate() {
  if (world().input().BackKeyDown()) HandleBackKey();
}

void MainView::UpdateCurrencyLabels() {
  GameManager* gm = GameManager::Instance();
  // Without a GameManager the three labels read "0 xp".
  std::string text = std::to_string(gm ? gm->Currency : 0) + " xp";
  SetText(CashTextMainMenu, text);
  SetText(CashTextLevelsPanel, text);
  SetText(CashTextBoatPanel, text);
}

// --- Navigation -----------------------------------------------------------

void MainView::AdjustPanels(GameObject* InPanel, GameObject* OutPanel) {
  // Slides one panel to its place at height 0 and the other out to kPanelOutY. Either may be null,
  // which leaves that half out. The two tweens run side by side, and callers go on without waiting
  // for them.
  TweenService& tweens = TweenService::Of(world());
  if (InPanel) tweens.MoveLocalY(*InPanel, 0.0f, EaseTime).SetEase(EaseIn).SetSnapping();
  if (OutPanel) tweens.MoveLocalY(*OutPanel, kPanelOutY, EaseTime).SetEase(EaseOut).SetSnapping();
}

// DummyPanel stands in for the leaving panel, because at scene start no real panel is on screen to
// be moved away.
void MainView::SetMainMenu() { AdjustPanels(MainMenuPanel, DummyPanel); }
void MainView::SetDogSelection() { AdjustPanels(DogPanel, DummyPanel); }

void MainView::ShowDog() {
  // The animator is looked up only when the object is set, so a scene without the camera rig skips
  // the switch.
  if (Animator* a = DogAndCamera ? DogAndCamera->GetComponent<Animator>() : nullptr) a->SetBool("DogCamera", true);
}

void MainView::ShowMain() {
  if (Animator* a = DogAndCamera ? DogAndCamera->GetComponent<Animator>() : nullptr) a->SetBool("DogCamera", false);
}

void MainView::PopUpOnPanel(GameObject* InPanel) {
  if (InPanel) TweenService::Of(world()).ScaleTo(*InPanel, glm::vec3{kPopUpScale}, kPopUpSeconds).SetEase(EaseIn);
}

void MainView::PopUpOffPanel(GameObject* InPanel) {
  // A pop-up is closed by shrinking it to nothing; the object is not deactivated here. The
  // matching Is...On flag is therefore the caller's job, and forgetting it would make the back key
  // act on a closed pop-up.
  if (InPanel) TweenService::Of(world()).ScaleTo(*InPanel, glm::vec3{0.0f}, kPopUpSeconds).SetEase(EaseIn);
}

void MainView::PopUpOnOffPanel(GameObject* InPanel) {
  if (InPanel)
    TweenService::Of(world()).ScaleTo(*InPanel, glm::vec3{kNotificationScale}, kNotificationSeconds).SetEase(EaseIn);
  // The hide is scheduled by name without saying which message was shown, which is why
  // HideNotification shrinks both.
  Schedule("HideNotification", kNotificationHideDelay);
}

void MainView::HideNotification() {
  PopUpOffPanel(NoCashAvailableMsg);
  PopUpOffPanel(NewVehicleUnlockedMsg);
}

void MainView::OnMainMenuPlayButtonClicked() {
  ClickSound();
  ShowDog();
  AdjustPanels(DogPanel, MainMenuPanel);
  IsDogSelectionOn = true;
  Ads([](AdsLoader& a) {
    a.ShowBanner_Bottom();
    a.MainMenu_Ads();
  });
}

// The argument names the panel being left: 0 is the main menu and asks about quitting, 1 is the
// garage and returns to the main menu, 2 is the mission grid and returns to the garage. Another
// value only makes the click sound.
void MainView::OnBackClicked(int b) {
  ClickSound();
  if (b == 0) {
    PopUpOnPanel(QuitPopUp);
    IsQuitOn = true;
    Log::Info("Quit");
  } else if (b == 1) {
    AdjustPanels(MainMenuPanel, DogPanel);
    Ads([](AdsLoader& a) { a.HideBanner(); });
    Schedule("ShowMain", kShowMainDelay);
    IsDogSelectionOn = false;
    // A press queued during a dog's walk is dropped here, so it cannot turn the garage after the
    // player has left it.
    queuedArrow_ = 0;
  } else if (b == 2) {
    AdjustPanels(DogPanel, LevelsPanel);
    IsLevelSelectionOn = false;
    IsDogSelectionOn = true;
  }
}

void MainView::CloseSettings() {
  PopUpOffPanel(SettingsPanel);
  IsSettingsOn = false;
  // Slider moves reach the SoundManager at once, so closing without saving has to tell it to go
  // back. The save control closes the pop-up itself and must not come through here.
  Sound([](SoundManager& s) { s.SetPreviuosValues(); });
}

void MainView::HandleBackKey() {
  ClickSound();
  // The rating pop-up has no flag in this class, so its place on screen is asked for instead. It
  // is tested first because it can lie over any of the panels handled below, and one press closes
  // one thing.
  if (RateUs && UiRect::ShownOnScreen(RateUs->gameObject())) {
    PopUpOffPanel(RateUs->gameObject());
    return;
  }
  auto closeOffer = [this] {
    PopUpOffPanel(WatchAdPopUp);
    IsWatchAdOn = false;
  };
  // The grid has to be tested before the garage: opening the grid leaves IsDogSelectionOn set, so
  // both flags are true there. In the other order, back would jump from the grid to the main menu.
  // Inside each panel an open pop-up is closed before the panel itself.
  if (IsLevelSelectionOn) {
    if (IsSettingsOn) {
      CloseSettings();
    } else if (IsWatchAdOn) {
      closeOffer();
    } else {
      OnBackClicked(2);
      IsLevelSelectionOn = false;
    }
  } else if (IsDogSelectionOn) {
    if (IsSettingsOn) {
      CloseSettings();
    } else if (IsWatchAdOn) {
      closeOffer();
    } else {
      OnBackClicked(1);
      IsDogSelectionOn = false;
    }
  } else if (IsPrivacyOn) {
    SetActive(PrivacyPanel, false);
    IsPrivacyOn = false;
    SetActive(PlayButtonAds, false);
    SetActive(Native, false);
  } else if (IsSettingsOn) {
    CloseSettings();
  } else if (IsWatchAdOn) {
    closeOffer();
  } else if (IsQuitOn) {
    PopUpOffPanel(QuitPopUp);
    IsQuitOn = false;
  } else if (CanQuitGame) {
    Log::Info("Quittttting");
    world().Quit();
  } else {
    CanQuitGame = true;
    // Started only while CanQuitGame is false, so two windows from the back key do not overlap.
    // The sequence clears the flag when its wait is over.
    StartSequence("PressBackWait");
  }
}

Sequence MainView::PressBackWait() {
  PopUpOnPanel(PressAgainMsg);
  co_await WaitSeconds{kPressAgainSeconds};
  PopUpOffPanel(PressAgainMsg);
  CanQuitGame = false;
}

void MainView::OnExitClick() {
  PopUpOnPanel(QuitPopUp);
  IsQuitOn = true;
}

void MainView::OnExitYesNoClick(int i) {
  ClickSound();
  if (i == 1) {
    world().Quit();
  } else if (i == 0) {
    PopUpOffPanel(QuitPopUp);
    IsQuitOn = false;
  }
}

void MainView::OnRateUsButtonClicked() {
  ClickSound();
  Application& app = world().app();
  // A link from the app's settings wins; without one the address is built from the app's own
  // identifier.
  app.OpenURL(app.GetString("StoreDetailsLink", "market://details?id=" + app.identifier()));
}

void MainView::OnMoreFunButtonClicked() {
  ClickSound();
  Application& app = world().app();
  app.OpenURL(app.GetString("PublisherPageLink", "market://search?q=pub:" + app.productName()));
}

void MainView::OnPrivacyPolicyButtonClicked() {
  ClickSound();
  SetActive(PlayButtonAds, false);
  SetActive(Native, false);
  IsPrivacyOn = true;
  SetActive(PrivacyPanel, true);
}

void MainView::OnAcceptClick() {
  ClickSound();
  PreferenceKeys::MenuPrivacy.Write(world().prefs(), 1);
  // Saved at once, so the acceptance does not depend on a later save.
  world().prefs().Save();
  SetActive(PrivacyPanel, false);
  IsPrivacyOn = false;
}

void MainView::OnPrivacyDocumentClicked() {
  ClickSound();
  const std::vector<std::string> links = PrivacyWork::DocumentLinks(world().app());
  // The cast turns a negative account into a very large index, so the single test below refuses
  // numbers at both ends.
  const auto account = static_cast<std::size_t>(PrivacyAccount);
  if (account >= links.size()) {
    Logger().Warning("account " + std::to_string(PrivacyAccount) + " has no privacy document");
    return;
  }
  world().app().OpenURL(links[account]);
}

void MainView::OnWithdrawConsentClicked() {
  ClickSound();
  ConsentState::Withdraw(world());
  // The panel goes away but the menu carries on; the new question comes at the next start, as the
  // message says.
  SetActive(PrivacyPanel, false);
  IsPrivacyOn = false;
  Toasts::Of(world()).Show("Consent withdrawn: you will be asked again at the next start", false);
}

void MainView::OnFreeCashClicked() {
  ClickSound();
  PopUpOnPanel(WatchAdPopUp);
  IsWatchAdOn = true;
}

void MainView::OnWatchAdNoClicked() {
  ClickSound();
  PopUpOffPanel(WatchAdPopUp);
  IsWatchAdOn = false;
}

void MainView::OnWatchAdClicked() {
  ClickSound();
  // Cleared before the video is asked for, so the offer counts as closed whether or not there is a
  // connection.
  IsWatchAdOn = false;
  PopUpOffPanel(WatchAdPopUp);
  WatchVideo();
}

void MainView::WatchVideo() {
  // The xp labels are not touched here; OnUpdate redraws them once IsVideoRewardEarned is set.
  if (world().app().internetReachability() != NetworkReachability::NotReachable) {
    Ads([](AdsLoader& a) { a.FreeCash(); });
  } else {
    Toasts::Of(world()).Show("No Internet Available", false);
  }
}

// --- Garage ---------------------------------------------------------------

bool MainView::ValidDogIndex(int index) const {
  GameManager* gm = GameManager::Instance();
  // The sign is tested before the cast. The limit is the size of the catalogue, not of the Dogs
  // scene list, which is checked separately where it is used.
  return gm && index >= 0 && static_cast<std::size_t>(index) < gm->DogsDataList.size();
}

void MainView::SetDogsDefaults() {
  // The garage opens on the first dog, whichever was chosen before, and SetDogProperties makes
  // that one the selected dog.
  SelectedIndex = 0;
  SetDogProperties();
  if (!Dogs.empty()) SetActive(Dogs[0], true);
  Logger().Info("dog " + std::to_string(SelectedIndex) + " on display");
}

void MainView::SetDogProperties() {
  GameManager* gm = GameManager::Instance();
  if (!ValidDogIndex(SelectedIndex)) {
    Logger().Error("no dog at index " + std::to_string(SelectedIndex) + " in the catalogue");
    return;
  }
  DogItem& dog = gm->DogsDataList[static_cast<std::size_t>(SelectedIndex)];
  // Points into DogsDataList, so a purchase changes the catalogue entry itself. The list must not
  // be resized while this pointer is held.
  gm->SelectedDog = &dog;
  if (SpeedFillBar) SpeedFillBar->SetFillAmount(dog.SpeedPower);
  if (AttackFillBar) AttackFillBar->SetFillAmount(dog.AttackPower);
  if (StaminaFillBar) StaminaFillBar->SetFillAmount(dog.StaminaPower);
  // Owned and locked dogs show opposite sets: owned text and play, or price and buy. All four are
  // set in both cases, since the previous dog may have left either set on.
  if (!dog.IsLocked) {
    SetActive(OwnedText, true);
    SetActive(PriceObject, false);
    SetActive(DogPlayButton, true);
    SetActive(BuyButton, false);
  } else {
    SetActive(OwnedText, false);
    SetActive(PriceObject, true);
    SetText(VehiclePriceText, std::to_string(dog.Price) + " xp");
    SetActive(DogPlayButton, false);
    SetActive(BuyButton, true);
  }
}

// The order matters: the leaving dog is found through SelectedIndex, so it must be sent off before
// the index moves. With three dogs and index 2, dog 2 walks to the left, the index wraps to 0 and
// dog 0 walks to the middle.
void MainView::OnRightArrowButtonClicked() {
  HideDogToLeftSide();
  UpdateSelectedIndex(+1);
  SetDogProperties();  // also makes the shown dog the selected one
  ClickSound();
}

// Mirrors the right arrow: the shown dog leaves to the right and the index goes down by one.
void MainView::OnLeftArrowButtonClicked() {
  HideDogToRightSide();
  UpdateSelectedIndex(-1);
  SetDogProperties();
  ClickSound();
}

namespace {
void WalkTo(GameObject* dog, GameObject* target) {
  if (!dog) return;
  if (auto* walker = dog->GetComponent<TargetWalker>()) {
    walker->SetTarget(target);
  } else {
    MainView::Logger().Error("dog \"" + dog->name + "\" has no walker");
  }
}
}  // namespace

void MainView::HideDogToLeftSide() {
  if (SelectedIndex >= 0 && static_cast<std::size_t>(SelectedIndex) < Dogs.size())
    WalkTo(Dogs[static_cast<std::size_t>(SelectedIndex)], Left);
  // Remembered separately because SelectedIndex already names the arriving dog when the scheduled
  // DisableDog runs.
  DisableDogIndex = SelectedIndex;
  Schedule("DisableDog", kDogWalkSeconds);
}

void MainView::HideDogToRightSide() {
  if (SelectedIndex >= 0 && static_cast<std::size_t>(SelectedIndex) < Dogs.size())
    WalkTo(Dogs[static_cast<std::size_t>(SelectedIndex)], Right);
  DisableDogIndex = SelectedIndex;
  Schedule("DisableDog", kDogWalkSeconds);
}

void MainView::SetArrowsOn(bool on) {
  // An arrow that is null or has no button is passed over.
  for (GameObject* o : {NextDogButtonClick, PreviousDogButtonClick})
    if (UiButton* b = o ? o->GetComponent<UiButton>() : nullptr) b->interactable = on;
}

// Made for steps of one. With four dogs, 3 + 1 becomes 0 and 0 - 1 becomes 3. A larger step is not
// carried over the end: 3 + 2 also gives 0.
void MainView::UpdateSelectedIndex(int value) {
  const int count = static_cast<int>(Dogs.size());
  if (count == 0) {
    Logger().Error("the garage has no dogs");
    return;
  }
  SelectedIndex += value;
  if (SelectedIndex >= count) {
    SelectedIndex = 0;
  } else if (SelectedIndex < 0) {
    SelectedIndex = count - 1;
  }
  GameObject* dog = Dogs[static_cast<std::size_t>(SelectedIndex)];
  // The dog was switched off when it last left, so it is switched on before it is given a target.
  SetActive(dog, true);
  WalkTo(dog, Middle);
  // There is only one DisableDogIndex, so a second change during the walk would overwrite it and
  // leave a dog standing. The arrows stay off until DisableDog has used it.
  SetArrowsOn(false);
}

// Ends a change of dogs: the one that walked off is switched off, the arrows work again and a
// queued press is carried out.
void MainView::DisableDog() {
  if (DisableDogIndex >= 0 && static_cast<std::size_t>(DisableDogIndex) < Dogs.size())
    SetActive(Dogs[static_cast<std::size_t>(DisableDogIndex)], false);
  SetArrowsOn(true);
  const int queued = queuedArrow_;
  // Emptied before the press is replayed, because the replay starts a new walk during which
  // another press may be queued.
  queuedArrow_ = 0;
  // Only while the garage is still on screen.
  if (queued != 0 && IsDogSelectionOn && !IsLevelSelectionOn) {
    if (queued > 0) {
      OnRightArrowButtonClicked();
    } else {
      OnLeftArrowButtonClicked();
    }
  }
}

void MainView::ConnectArrowQueue() {
  // A second connection would add the listeners again, so the flag lets this run once.
  if (arrowQueueConnected_) return;
  arrowQueueConnected_ = true;
  auto connect = [this](GameObject* arrow, int step) {
    // Listens for presses the arrow refuses while it is off. Only the last one is kept: next
    // followed by previous leaves -1, a single step back.
    if (UiButton* b = arrow ? arrow->GetComponent<UiButton>() : nullptr)
      b->AddRefusedListener([this, step] { queuedArrow_ = step; });
  };
  connect(NextDogButtonClick, +1);
  connect(PreviousDogButtonClick, -1);
}

void MainView::OnBuyButtonYesClicked() {
  ClickSound();
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->SelectedDog) return;
  DogItem& dog = *gm->SelectedDog;
  // A dog already owned is not paid for again, for instance on a second press of the confirm
  // control.
  if (!dog.IsLocked) return;
  // A balance equal to the price is enough. With 350 xp and a price of 500 the message asks for
  // 150 more.
  if (gm->Currency < dog.Price) {
    // Nothing is bought; the player learns what is missing and is offered
    // the free xp at once.
    SetText(NoCashAmountText, "You need " + std::to_string(dog.Price - gm->Currency) + " xp more");
    PopUpOnOffPanel(NoCashAvailableMsg);
    // An offer that is already open is left alone.
    if (WatchAdPopUp && !IsWatchAdOn) {
      PopUpOnPanel(WatchAdPopUp);
      IsWatchAdOn = true;
    }
    return;
  }
  {
    // The unlock and its price commit together: a kill between two saves
    // would keep the dog and the money.
    PreferenceStore::SaveGroup purchase(world().prefs());
    // 0 is the unlocked state, stored under the dog's name.
    PreferenceKeys::Lock.Write(world().prefs(), dog.Name, 0);
    gm->UpdateVehicleIndex(SelectedIndex);
    world().prefs().Save();
    dog.IsLocked = false;
    // The change is given as a signed amount, so a price of 500 is passed as -500. It stays inside
    // the block so that it belongs to the same save group as the unlock.
    gm->UpdateCurrencyStatus(-dog.Price);
  }
  SetActive(BuyButton, false);
  SetActive(DogPlayButton, true);
  PopUpOnOffPanel(NewVehicleUnlockedMsg);
}

// --- Mission grid ---------------------------------------------------------

void MainView::OnDogSelectionPlayClicked() {
  ClickSound();
  AdjustPanels(LevelsPanel, DogPanel);
  // IsDogSelectionOn is left set, since back from the grid returns to the garage.
  IsLevelSelectionOn = true;
  CheckLevelsStatus();
  GetMaxLevelUnlockedIndex();
}

void MainView::CheckLevelsStatus() { MissionGrid::OpenUnlocked(Levels, GameManager::Instance()); }

void MainView::GetMaxLevelUnlockedIndex() {
  GameManager* gm = GameManager::Instance();
  const std::size_t n = MissionGrid::Size(Levels, gm);
  if (n == 0) {
    Logger().Error("the mission grid has no missions");
    return;
  }
  // m counts from 0 and is used for the level object, its glow and the catalogue entry alike.
  int m = MissionGrid::NewestUnlocked(*gm, n, Logger());
  MaxLevelUnlockedIndex = m;
  const std::size_t um = static_cast<std::size_t>(m);
  // An earlier press may have lit another mission, so the glows are cleared before the newest is
  // lit.
  for (std::size_t i = 0; i < Levels.size() && i < LevelButtonGlow.size(); ++i) SetActive(LevelButtonGlow[i], false);
  if (um < LevelButtonGlow.size()) SetActive(LevelButtonGlow[um], true);
  gm->SelectedLevel = &gm->LevelsDataList[um];
  SetText(LevelsDescriptionText, gm->SelectedLevel->Description);
  if (Levels[um]) {
    // Loops without end to draw the eye to the newest mission; shakesStarted_ counts the starts
    // for Inspect.
    TweenService::Of(world()).ShakeScale(*Levels[um], 1.0f, 0.1f, 10, 45.0f, true).SetLoops(-1);
    ++shakesStarted_;
  }
}

void MainView::SetLevelsData() {
  CheckLevelsStatus();
  GetMaxLevelUnlockedIndex();
}

void MainView::OnLevelButtonClick(int level) {
  GameManager* gm = GameManager::Instance();
  // Level numbers start at 1, so the last valid one equals the size of the list and each index
  // below is level - 1.
  if (!gm || level < 1 || static_cast<std::size_t>(level) > gm->LevelsDataList.size()) {
    Logger().Error("no mission " + std::to_string(level));
    return;
  }
  gm->SelectedLevel = &gm->LevelsDataList[static_cast<std::size_t>(level - 1)];
  for (GameObject* glow : LevelButtonGlow) SetActive(glow, false);
  // The player has found the grid, so the hint is no longer needed.
  SetActive(HandPng, false);
  if (static_cast<std::size_t>(level - 1) < LevelButtonGlow.size())
    SetActive(LevelButtonGlow[static_cast<std::size_t>(level - 1)], true);
  Logger().Info("mission " + std::to_string(gm->SelectedLevel->Id) + " selected");
  SetText(LevelsDescriptionText, gm->SelectedLevel->Description);
  ClickSound();
}

void MainView::OnScrollRectClick() { SetActive(HandPng, false); }

void MainView::OnLevelSelectionPlayClicked() {
  ClickSound();
  // The loading panel goes up at once and the load follows after kLoadDelaySeconds; the banner is
  // removed in between, as the menu is about to be left.
  SetActive(LoadingPanel, true);
  Ads([](AdsLoader& a) {
    a.HideBanner();
    a.DestroyBanners();
  });
  Schedule("LoadLevel", kLoadDelaySeconds);
}

void MainView::LoadLevel() {
  if (LoadingManager* loader = LoadingManager::instance()) {
    // The same scene is loaded for every mission; which mission and dog were chosen stays in
    // GameManager. The active scene's name is passed as the one to unload.
    loader->LoadLevel("GamePlay", world().scenes().activeSceneName());
  } else {
    Logger().Error("the menu has no scene loader; the mission cannot start");
  }
}

// --- Settings pop-up ------------------------------------------------------

void MainView::OnSettingsButtonClicked() {
  ClickSound();
  IsSettingsOn = true;
  PopUpOnPanel(SettingsPanel);
  // Reads the stored values again each time, so edits that were never saved are not shown.
  SetSettingsData();
}

void MainView::SetSettingsData() {
  PreferenceStore& prefs = world().prefs();
  // Set without notifying, because filling in the stored value is not a move by the player and
  // must not run the slider's operation.
  if (BgMusicVolume)
    BgMusicVolume->SetValueWithoutNotify(SoundManager::StoredVolume(prefs, PreferenceKeys::MusicVolume, "MainView"));
  if (SoundVolume)
    SoundVolume->SetValueWithoutNotify(SoundManager::StoredVolume(prefs, PreferenceKeys::SoundVolume, "MainView"));
  if (!slidersConnected_) {
    // Connected once: a second connection would change the mixer twice.
    if (BgMusicVolume) BgMusicVolume->AddOperation(this, "OnBgMusicVolumeSliderClick");
    if (SoundVolume) SoundVolume->AddOperation(this, "OnSoundVolumeSliderClick");
    slidersConnected_ = true;
  }
  const int q = PreferenceKeys::Quality.Read(prefs);
  // Guards the label table as well: a stored 3 would read past its last entry.
  if (q >= 0 && q <= 2) {
    world().app().SetQualityLevel(q);
    SetText(GraphicsText, kQualityLabels[q]);
  } else {
    Logger().Error("stored graphics quality " + std::to_string(q) +
               " is outside 0..2; quality and label left as they are");
  }
  SetText(LanguageText, Localization::Of(world()).languageName());
}

// Runs as the slider moves, so the player hears the change; the save control uses a different
// call, SetBackgroundMusicVolume.
void MainView::OnBgMusicVolumeSliderClick() {
  if (BgMusicVolume) Sound([this](SoundManager& s) { s.ChangeMusicVolume(BgMusicVolume->value()); });
}

void MainView::OnSoundVolumeSliderClick() {
  if (SoundVolume) Sound([this](SoundManager& s) { s.ChangeSoundVolume(SoundVolume->value()); });
}

void MainView::OnNextGraphicsButtonClick() {
  ClickSound();
  if (!GraphicsText) return;
  // A reference, so the label itself changes. It also serves as the pending choice: the quality is
  // applied only when the save control reads the text back. A text that is none of the three words
  // stays as it is.
  std::string& t = GraphicsText->text;
  if (t == "Low") t = "Medium";
  else if (t == "Medium") t = "High";
  else if (t == "High") t = "Low";
}

void MainView::OnPreviousGraphicsButtonClick() {
  ClickSound();
  if (!GraphicsText) return;
  std::string& t = GraphicsText->text;
  // The same cycle backwards: Low, High, Medium, Low.
  if (t == "Low") t = "High";
  else if (t == "High") t = "Medium";
  else if (t == "Medium") t = "Low";
}

void MainView::OnNextLanguageButtonClick() { StepLanguage(1); }
void MainView::OnPreviousLanguageButtonClick() { StepLanguage(-1); }

// Unlike the graphics choice, a language takes effect and is stored with each press, so closing
// the settings without saving keeps it.
void MainView::StepLanguage(int step) {
  ClickSound();
  Localization& l = Localization::Of(world());
  const Localization::Language& next = l.Neighbour(step);
  l.SetLanguage(next.code);
  PreferenceKeys::Language.Write(world().prefs(), next.code);
  world().prefs().Save();
  SetText(LanguageText, next.name);
}

void MainView::OnSaveSettingsButtonClick() {
  PreferenceStore& prefs = world().prefs();
  if (GraphicsText) {
    for (int q = 0; q < 3; ++q) {
      // Turns the label back into its number: "Medium" matches at 1, which is applied and stored.
      // With no match the stored quality stays.
      if (GraphicsText->text != kQualityLabels[q]) continue;
      world().app().SetQualityLevel(q);
      PreferenceKeys::Quality.Write(prefs, q);
    }
  }
  Sound([this](SoundManager& s) {
    if (BgMusicVolume) s.SetBackgroundMusicVolume(BgMusicVolume->value());
    if (SoundVolume) s.SetSoundVolume(SoundVolume->value());
  });
  // Comes after both the quality and the volumes, so one save covers what was written above.
  prefs.Save();
  ClickSound();
  PopUpOffPanel(SettingsPanel);
  IsSettingsOn = false;
}

// --- Names ----------------------------------------------------------------

void MainView::Describe(OpBinder& b) {
  // The pop-up helpers take their scene objects by name from a scenario.
  b.ObjectOp("PopUpOnPanel", &MainView::PopUpOnPanel, {"panel"});
  b.ObjectOp("PopUpOffPanel", &MainView::PopUpOffPanel, {"panel"});
  b.ObjectOp("PopUpOnOffPanel", &MainView::PopUpOnOffPanel, {"InPanel"});
  b.ObjectOp("AdjustPanels", &MainView::AdjustPanels, {"InPanel", "OutPanel"});
  b.Op("SetMainMenu", &MainView::SetMainMenu);
  b.Op("SetDogSelection", &MainView::SetDogSelection);
  b.Op("ShowDog", &MainView::ShowDog);
  b.Op("ShowMain", &MainView::ShowMain);
  b.Op("HideNotification", &MainView::HideNotification);
  b.Op("OnMainMenuPlayButtonClicked", &MainView::OnMainMenuPlayButtonClicked);
  b.Op("OnBackClicked", &MainView::OnBackClicked);
  b.Op("OnExitClick", &MainView::OnExitClick);
  b.Op("OnExitYesNoClick", &MainView::OnExitYesNoClick);
  b.Op("OnRateUsButtonClicked", &MainView::OnRateUsButtonClicked);
  b.Op("OnMoreFunButtonClicked", &MainView::OnMoreFunButtonClicked);
  b.Op("OnPrivacyPolicyButtonClicked", &MainView::OnPrivacyPolicyButtonClicked);
  b.Op("OnAcceptClick", &MainView::OnAcceptClick);
  b.Op("OnPrivacyDocumentClicked", &MainView::OnPrivacyDocumentClicked);
  b.Op("OnWithdrawConsentClicked", &MainView::OnWithdrawConsentClicked);
  b.Op("OnFreeCashClicked", &MainView::OnFreeCashClicked);
  b.Op("OnWatchAdClicked", &MainView::OnWatchAdClicked);
  b.Op("OnWatchAdNoClicked", &MainView::OnWatchAdNoClicked);
  b.Op("WatchVideo", &MainView::WatchVideo);
  // Bound with Seq, not Op, because PressBackWait is a coroutine that waits partway through.
  b.Seq("PressBackWait", &MainView::PressBackWait);
  b.Op("SetDogsDefaults", &MainView::SetDogsDefaults);
  b.Op("SetDogProperties", &MainView::SetDogProperties);
  b.Op("OnRightArrowButtonClicked", &MainView::OnRightArrowButtonClicked);
  b.Op("OnLeftArrowButtonClicked", &MainView::OnLeftArrowButtonClicked);
  b.Op("HideDogToLeftSide", &MainView::HideDogToLeftSide);
  b.Op("HideDogToRightSide", &MainView::HideDogToRightSide);
  b.Op("UpdateSelectedIndex", &MainView::UpdateSelectedIndex);
  b.Op("DisableDog", &MainView::DisableDog);
  b.Op("OnBuyButtonYesClicked", &MainView::OnBuyButtonYesClicked);
  b.Op("OnDogSelectionPlayClicked", &MainView::OnDogSelectionPlayClicked);
  b.Op("CheckLevelsStatus", &MainView::CheckLevelsStatus);
  b.Op("GetMaxLevelUnlockedIndex", &MainView::GetMaxLevelUnlockedIndex);
  b.Op("SetLevelsData", &MainView::SetLevelsData);
  b.Op("OnLevelButtonClick", &MainView::OnLevelButtonClick);
  b.Op("OnScrollRectClick", &MainView::OnScrollRectClick);
  b.Op("OnLevelSelectionPlayClicked", &MainView::OnLevelSelectionPlayClicked);
  // Schedule, StartSequence and AddOperation refer to operations by strings such as this one, so a
  // renamed operation has to be changed in both places.
  b.Op("LoadLevel", &MainView::LoadLevel);
  b.Op("OnSettingsButtonClicked", &MainView::OnSettingsButtonClicked);
  b.Op("SetSettingsData", &MainView::SetSettingsData);
  b.Op("OnBgMusicVolumeSliderClick", &MainView::OnBgMusicVolumeSliderClick);
  b.Op("OnSoundVolumeSliderClick", &MainView::OnSoundVolumeSliderClick);
  b.Op("OnNextGraphicsButtonClick", &MainView::OnNextGraphicsButtonClick);
  b.Op("OnPreviousGraphicsButtonClick", &MainView::OnPreviousGraphicsButtonClick);
  b.Op("OnSaveSettingsButtonClick", &MainView::OnSaveSettingsButtonClick);
  b.Op("OnNextLanguageButtonClick", &MainView::OnNextLanguageButtonClick);
  b.Op("OnPreviousLanguageButtonClick", &MainView::OnPreviousLanguageButtonClick);
}

void MainView::Inspect(Inspector& in) {
  in.Field("SelectedIndex", SelectedIndex);
  in.Field("DisableDogIndex", DisableDogIndex);
  in.Field("MaxLevelUnlockedIndex", MaxLevelUnlockedIndex);
  in.Field("IsSettingsOn", IsSettingsOn);
  in.Field("IsQuitOn", IsQuitOn);
  in.Field("IsLevelSelectionOn", IsLevelSelectionOn);
  in.Field("IsDogSelectionOn", IsDogSelectionOn);
  in.Field("IsPrivacyOn", IsPrivacyOn);
  in.Field("IsWatchAdOn", IsWatchAdOn);
  in.Field("CanQuitGame", CanQuitGame);
  in.Field("EaseTime", EaseTime);
  in.Field("GraphicsText", GraphicsText);
  in.Field("ShakesStarted", shakesStarted_);
  // The scene references read as what they show (texts, sliders, bars,
  // buttons, panels), so testers can check the screen through the fields.
  in.Field("CashTextMainMenu", CashTextMainMenu);
  in.Field("CashTextBoatPanel", CashTextBoatPanel);
  in.Field("CashTextLevelsPanel", CashTextLevelsPanel);
  in.Field("LevelsDescriptionText", LevelsDescriptionText);
  in.Field("VehiclePriceText", VehiclePriceText);
  in.Field("queuedArrow", queuedArrow_);
  in.Field("BgMusicVolume", BgMusicVolume);
  in.Field("SoundVolume", SoundVolume);
  in.Field("SpeedFillBar", SpeedFillBar);
  in.Field("AttackFillBar", AttackFillBar);
  in.Field("StaminaFillBar", StaminaFillBar);
  // The first entry is spelled out as std::pair to give the list its element type; the plain
  // braces after it convert to that type.
  for (auto [name, panel] : {std::pair{"MainMenuPanel", MainMenuPanel}, {"DogPanel", DogPanel},
                             {"LevelsPanel", LevelsPanel}, {"SettingsPanel", SettingsPanel},
                             {"PrivacyPanel", PrivacyPanel}, {"WatchAdPopUp", WatchAdPopUp},
                             {"QuitPopUp", QuitPopUp}, {"PressAgainMsg", PressAgainMsg}, {"BuyButton", BuyButton},
                             {"DogPlayButton", DogPlayButton}, {"HandPng", HandPng}})
    in.Field(name, panel);
}

}  // namespace hl
