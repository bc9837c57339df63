// The language row of the settings pop-up: it cycles the shipped languages
// both ways, shows each by its own name, switches every open text at once
// and stores the code.
#include <gtest/gtest.h>

#include <string>

#include "menu/MainView.h"
#include "menu/MenuFixture.h"
#include "platform/i18n/Localization.h"
#include "platform/render/TextMesh.h"

namespace hl {
namespace {

using test::MenuWorld;

std::string ShownLabel(MenuWorld& m, const std::string& object) {
  UiText* t = m.world->FindObject(object)->GetComponent<UiText>();
  return Localization::Shown(*m.world, t->text);
}

TEST(LanguageSelectorTest, CyclesTheShippedLanguagesAndStoresEachChoiceAtOnce) {
  MenuWorld m;
  m.Call("OnSettingsButtonClicked");
  UiText* name = m.view().LanguageText;
  EXPECT_EQ(name->text, "English");
  struct Step {
    const char* op;
    const char* code;
    const char* name;
    const char* play;      // the menu's play button behind the pop-up
    const char* settings;  // the pop-up's own title
  };
  const Step steps[] = {
      {"OnNextLanguageButtonClick", "de", "Deutsch", "SPIELEN", "OPTIONEN"},
      {"OnNextLanguageButtonClick", "es", "Español", "JUGAR", "AJUSTES"},
      {"OnNextLanguageButtonClick", "en", "English", "PLAY", "SETTINGS"},
      {"OnPreviousLanguageButtonClick", "es", "Español", "JUGAR", "AJUSTES"},
      {"OnPreviousLanguageButtonClick", "de", "Deutsch", "SPIELEN", "OPTIONEN"},
  };
  int clicks = m.Clicks();
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.op) + " to " + s.code);
    m.Call(s.op);
    EXPECT_EQ(m.Clicks(), ++clicks);
    EXPECT_EQ(name->text, s.name);
    EXPECT_EQ(Localization::Of(*m.world).language(), s.code);
    EXPECT_EQ(m.world->prefs().GetString("Language"), s.code);
    EXPECT_EQ(ShownLabel(m, "MainMenuPlayButtonLabel"), s.play);
    EXPECT_EQ(ShownLabel(m, "SettingsTitle"), s.settings);
    EXPECT_EQ(m.world->FindObject("SettingsTitle")->GetComponent<UiText>()->text, "SETTINGS")
        << "the game's own text stays English";
  }
  EXPECT_GE(m.world->prefs().SaveCount(), 1);
  // The row shows the stored language when the pop-up opens again.
  m.Call("OnSaveSettingsButtonClick");
  m.Advance(1.0);
  name->text = "";
  m.Call("OnSettingsButtonClicked");
  EXPECT_EQ(name->text, "Deutsch");
}

}  // namespace
}  // namespace hl
