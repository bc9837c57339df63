// The string tables against the game: every text the game shows a player
// has its entry in the template, so no text drifts from its translations;
// every shipped language parses and translates only texts of the template.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "ads/AdsLoader.h"
#include "app/GameSetup.h"
#include "loading/LoadingManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/i18n/Localization.h"
#include "platform/i18n/PoReader.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/render/RenderText.h"
#include "platform/render/TextMesh.h"
#include "platform/runner/ScenarioRunner.h"
#include "platform/storage/DataFiles.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "state/DataProvider.h"

namespace hl {
namespace {

const std::string kFolder = std::string(HOUNDLINE_SOURCE_DIR) + "/assets/i18n";

bool HasLetter(const std::string& s) {
  for (unsigned char c : s)
    if (std::isalpha(c)) return true;
  return false;
}

// Texts on screen in each of the game's scenes after a few seconds there,
// the tips, briefings and reminders the scenes draw from, and the toasts.
std::set<std::string> GameTexts() {
  std::set<std::string> texts;
  auto collect = [&](World& w) {
    w.ForEachComponentOfType<UiText>([&](UiText& t) { texts.insert(t.text); }, true);
    w.ForEachComponentOfType<TextMesh>([&](TextMesh& t) { texts.insert(t.text); }, true);
    for (LoadingManager* l : w.FindObjectsOfType<LoadingManager>(true))
      texts.insert(l->TipStrings.begin(), l->TipStrings.end());
    if (AdsLoader* ads = AdsLoader::instance())
      texts.insert(ads->NotificationStrings.begin(), ads->NotificationStrings.end());
    for (const NotificationChannel& c : NotificationCenter::Of(w).channels()) {
      texts.insert(c.name);
      texts.insert(c.description);
    }
  };
  const char* scenes[] = {"StartUp", "Loading", "MainMenu", "GamePlay mission 4", "FirstScene", "SecondScene", "Pause", "Panels",
                          "BillboardPreview"};
  for (const char* scene : scenes) {
    ScenarioRunner runner(MakeGameHooks(), {});
    std::ostringstream out;
    runner.RunLine(std::string("start ") + scene, 1, out);
    runner.RunLine("advance 6", 2, out);
    collect(runner.world());
    runner.RunLine("advance 30", 3, out);
    collect(runner.world());
  }
  for (const LevelItem& level : DataProvider::GetLevelsDataList()) texts.insert(level.Description);
  // Composed texts as the game writes them, the graphics labels the
  // settings cycle through, the rate-us pop-up's answers, and the toasts.
  for (const char* t : {"2000 xp", "25m", "12 Sec", "No Internet Available", "No Internet Available..",
                        "Sorry! No Video Available.", "No Internet Connection", "Come back tomorrow", "Low",
                        "High", "Thank you for rating us!", "Thank you! Please rate us in the store too.",
                        "Thank you! We will make the game better.", "Maybe next time!"})
    texts.insert(t);
  std::erase_if(texts, [](const std::string& t) { return !HasLetter(t); });
  return texts;
}

TEST(GameTextsTest, EveryTextTheGameShowsHasItsEntryInTheTemplate) {
  Log::SetEcho(false);
  PoCatalog pot = PoReader::ReadFile(kFolder + "/houndline.pot");
  ASSERT_TRUE(pot.errors.empty()) << pot.errors.front();
  StringTable table = StringTable::FromTemplate(pot);
  std::set<std::string> languageNames;
  Localization l;
  l.LoadFolder(kFolder);
  for (const auto& lang : l.languages()) languageNames.insert(lang.name);
  std::string missing;
  for (const std::string& text : GameTexts())
    if (!languageNames.count(text) && !table.Covers(text)) missing += "\nmsgid \"" + text + "\"";
  EXPECT_EQ(missing, "") << "texts without an entry in houndline.pot";
}

// Whether `text` at `pixels` fits `box` as the front end draws it: on one
// line, or wrapped to the box's width where the box has room for lines.
bool Fits(const std::string& text, float pixels, glm::vec2 box) {
  const int px = static_cast<int>(pixels);
  RenderBitmap line = RenderText::Rasterize(text, px, false);
  if (line.width <= box.x * 1.02f && line.height <= box.y * 1.05f + 2) return true;
  if (box.y < px * 2.4f || box.x < px * 4) return false;
  RenderBitmap wrapped = RenderText::Rasterize(text, px, false, static_cast<int>(box.x));
  return wrapped.width <= box.x * 1.02f && wrapped.height <= box.y * 1.05f + 2;
}

// Every label of the game's scenes, in each language, where the English
// text fits its box (a translation runs longer than English often).
TEST(GameTextsTest, EveryTranslationFitsTheBoxItsEnglishFits) {
  if (!RenderText::Available()) GTEST_SKIP() << "no fonts";
  Log::SetEcho(false);
  std::string overflowing;
  const char* scenes[] = {"StartUp", "Loading", "MainMenu", "GamePlay mission 2", "Pause", "Panels"};
  for (const char* scene : scenes) {
    ScenarioRunner runner(MakeGameHooks(), {});
    std::ostringstream out;
    runner.RunLine(std::string("start ") + scene, 1, out);
    runner.RunLine("advance 6", 2, out);
    World& w = runner.world();
    // Pop-ups wait at scale 0; measure them as they open.
    for (UiRect* r : w.FindObjectsOfType<UiRect>(true))
      if (r->transform().localScale.x == 0.0f) r->transform().localScale = glm::vec3{1.0f};
    Localization& l = Localization::Of(w);
    auto check = [&](UiText& t, const std::string& text) {
      glm::vec2 box = UiRect::CanvasBox(*t.gameObject(), {1920.0f, 1080.0f}).size();
      if (!Fits(text, t.fontSize, box)) return;
      for (const auto& language : l.languages()) {
        auto shown = language.table.Translate(text);
        if (shown && !Fits(*shown, t.fontSize, box))
          overflowing += "\n" + std::string(scene) + " " + t.gameObject()->name + " (" + language.code + "): " + *shown;
      }
    };
    w.ForEachComponentOfType<UiText>([&](UiText& t) {
      if (!t.text.empty()) check(t, t.text);
    }, true);
    // Each tip in the tip's box, not only the one drawn this time.
    for (LoadingManager* loader : w.FindObjectsOfType<LoadingManager>(true))
      if (loader->TipText)
        for (const std::string& tip : loader->TipStrings) check(*loader->TipText, tip);
  }
  RenderText::Shutdown();  // fonts stay open for the process otherwise
  EXPECT_EQ(overflowing, "");
}

TEST(GameTextsTest, EveryShippedLanguageParsesAndTranslatesTheTemplate) {
  PoCatalog pot = PoReader::ReadFile(kFolder + "/houndline.pot");
  ASSERT_TRUE(pot.errors.empty()) << pot.errors.front();
  std::set<std::string> ids;
  for (const PoEntry& e : pot.entries) ids.insert(e.msgid);
  int languages = 0;
  for (const std::string& file : DataFiles::List(kFolder)) {
    if (!file.ends_with(".po")) continue;
    ++languages;
    PoCatalog po = PoReader::ReadFile(kFolder + "/" + file);
    EXPECT_TRUE(po.errors.empty()) << po.errors.front();
    EXPECT_FALSE(po.header["X-Language-Name"].empty()) << file;
    std::vector<std::string> errors;
    StringTable table = StringTable::FromCatalog(po, &errors);
    EXPECT_TRUE(errors.empty()) << file << ": " << errors.front();
    std::set<std::string> translated;
    for (const PoEntry& e : po.entries) {
      EXPECT_TRUE(ids.count(e.msgid)) << file << ":" << e.line << ": not in the template: " << e.msgid;
      if (!e.msgstr.empty()) translated.insert(e.msgid);
    }
    for (const std::string& id : ids) EXPECT_TRUE(translated.count(id)) << file << " lacks: " << id;
  }
  EXPECT_GE(languages, 2);
}

}  // namespace
}  // namespace hl
