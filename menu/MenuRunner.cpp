// Menu readouts for scenarios.
#include "menu/MenuRunner.h"

#include <cstdlib>
#include <ostream>

#include "menu/MainView.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/runner/ScenarioRunner.h"
#include "platform/ui/Animator.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

namespace hl {
namespace {

// Turns the live menu controller into readable values for the scenario runner.
// ExtendRunnerWithMenu registers one callback for the readouts and a command that prints a fixed
// list of them, and both end in Resolve. Resolve strips the "menu." prefix and tests the rest from
// top to bottom, using small helpers that map names to the view's public pointers. An empty
// optional means it has no readout for the target, while Value(nullptr) is an answer that says
// there is nothing to read, such as when no menu is live.
GameObject* PanelNamed(MainView& v, const std::string& name) {
  if (name == "MainMenuPanel") return v.MainMenuPanel;
  if (name == "DogPanel") return v.DogPanel;
  if (name == "LevelsPanel") return v.LevelsPanel;
  if (name == "DummyPanel") return v.DummyPanel;
  return nullptr;
}

// The order here is the order in which menu.popups lists the names. The pointers can be null, and
// menu.popup.NAME then answers null, which keeps an unset pop-up apart from an unknown name.
std::vector<std::pair<const char*, GameObject*>> PopUps(MainView& v) {
  return {{"SettingsPanel", v.SettingsPanel},         {"WatchAdPopUp", v.WatchAdPopUp},
          {"QuitPopUp", v.QuitPopUp},                 {"PressAgainMsg", v.PressAgainMsg},
          {"NoCashAvailableMsg", v.NoCashAvailableMsg}, {"NewVehicleUnlockedMsg", v.NewVehicleUnlockedMsg}};
}

// Gives null both for an unknown name and for a label that is not set, so menu.text.NAME has no
// readout in either case.
UiText* TextNamed(MainView& v, const std::string& name) {
  if (name == "CashTextMainMenu") return v.CashTextMainMenu;
  if (name == "CashTextBoatPanel") return v.CashTextBoatPanel;
  if (name == "CashTextLevelsPanel") return v.CashTextLevelsPanel;
  if (name == "LevelsDescriptionText") return v.LevelsDescriptionText;
  if (name == "VehiclePriceText") return v.VehiclePriceText;
  if (name == "GraphicsText") return v.GraphicsText;
  if (name == "LanguageText") return v.LanguageText;
  return nullptr;
}

// Looks at the whole parent chain, so an active object under an inactive parent counts as not
// shown. Scale plays no part; the pop-up readouts use UiRect::ShownOnScreen instead.
bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

// A missing object and an object without a UiButton both count as not pressable.
bool Pressable(const GameObject* o) {
  const UiButton* b = o ? o->GetComponent<UiButton>() : nullptr;
  return b && b->IsPressable();
}

std::string Stars(const GameObject* button) {
  GameObject* s = button ? button->FindChild("Stars") : nullptr;
  UiText* t = s ? s->GetComponent<UiText>() : nullptr;
  if (!t) return "0";
  // Filled stars are the three-byte U+2605.
  int n = 0;
  // Steps three bytes at a time, so each character of the label must be three bytes long. Two
  // filled stars and one U+2606 make nine bytes, compared at 0, 3 and 6, and give 2. The bound
  // keeps a shorter tail out, and an empty label gives 0.
  for (std::size_t i = 0; i + 3 <= t->text.size(); i += 3)
    if (t->text.compare(i, 3, "\u2605") == 0) ++n;
  return std::to_string(n);
}

// Takes what follows "grid.", so "3.stars" reads the star count of Levels[2].
std::optional<Value> GridField(MainView& v, const std::string& rest) {
  // rest: "N" "." field
  auto dot = rest.find('.');
  if (dot == std::string::npos) return std::nullopt;
  int n = std::atoi(rest.substr(0, dot).c_str());
  std::string field = rest.substr(dot + 1);
  // atoi gives 0 for text that is no number, so "x.lock" ends here as null, just like a number
  // past the last button. The number is tested before the field name, so a bad field on a missing
  // button is null too.
  if (n < 1 || static_cast<std::size_t>(n) > v.Levels.size()) return Value(nullptr);
  GameObject* b = v.Levels[static_cast<std::size_t>(n - 1)];
  if (field == "pressable") return Value(Pressable(b));
  if (field == "lock") return Value(b && Shown(b->FindChild("Lock")));
  // The glow list may be shorter than the button list; a button without an entry reads as not
  // glowing.
  if (field == "glow")
    return Value(static_cast<std::size_t>(n - 1) < v.LevelButtonGlow.size() &&
                 Shown(v.LevelButtonGlow[static_cast<std::size_t>(n - 1)]));
  // Stars returns text for the grid rows; here it becomes a number so that a scenario can compare
  // it as one.
  if (field == "stars") return Value(std::atoi(Stars(b).c_str()));
  return std::nullopt;
}

std::optional<Value> Resolve(ScenarioRunner& runner, const std::string& t) {
  const std::string prefix = "menu.";
  // rfind from position 0 can only match at the start, so this is a prefix test.
  if (t.rfind(prefix, 0) != 0) return std::nullopt;
  const std::string rest = t.substr(prefix.size());
  MainView* view = MainView::Instance();
  // Comes before the view check because quality belongs to the application and can be read in
  // scenes without a menu.
  if (rest == "quality") return Value(runner.world().app().qualityLevel());
  if (!view || view->destroyed()) return Value(nullptr);
  MainView& v = *view;
  // The mission flag is tested first, so it wins if both flags are set; "main" is what remains
  // when neither is.
  if (rest == "current")
    return Value(v.IsLevelSelectionOn ? "missions" : v.IsDogSelectionOn ? "dogs" : "main");
  if (rest.rfind("panel.", 0) == 0) {
    GameObject* p = PanelNamed(v, rest.substr(6));
    return p ? Value(p->transform.localPosition.y) : std::optional<Value>{};
  }
  if (rest.rfind("popup.", 0) == 0) {
    for (auto& [name, o] : PopUps(v))
      if (rest.substr(6) == name) return o ? Value(o->transform.localScale.x) : Value(nullptr);
    return std::nullopt;
  }
  if (rest == "popups") {
    std::vector<std::string> shown;
    for (auto& [name, o] : PopUps(v))
      if (UiRect::ShownOnScreen(o)) shown.push_back(name);
    return Value(shown);
  }
  if (rest == "shown") {
    std::vector<std::string> shown;
    for (auto [name, o] : {std::pair{"PrivacyPanel", v.PrivacyPanel}, std::pair{"LoadingPanel", v.LoadingPanel},
                           std::pair{"HandPng", v.HandPng}, std::pair{"PlayButtonAds", v.PlayButtonAds},
                           std::pair{"Native", v.Native}})
      if (UiRect::ShownOnScreen(o)) shown.push_back(name);
    return Value(shown);
  }
  // A missing label becomes an empty string, so the list keeps three entries and each label its
  // position.
  if (rest == "cash") {
    std::vector<std::string> labels;
    for (UiText* l : {v.CashTextMainMenu, v.CashTextBoatPanel, v.CashTextLevelsPanel})
      labels.push_back(l ? l->text : std::string());
    return Value(labels);
  }
  if (rest.rfind("text.", 0) == 0) {
    UiText* l = TextNamed(v, rest.substr(5));
    return l ? Value(l->text) : std::optional<Value>{};
  }
  // A row reads like "4 pressable glow stars=2" or "5 not-pressable lock stars=0". Numbers start
  // at 1, as in menu.grid.N.
  if (rest == "grid") {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < v.Levels.size(); ++i) {
      GameObject* b = v.Levels[i];
      std::string row = std::to_string(i + 1) + (Pressable(b) ? " pressable" : " not-pressable");
      if (b && Shown(b->FindChild("Lock"))) row += " lock";
      if (i < v.LevelButtonGlow.size() && Shown(v.LevelButtonGlow[i])) row += " glow";
      row += " stars=" + Stars(b);
      rows.push_back(row);
    }
    return Value(rows);
  }
  if (rest.rfind("grid.", 0) == 0) return GridField(v, rest.substr(5));
  // Dogs are listed by their object's name, the controls by the field name in the view. Hidden
  // ones are left out, so the length of the list varies.
  if (rest == "garage") {
    std::vector<std::string> shown;
    for (GameObject* d : v.Dogs)
      if (Shown(d)) shown.push_back(d->name);
    for (auto [name, o] : {std::pair{"OwnedText", v.OwnedText}, std::pair{"PriceObject", v.PriceObject},
                           std::pair{"BuyButton", v.BuyButton}, std::pair{"DogPlayButton", v.DogPlayButton}})
      if (Shown(o)) shown.push_back(name);
    return Value(shown);
  }
  // Both arrows are listed in a fixed order; "off" also covers an arrow that is not set or has no
  // button.
  if (rest == "arrows") {
    std::vector<std::string> on;
    for (auto [name, o] : {std::pair{"Previous", v.PreviousDogButtonClick}, std::pair{"Next", v.NextDogButtonClick}})
      on.push_back(std::string(name) + (Pressable(o) ? " pressable" : " off"));
    return Value(on);
  }
  // A missing bar is written as the word "null" so that the other fills keep their places.
  if (rest == "bars") {
    std::vector<std::string> fills;
    for (UiImage* b : {v.SpeedFillBar, v.AttackFillBar, v.StaminaFillBar})
      fills.push_back(b ? Value(b->fillAmount()).ToString() : "null");
    return Value(fills);
  }
  if (rest.rfind("dog.", 0) == 0) {
    const std::string d = rest.substr(4);
    auto dot = d.find('.');
    if (dot == std::string::npos) return std::nullopt;
    int n = std::atoi(d.substr(0, dot).c_str());
    // Follows the grid's rule for bad numbers, and an empty slot in Dogs also reads as null.
    if (n < 1 || static_cast<std::size_t>(n) > v.Dogs.size() || !v.Dogs[static_cast<std::size_t>(n - 1)])
      return Value(nullptr);
    GameObject* dog = v.Dogs[static_cast<std::size_t>(n - 1)];
    if (d.substr(dot + 1) == "position") return Value(dog->transform.position());
    if (d.substr(dot + 1) == "shown") return Value(Shown(dog));
    return std::nullopt;
  }
  if (rest == "sliders") {
    std::vector<std::string> values;
    for (UiSlider* s : {v.BgMusicVolume, v.SoundVolume}) values.push_back(s ? Value(s->value()).ToString() : "null");
    return Value(values);
  }
  // Reads null when the object or its Animator is missing, which differs from a parameter that is
  // false.
  if (rest == "camera") {
    Animator* a = v.DogAndCamera ? v.DogAndCamera->GetComponent<Animator>() : nullptr;
    return a ? Value(a->GetBool("DogCamera")) : Value(nullptr);
  }
  // Whatever was not matched above is looked up by name among the fields the view reports in
  // Inspect, so "menu.SelectedIndex" arrives here as "SelectedIndex". Being last, it cannot
  // override a readout handled above.
  Inspector in = Inspector::Finder(rest);
  v.Inspect(in);
  if (in.found()) return in.fields().front().second;
  return std::nullopt;
}

}  // namespace

