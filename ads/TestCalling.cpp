// Test panel buttons: placements through the live ad object, scene loads by
// name (a scene the build does not have is refused by the loader's log line).
#include "ads/TestCalling.h"

#include "ads/AdsLoader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiText.h"

namespace hl {
namespace {

// Forwards the test panel's buttons to the ad object and the scene loader, and mirrors the tail of
// the debug log into a smaller text. Placement buttons look the ad object up at each press, so
// they keep no pointer to it and only warn when there is none. The mirror is refreshed late in
// each update from whatever DebugText then holds.
template <class F>
void WithAds(F&& f) {
  if (AdsLoader* ads = AdsLoader::instance())
    f(*ads);
  else
    TestCalling::Logger().Warning("no ad object is loaded");
}

void LoadByName(World& world, const std::string& name) {
  // Checked first, so an unknown name leaves the current scene loaded.
  if (!world.scenes().Has(name)) {
    TestCalling::Logger().Error("the build has no scene \"" + name + "\"");
    return;
  }
  world.scenes().LoadScene(name);
}

}  // namespace

void TestCalling::OnLateUpdate() {
  UiText* shown = ShownText.Get();
  UiText* full = DebugText.Get();
  if (!shown || !full) return;
  const std::string& text = full->text;
  std::size_t from = 0;
  int lines = 0;
  // Scans backwards for the newline before the wanted tail. With ShownLines 2, "a\nb\nc" meets
  // newlines at 3 and 1, so from becomes 2 and "b\nc" is shown. Text with fewer newlines is shown
  // whole, and a trailing newline uses up one of the lines. The test runs before the decrement, so
  // empty text never enters the loop.
  for (std::size_t at = text.size(); at-- > 0;) {
    if (text[at] == '\n' && ++lines == ShownLines) {
      from = at + 1;
      break;
    }
  }
  // Sets the text only when it differs, with the cheap size test first.
  if (shown->text.size() != text.size() - from || shown->text.compare(0, std::string::npos, text, from) != 0)
    shown->SetText(text.substr(from));
}

void TestCalling::ClearLog() {
  // ShownText is not touched here; the next OnLateUpdate empties it.
  if (UiText* t = DebugText.Get()) t->SetText("");
}

void TestCalling::MainMenu_Ads() { WithAds([](AdsLoader& a) { a.MainMenu_Ads(); }); }
void TestCalling::PauseMenuAds() { WithAds([](AdsLoader& a) { a.PauseMenuAds(); }); }
void TestCalling::Pause_RestartAds() { WithAds([](AdsLoader& a) { a.Pause_RestartAds(); }); }
void TestCalling::Pause_HomeAds() { WithAds([](AdsLoader& a) { a.Pause_HomeAds(); }); }
void TestCalling::GameOver_HomeAds() { WithAds([](AdsLoader& a) { a.GameOver_HomeAds(); }); }
void TestCalling::GameOver_NextAds() { WithAds([](AdsLoader& a) { a.GameOver_NextAds(); }); }
void TestCalling::GameOver_RestartAds() { WithAds([](AdsLoader& a) { a.GameOver_RestartAds(); }); }
void TestCalling::FreeCash() { WithAds([](AdsLoader& a) { a.FreeCash(); }); }

void TestCalling::LoadTestScene() { LoadByName(world(), "Test"); }
void TestCalling::LoadGameOver() { LoadByName(world(), "GameOver"); }
void TestCalling::LoadMainMenu() { LoadByName(world(), "MainMenu"); }
void TestCalling::LoadPause() { LoadByName(world(), "Pause"); }

void TestCalling::Describe(OpBinder& b) {
  b.Op("ClearLog", &TestCalling::ClearLog);
  b.Op("MainMenu_Ads", &TestCalling::MainMenu_Ads);
  b.Op("PauseMenuAds", &TestCalling::PauseMenuAds);
  b.Op("Pause_RestartAds", &TestCalling::Pause_RestartAds);
  b.Op("Pause_HomeAds", &TestCalling::Pause_HomeAds);
  b.Op("GameOver_HomeAds", &TestCalling::GameOver_HomeAds);
  b.Op("GameOver_NextAds", &TestCalling::GameOver_NextAds);
  b.Op("GameOver_RestartAds", &TestCalling::GameOver_RestartAds);
  b.Op("FreeCash", &TestCalling::FreeCash);
  b.Op("LoadTestScene", &TestCalling::LoadTestScene);
  b.Op("LoadGameOver", &TestCalling::LoadGameOver);
  b.Op("LoadMainMenu", &TestCalling::LoadMainMenu);
  b.Op("LoadPause", &TestCalling::LoadPause);
}

void TestCalling::Inspect(Inspector& in) { in.Field("DebugText", DebugText ? DebugText->text : std::string()); }

}  // namespace hl
