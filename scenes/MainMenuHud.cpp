// Menu layout in canvas units of a 1920 x 1080 screen, with a compact one
// for a phone's small screen where 96 units are under a fingertip: controls
// at least 140 units (48 CSS px on a phone 390 CSS px tall) each way and
// apart. Panels that are not
// showing rest at local height -3000 (the main menu slides in after the
// start); pop-ups start at scale 0; the privacy notice starts inactive. The garage panel keeps
// its middle clear so the dog on display shows through.
#include "scenes/MainMenuHud.h"

#include <string>

#include "rewards/DailyRewardCalendar.h"
#include "menu/FiveStarRateUs.h"
#include "menu/MainView.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "scenes/DailyRewardPanel.h"
#include "scenes/FiveStarRateUsUi.h"
#include "scenes/SceneUi.h"

namespace hl {
namespace {

using sceneui::Compact;
using sceneui::Element;
using sceneui::Image;
using sceneui::Stretched;
using sceneui::Text;

const glm::vec4 kPanel{0.08f, 0.1f, 0.16f, 0.92f};
const glm::vec4 kButton{0.95f, 0.75f, 0.1f, 1.0f};
const glm::vec4 kBlueButton{0.2f, 0.45f, 0.85f, 1.0f};
const glm::vec4 kDark{0.1f, 0.1f, 0.1f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f}, kLeft{0.0f, 0.5f}, kRight{1.0f, 0.5f};
const glm::vec2 kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f}, kBottomLeft{0.0f, 0.0f}, kBottomRight{1.0f, 0.0f};

UiText* Label(Scene& scene, GameObject* parent, const std::string& name, const std::string& text, glm::vec2 anchor,
              glm::vec2 position, glm::vec2 size, float font, glm::vec4 colour = kWhite) {
  return Text(Element(scene, parent, name, anchor, position, size), text, font, colour);
}

UiButton* Button(Scene& scene, GameObject* parent, const std::string& name, const std::string& label,
                 glm::vec2 anchor, glm::vec2 position, glm::vec2 size, Component& target, const char* op,
                 OpArg arg = {}, glm::vec4 colour = kButton) {
  GameObject* o = Element(scene, parent, name, anchor, position, size);
  Image(o, colour);
  auto* b = o->AddComponent<UiButton>();
  b->AddOperation(&target, op, std::move(arg));
  Text(Stretched(scene, o, name + "Label"), label, size.y >= 120 ? 52.0f : 40.0f,
       colour == kButton ? kDark : kWhite);
  return b;
}

// A pop-up takes every tap while it is open: a clear shield far larger than
// any screen lies under its content (it scales with the pop-up, so a closed
// one catches nothing). Transient messages go without one.
GameObject* PopUp(Scene& scene, GameObject* parent, const std::string& name, glm::vec2 size, bool shield = true) {
  GameObject* o = Element(scene, parent, name, kCenter, {0, 0}, size);
  Image(o, kPanel);
  if (shield) Image(Element(scene, o, name + "Shield", kCenter, {0, 0}, {20000, 20000}), {0.0f, 0.0f, 0.0f, 0.0f});
  o->transform.localScale = glm::vec3{0.0f};
  return o;
}

GameObject* SlidingPanel(Scene& scene, GameObject* parent, const std::string& name) {
  GameObject* o = Stretched(scene, parent, name);
  o->transform.localPosition.y = MainView::kPanelOutY;
  return o;
}

// The currency display of a panel, at its top right.
UiText* Cash(Scene& scene, GameObject* panel, const std::string& name) {
  GameObject* box = Element(scene, panel, name + "Box", kTopRight, {-230, -70}, {380, 96});
  Image(box, {0.0f, 0.0f, 0.0f, 0.55f}, false);
  return Text(Stretched(scene, box, name), "0 xp", 52.0f, {1.0f, 0.85f, 0.2f, 1.0f});
}

// A marked place that another part of the game fills.
GameObject* Place(Scene& scene, GameObject* parent, const std::string& name, const std::string& label,
                  glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  GameObject* o = Element(scene, parent, name, anchor, position, size);
  Image(o, {1.0f, 1.0f, 1.0f, 0.12f}, false);
  Text(Stretched(scene, o, name + "Label"), label, 30.0f, {1, 1, 1, 0.55f});
  return o;
}

// The panels' top row: the free-cash offer under the balance, and on the
// dog and mission panels back and settings at the left. On a phone back is wider, for the
// longer translations of its label.
void FreeCashButton(Scene& scene, GameObject* panel, const std::string& name, MainView& view) {
  Compact(Button(scene, panel, name, "FREE XP", kTopRight, {-230, -185}, {300, 96}, view, "OnFreeCashClicked", {},
                 kBlueButton)->gameObject(),
          kTopRight, {-230, -215}, {320, 140});
}

void BackAndSettings(Scene& scene, GameObject* panel, const std::string& prefix, MainView& view, int back) {
  Compact(Button(scene, panel, prefix + "BackButton", "BACK", kTopLeft, {130, -70}, {200, 96}, view, "OnBackClicked",
                 back, kBlueButton)->gameObject(),
          kTopLeft, {140, -90}, {240, 140});
  Compact(Button(scene, panel, prefix + "SettingsButton", "SETTINGS", kTopLeft, {405, -70}, {310, 96}, view,
                 "OnSettingsButtonClicked", {}, kBlueButton)->gameObject(),
          kTopLeft, {470, -90}, {380, 140});  // room for its icon beside the label
}

void BuildMainMenuPanel(Scene& scene, GameObject* canvas, MainView& view) {
  GameObject* panel = SlidingPanel(scene, canvas, "MainMenuPanel");
  view.MainMenuPanel = panel;
  GameObject* band = Element(scene, panel, "TitleBand", kTop, {0, -140}, {1060, 220});
  Image(band, {0.0f, 0.0f, 0.0f, 0.45f}, false);
  Label(scene, band, "TitleText", "HOUNDLINE", kTop, {0, -72}, {1000, 130}, 112.0f, {1.0f, 0.85f, 0.2f, 1.0f});
  Label(scene, band, "SubtitleText", "Police Dog Missions", kBottom, {0, 45}, {900, 70}, 46.0f);
  view.CashTextMainMenu = Cash(scene, panel, "CashTextMainMenu");
  FreeCashButton(scene, panel, "FreeCashButton", view);
  Compact(Button(scene, panel, "ExitButton", "EXIT", kTopLeft, {150, -70}, {240, 96}, view, "OnExitClick", {},
                 kBlueButton)->gameObject(),
          kTopLeft, {150, -90}, {240, 140});
  Button(scene, panel, "MainMenuPlayButton", "PLAY", kBottom, {0, 190}, {440, 160}, view,
         "OnMainMenuPlayButtonClicked");
  // The phone's column of three stands 155 units apart.
  const char* column[][3] = {{"SettingsButton", "SETTINGS", "OnSettingsButtonClicked"},
                             {"RateUsButton", "RATE US", "OnRateUsButtonClicked"},
                             {"MoreGamesButton", "MORE GAMES", "OnMoreFunButtonClicked"}};
  for (int i = 0; i < 3; ++i) {
    const float row = static_cast<float>(2 - i);
    Compact(Button(scene, panel, column[i][0], column[i][1], kBottomLeft, {200, 80 + 120 * row}, {320, 96}, view,
                   column[i][2], {}, kBlueButton)->gameObject(),
            kBottomLeft, {215, 95 + 155 * row}, {380, 140});  // room for the settings icon beside its label
  }
  Compact(Button(scene, panel, "PrivacyNoticeButton", "PRIVACY", kBottomRight, {-200, 80}, {320, 96}, view,
                 "OnPrivacyPolicyButtonClicked", {}, kBlueButton)->gameObject(),
          kBottomRight, {-215, 95}, {380, 140});  // room for its longer translations
  // The menu's two ad display objects: the home video promotion and the
  // more-apps page are attached here by the cross-promotion. On a phone
  // they grow, so that their controls do, and make room for the column
  // and the top right's buttons.
  view.PlayButtonAds =
      Place(scene, panel, "PlayButtonAds", "video promotion", kRight, {-250, 20}, {400, 260});
  Compact(view.PlayButtonAds, kRight, {-290, -120}, {520, 300});
  view.Native = Place(scene, panel, "Native", "more apps", kLeft, {250, 20}, {400, 260});
  Compact(view.Native, kLeft, {270, 120}, {480, 300});
}

void Bar(Scene& scene, GameObject* parent, const std::string& name, const std::string& label, float y,
         UiImage*& bar) {
  Label(scene, parent, name + "Label", label, kTopLeft, {130, y}, {220, 60}, 38.0f);
  GameObject* track = Element(scene, parent, name + "Track", kTopLeft, {400, y}, {300, 34});
  Image(track, {1.0f, 1.0f, 1.0f, 0.2f}, false);
  GameObject* fill = Stretched(scene, track, name);
  bar = Image(fill, {0.3f, 0.85f, 0.35f, 1.0f}, false);
  bar->fillMethod = UiImage::FillMethod::Horizontal;
}

void BuildDogPanel(Scene& scene, GameObject* canvas, MainView& view) {
  GameObject* panel = SlidingPanel(scene, canvas, "DogPanel");
  view.DogPanel = panel;
  Compact(Label(scene, panel, "DogPanelTitle", "CHOOSE YOUR DOG", kTop, {0, -70}, {760, 100}, 64.0f,
                {1.0f, 0.85f, 0.2f, 1.0f})->gameObject(),
          kTop, {0, -70}, {600, 100});  // clear of the top row's larger buttons
  view.CashTextBoatPanel = Cash(scene, panel, "CashTextBoatPanel");
  FreeCashButton(scene, panel, "DogFreeCashButton", view);
  BackAndSettings(scene, panel, "Dog", view, 1);
  view.PreviousDogButtonClick = Button(scene, panel, "PreviousDogButton", "<", kLeft, {140, 40}, {160, 220}, view,
                                       "OnLeftArrowButtonClicked")->gameObject();
  view.NextDogButtonClick = Button(scene, panel, "NextDogButton", ">", kRight, {-140, 40}, {160, 220}, view,
                                   "OnRightArrowButtonClicked")->gameObject();

  GameObject* stats = Element(scene, panel, "DogStats", kBottomLeft, {400, 190}, {720, 270});
  Image(stats, {0.0f, 0.0f, 0.0f, 0.5f}, false);
  Bar(scene, stats, "SpeedFillBar", "SPEED", -55, view.SpeedFillBar);
  Bar(scene, stats, "AttackFillBar", "ATTACK", -135, view.AttackFillBar);
  Bar(scene, stats, "StaminaFillBar", "STAMINA", -215, view.StaminaFillBar);

  GameObject* owned = Element(scene, panel, "OwnedText", kBottomRight, {-300, 330}, {420, 90});
  Image(owned, {0.2f, 0.6f, 0.3f, 0.9f}, false);
  Text(Stretched(scene, owned, "OwnedLabel"), "OWNED", 52.0f);
  view.OwnedText = owned;
  GameObject* price = Element(scene, panel, "PriceObject", kBottomRight, {-300, 330}, {420, 90});
  Image(price, {0.0f, 0.0f, 0.0f, 0.6f}, false);
  view.VehiclePriceText = Text(Stretched(scene, price, "VehiclePriceText"), "", 56.0f, {1.0f, 0.85f, 0.2f, 1.0f});
  price->SetActive(false);
  view.PriceObject = price;
  view.BuyButton =
      Button(scene, panel, "BuyButton", "BUY", kBottomRight, {-300, 170}, {420, 150}, view, "OnBuyButtonYesClicked")
          ->gameObject();
  view.BuyButton->SetActive(false);
  view.DogPlayButton = Button(scene, panel, "DogPlayButton", "PLAY", kBottomRight, {-300, 170}, {420, 150}, view,
                              "OnDogSelectionPlayClicked")
                           ->gameObject();
}

void BuildLevelsPanel(Scene& scene, GameObject* canvas, MainView& view) {
  GameObject* panel = SlidingPanel(scene, canvas, "LevelsPanel");
  Image(panel, {0.05f, 0.07f, 0.12f, 0.85f});
  view.LevelsPanel = panel;
  Compact(Label(scene, panel, "LevelsPanelTitle", "SELECT MISSION", kTop, {0, -70}, {760, 100}, 64.0f,
                {1.0f, 0.85f, 0.2f, 1.0f})->gameObject(),
          kTop, {0, -70}, {600, 100});
  view.CashTextLevelsPanel = Cash(scene, panel, "CashTextLevelsPanel");
  BackAndSettings(scene, panel, "Levels", view, 2);
  FreeCashButton(scene, panel, "LevelsFreeCashButton", view);

  // The grid's scroll area takes the touches between the buttons.
  GameObject* area = Element(scene, panel, "ScrollRect", kCenter, {0, -10}, {1560, 560});
  Compact(area, kCenter, {0, -40}, {1560, 520});  // clear of the top row's larger buttons
  Image(area, {1.0f, 1.0f, 1.0f, 0.06f});
  area->AddComponent<UiButton>()->AddOperation(&view, "OnScrollRectClick");
  const int columns = 5;
  for (int i = 0; i < kMenuMissionCount; ++i) {
    const int row = i / columns, column = i % columns;
    const glm::vec2 at{-600.0f + 300.0f * static_cast<float>(column), 180.0f - 180.0f * static_cast<float>(row)};
    const std::string n = std::to_string(i + 1);
    GameObject* glow = Element(scene, area, "LevelButtonGlow" + n, kCenter, at, {276, 176});
    Image(glow, {1.0f, 0.9f, 0.3f, 0.95f}, false);
    glow->SetActive(false);
    view.LevelButtonGlow.push_back(glow);
    GameObject* button = Element(scene, area, "LevelButton" + n, kCenter, at, {250, 150});
    // Taller on a phone: the newest mission's tile shakes, down to 90 % of its size.
    Compact(button, kCenter, at, {250, 160});
    Image(button, kBlueButton);
    auto* b = button->AddComponent<UiButton>();
    b->AddOperation(&view, "OnLevelButtonClick", i + 1);
    b->interactable = false;
    Label(scene, button, "Number", n, kCenter, {0, 18}, {200, 90}, 64.0f);
    Label(scene, button, "Stars", "", kBottom, {0, 26}, {220, 44}, 34.0f, {1.0f, 0.85f, 0.2f, 1.0f});
    GameObject* lock = Stretched(scene, button, "Lock");
    Image(lock, sceneui::kLockedTile, false);
    Label(scene, lock, "LockLabel", "LOCKED", kBottom, {0, 28}, {220, 44}, 30.0f, {0.85f, 0.85f, 0.85f, 1.0f});
    view.Levels.push_back(button);
  }
  GameObject* description = Element(scene, panel, "LevelsDescription", kBottom, {-170, 130}, {1380, 170});
  Image(description, {0.0f, 0.0f, 0.0f, 0.5f}, false);
  view.LevelsDescriptionText = Text(Stretched(scene, description, "LevelsDescriptionText"), "", 36.0f);
  Button(scene, panel, "LevelsPlayButton", "PLAY", kBottomRight, {-200, 130}, {300, 150}, view,
         "OnLevelSelectionPlayClicked");
  // The first-play hint points down at mission 1 from just above the grid.
  GameObject* hand = Element(scene, panel, "HandPng", kCenter, {-600, 310}, {150, 60});
  Compact(hand, kCenter, {-600, 270}, {150, 60});
  Image(hand, {1.0f, 1.0f, 1.0f, 0.9f}, false);
  Text(Stretched(scene, hand, "HandLabel"), "TAP", 32.0f, kDark);
  hand->SetActive(false);
  view.HandPng = hand;
}

// Settings' rows on a phone: 160 units apart, the title above them.
float CompactRow(int row) { return 300.0f - 160.0f * static_cast<float>(row); }

UiSlider* Slider(Scene& scene, GameObject* parent, const std::string& name, const std::string& label, float y,
                 int row) {
  Compact(Label(scene, parent, name + "Label", label, kCenter, {-300, y}, {300, 80}, 46.0f)->gameObject(), kCenter,
          {-320, CompactRow(row)}, {260, 80});
  GameObject* track = Element(scene, parent, name, kCenter, {130, y}, {520, 40});
  // Its whole height takes the finger; sliders do not grow as buttons do.
  Compact(track, kCenter, {150, CompactRow(row)}, {520, 150});
  Image(track, {1.0f, 1.0f, 1.0f, 0.25f});
  auto* slider = track->AddComponent<UiSlider>();
  slider->SetRange(0.0f, 1.0f);
  return slider;
}

// A label with a choice between a previous and a next button.
UiText* Chooser(Scene& scene, GameObject* settings, const std::string& what, const std::string& label,
                const std::string& value, float y, int row, MainView& view) {
  const float at = CompactRow(row);
  Compact(Label(scene, settings, what + "Label", label, kCenter, {-300, y}, {300, 80}, 46.0f)->gameObject(), kCenter,
          {-320, at}, {260, 80});
  Compact(Button(scene, settings, "Previous" + what + "Button", "<", kCenter, {-70, y}, {100, 90}, view,
                 ("OnPrevious" + what + "ButtonClick").c_str())->gameObject(),
          kCenter, {-100, at}, {140, 140});
  UiText* text = Label(scene, settings, what + "Text", value, kCenter, {130, y}, {280, 90}, 50.0f);
  Compact(text->gameObject(), kCenter, {140, at}, {300, 90});
  Compact(Button(scene, settings, "Next" + what + "Button", ">", kCenter, {330, y}, {100, 90}, view,
                 ("OnNext" + what + "ButtonClick").c_str())->gameObject(),
          kCenter, {380, at}, {140, 140});
  return text;
}

void BuildPopUps(Scene& scene, GameObject* canvas, MainView& view) {
  // On a phone it takes nearly the screen's height, for rows a finger can use.
  GameObject* settings = PopUp(scene, canvas, "SettingsPanel", {1100, 880});
  Compact(settings, kCenter, {0, 0}, {1100, 1050});
  Compact(Label(scene, settings, "SettingsTitle", "SETTINGS", kTop, {0, -80}, {800, 110}, 72.0f,
                {1.0f, 0.85f, 0.2f, 1.0f})->gameObject(),
          kTop, {0, -70}, {800, 100});
  view.BgMusicVolume = Slider(scene, settings, "BgMusicVolume", "MUSIC", 180, 0);
  view.SoundVolume = Slider(scene, settings, "SoundVolume", "SOUND", 60, 1);
  view.GraphicsText = Chooser(scene, settings, "Graphics", "GRAPHICS", "Medium", -70, 2, view);
  view.LanguageText = Chooser(scene, settings, "Language", "LANGUAGE", "English", -190, 3, view);
  Compact(Button(scene, settings, "SaveSettingsButton", "SAVE", kBottom, {0, 100}, {360, 120}, view,
                 "OnSaveSettingsButtonClick")->gameObject(),
          kBottom, {0, 95}, {360, 140});
  view.SettingsPanel = settings;

  GameObject* offer = PopUp(scene, canvas, "WatchAdPopUp", {1000, 560});
  Label(scene, offer, "WatchAdText", "Watch a video and earn free xp?", kTop, {0, -170}, {900, 200}, 56.0f);
  Compact(Button(scene, offer, "WatchAdYesButton", "WATCH", kBottom, {-200, 110}, {320, 120}, view,
                 "OnWatchAdClicked")->gameObject(),
          kBottom, {-200, 110}, {320, 140});
  Compact(Button(scene, offer, "WatchAdNoButton", "NO", kBottom, {200, 110}, {320, 120}, view, "OnWatchAdNoClicked",
                 {}, kBlueButton)->gameObject(),
          kBottom, {200, 110}, {320, 140});
  view.WatchAdPopUp = offer;

  GameObject* quit = PopUp(scene, canvas, "QuitPopUp", {1000, 520});
  Label(scene, quit, "QuitText", "Do you want to quit the game?", kTop, {0, -160}, {900, 160}, 58.0f);
  Compact(Button(scene, quit, "QuitYesButton", "YES", kBottom, {-200, 110}, {320, 120}, view, "OnExitYesNoClick", 1)
              ->gameObject(),
          kBottom, {-200, 110}, {320, 140});
  Compact(Button(scene, quit, "QuitNoButton", "NO", kBottom, {200, 110}, {320, 120}, view, "OnExitYesNoClick", 0,
                 kBlueButton)->gameObject(),
          kBottom, {200, 110}, {320, 140});
  view.QuitPopUp = quit;

  // The rate control opens the five-star pop-up; a high rating goes on
  // through the menu's own rate operation to the store page.
  GameObject* rate = PopUp(scene, canvas, "RateUsPopUp", {1000, 640});
  GameObject* leave = Stretched(scene, rate, "RateUsLeaveControls");
  FiveStarRateUs* rateUs = BuildFiveStarRateUs(scene, rate, leave);
  rateUs->LaterCloses = true;
  rateUs->StoreLinkHost = &view;
  view.RateUs = rateUs;
  GameObject* close = Element(scene, leave, "RateUsCloseButton", kBottom, {0, 100}, {300, 110});
  Compact(close, kBottom, {0, 100}, {300, 140});
  Image(close, kButton);
  close->AddComponent<UiButton>()->AddOperation(rateUs, "Close");
  Text(Stretched(scene, close, "RateUsCloseButtonLabel"), "OK", 40.0f, kDark);
  GameObject* rateButton = view.MainMenuPanel ? view.MainMenuPanel->FindChild("RateUsButton") : nullptr;
  if (auto* b = rateButton ? rateButton->GetComponent<UiButton>() : nullptr) {
    b->RemoveAllListeners();
    b->AddOperation(rateUs, "Open");
  }

  GameObject* again = Element(scene, canvas, "PressAgainMsg", kBottom, {0, 330}, {900, 130});
  Image(again, {0.0f, 0.0f, 0.0f, 0.8f}, false);
  Text(Stretched(scene, again, "PressAgainText"), "Press back again to exit", 52.0f);
  again->transform.localScale = glm::vec3{0.0f};
  view.PressAgainMsg = again;

  // The two transient messages pop to half scale, so they are laid out large.
  // The no-cash message stands above the free-xp offer that opens with it.
  GameObject* noCash = Element(scene, canvas, "NoCashAvailableMsg", kCenter, {0, 370}, {1400, 340});
  Image(noCash, kPanel);
  noCash->transform.localScale = glm::vec3{0.0f};
  Label(scene, noCash, "NoCashText", "Not enough xp!", kTop, {0, -95}, {1360, 170}, 96.0f);
  view.NoCashAmountText = Label(scene, noCash, "NoCashAmountText", "", kBottom, {0, 80}, {1360, 130}, 80.0f);
  view.NoCashAvailableMsg = noCash;
  GameObject* unlocked = PopUp(scene, canvas, "NewVehicleUnlockedMsg", {1400, 300}, false);
  unlocked->GetComponent<UiImage>()->color = {0.15f, 0.5f, 0.25f, 0.95f};
  Text(Stretched(scene, unlocked, "NewDogUnlockedText"), "New dog unlocked!", 110.0f);
  view.NewVehicleUnlockedMsg = unlocked;

  GameObject* privacy = Stretched(scene, canvas, "PrivacyPanel");
  Image(privacy, {0.04f, 0.05f, 0.08f, 0.96f});
  Label(scene, privacy, "PrivacyTitle", "PRIVACY", kTop, {0, -120}, {900, 120}, 80.0f, {1.0f, 0.85f, 0.2f, 1.0f});
  Label(scene, privacy, "PrivacyText",
        "This game shows ads and counts how it is played to get better. "
        "By accepting you agree that ads and usage data may be used.",
        kCenter, {0, 60}, {1500, 300}, 44.0f);
  Button(scene, privacy, "PrivacyAcceptButton", "ACCEPT", kBottom, {0, 170}, {400, 140}, view, "OnAcceptClick");
  Button(scene, privacy, "PrivacyPolicyLinkButton", "PRIVACY POLICY", kBottom, {-480, 170}, {440, 140}, view,
         "OnPrivacyDocumentClicked", {}, kBlueButton);
  Button(scene, privacy, "PrivacyWithdrawButton", "WITHDRAW CONSENT", kBottom, {480, 170}, {440, 140}, view,
         "OnWithdrawConsentClicked", {}, kBlueButton);
  privacy->SetActive(false);
  view.PrivacyPanel = privacy;
}

}  // namespace

MainMenuHud BuildMainMenuHud(Scene& scene, MainView& view) {
  MainMenuHud hud;
  GameObject* canvas = scene.CreateObject("MenuCanvas");
  canvas->AddComponent<UiCanvas>();
  hud.canvas = canvas;
  view.DummyPanel = SlidingPanel(scene, canvas, "DummyPanel");
  BuildMainMenuPanel(scene, canvas, view);
  BuildDogPanel(scene, canvas, view);
  BuildLevelsPanel(scene, canvas, view);

  GameObject* popUps = scene.CreateObject("MenuPopUps");
  popUps->AddComponent<UiCanvas>()->sortingOrder = 2;
  BuildPopUps(scene, popUps, view);
  // The daily prize: a button under the free-cash offer opens its pop-up.
  DailyRewardCalendar* daily = BuildDailyRewardPanel(scene, popUps);
  Compact(Button(scene, view.MainMenuPanel, "DailyRewardButton", "DAILY PRIZE", kTopRight, {-250, -295}, {340, 96},
                 *daily, "Open", {}, kBlueButton)->gameObject(),
          kTopRight, {-230, -375}, {340, 140});

  return hud;
}

}  // namespace hl