// The table holds the names and help texts, while the callback does the matching in Resolve. A new
// readout therefore needs an entry here and a branch there.
void ExtendRunnerWithMenu(ScenarioRunner& runner) {
  runner.AddReadouts(
      {
          {"menu.FIELD",
           "a field of the menu controller (IsSettingsOn, IsQuitOn, IsLevelSelectionOn, IsDogSelectionOn, "
           "IsPrivacyOn, IsWatchAdOn, CanQuitGame, SelectedIndex, MaxLevelUnlockedIndex, ...)"},
          {"menu.current", "\"main\", \"dogs\" or \"missions\": the current panel"},
          {"menu.panel.NAME", "local height of MainMenuPanel, DogPanel, LevelsPanel or DummyPanel (0 in, -3000 out)"},
          {"menu.popup.NAME",
           "scale of SettingsPanel, WatchAdPopUp, QuitPopUp, PressAgainMsg, NoCashAvailableMsg, "
           "NewVehicleUnlockedMsg (0 closed, 1.01 open)"},
          {"menu.popups", "the pop-ups shown (scale above 0)"},
          {"menu.shown", "the other screens shown: PrivacyPanel, LoadingPanel, HandPng, PlayButtonAds, Native"},
          {"menu.cash", "the three currency labels: main menu, dog panel, mission panel"},
          {"menu.text.NAME",
           "a label in the game's English: CashTextMainMenu, CashTextBoatPanel, CashTextLevelsPanel, "
           "LevelsDescriptionText, VehiclePriceText, GraphicsText, LanguageText"},
          {"menu.grid", "one word list per mission button: \"N pressable|locked lock? glow? stars=S\""},
          {"menu.grid.N.pressable|lock|glow|stars", "one mission button's state (N 1 to 15)"},
          {"menu.garage", "the shown dogs and which of owned label, price, buy and play controls show"},
          {"menu.arrows", "whether the two arrow controls are pressable"},
          {"menu.bars", "speed, attack and stamina fill amounts"},
          {"menu.dog.N.position|shown", "world position of garage dog N (1 to 4), whether it is shown"},
          {"menu.sliders", "the music and sound slider values"},
          {"menu.camera", "the \"DogCamera\" animator parameter"},
          {"menu.quality", "the engine's graphics quality level"},
      },
      [](ScenarioRunner& r, const std::string& target) { return Resolve(r, target); });
  runner.AddCommand("menu", {{"menu", "prints the main menu readouts as \"menu.X = VALUE\" lines"}}, [](ScenarioRunner& r, const std::vector<std::string>& args, std::ostream& out) {
    // args includes the command word itself, so a size of 1 means that nothing followed it.
    if (args.size() != 1) throw ScenarioError{2, "menu takes no argument"};
    // Without a live menu each of these lines prints the null value, because Resolve answers
    // before it looks at the name.
    for (const char* t :
         {"menu.current", "menu.IsSettingsOn", "menu.IsWatchAdOn", "menu.IsQuitOn", "menu.IsPrivacyOn",
          "menu.CanQuitGame", "menu.SelectedIndex", "menu.MaxLevelUnlockedIndex", "menu.panel.MainMenuPanel",
          "menu.panel.DogPanel", "menu.panel.LevelsPanel", "menu.popups", "menu.shown", "menu.cash", "menu.garage",
          "menu.arrows", "menu.camera", "menu.grid"})
      out << t << " = " << Resolve(r, t)->ToString() << "\n";
  });
}

}  // namespace hl
