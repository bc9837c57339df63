// The readouts come from the scene's registered LoadingManager, so a
// scene with several never reads a stale one.
#include "startup/StartUpRunner.h"

#include <optional>
#include <ostream>
#include <string>

#include "loading/LoadingManager.h"
#include "startup/PrivacyWork.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/runner/ScenarioRunner.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "state/PreferenceKeys.h"

namespace hl {
namespace {

// Answers the scenario runner's questions about start-up and scene loading, both as single
// readouts and through a command that prints them together. Both routes end in the same resolver,
// which reads the given world's consent and the registered LoadingManager and changes neither.
// Consent is answered before the manager is looked up, so it works in a scene without one. An
// unknown name gives nullopt, while a known one falls back to a neutral value when the manager or
// its control is missing.
std::optional<Value> Resolve(World& world, const std::string& target) {
  if (target == "consent")
    return Value(PreferenceKeys::StartUpConsent.Read(world.prefs()) == 1 ? "given" : "not given");
  // Searching back from position 0 can match only at the very start, so this is a prefix test. The
  // prefix is 7 characters long: "loader.fill" leaves "fill".
  if (target.rfind("loader.", 0) != 0) return std::nullopt;
  std::string what = target.substr(7);
  LoadingManager* lm = LoadingManager::instance();
  // A manager registered from another world counts as none, so its state never leaks into this
  // world's readouts.
  if (lm && &lm->world() != &world) lm = nullptr;
  if (what == "state") return Value(lm ? LoadingManager::StateName(lm->state()) : "none");
  if (what == "progress") return Value(lm ? lm->progress() : 0.0f);
  if (what == "fill") return Value(lm && lm->loadingBar ? lm->loadingBar->fillAmount() : 0.0f);
  if (what == "continue") return Value(lm && lm->LoadButton ? lm->LoadButton->IsPressable() : false);
  if (what == "window") return Value(lm && lm->LoadingWindow ? lm->LoadingWindow->activeInHierarchy() : false);
  if (what == "tip") return Value(lm && lm->TipText ? lm->TipText->text : std::string());
  if (what == "loading") return Value(lm ? lm->loadingSceneName : std::string());
  if (what == "leaving") return Value(lm ? lm->unloadSceneName : std::string());
  return std::nullopt;
}

}  // namespace

void ExtendRunnerWithStartUp(ScenarioRunner& runner) {
  runner.AddReadouts(
      {
          {"consent", "\"given\" once the start-up consent is stored, else \"not given\""},
          {"loader.state", "\"idle\", \"loading\", \"ready\" or \"switching\" (\"none\" without a scene loader)"},
          {"loader.progress", "the platform's load progress (0 to 1; 0.9 = ready)"},
          {"loader.fill", "the loading bar's fill amount"},
          {"loader.continue", "whether the continue control can be pressed"},
          {"loader.window", "whether the loading window is shown"},
          {"loader.tip", "the tip shown"},
          {"loader.loading", "the scene being loaded"},
          {"loader.leaving", "the scene being left"},
      },
      [](ScenarioRunner& r, const std::string& target) { return Resolve(r.world(), target); });
  runner.AddCommand("loader", {{"loader", "prints the start-up and loader readouts as lines"}}, [](ScenarioRunner& r, const std::vector<std::string>& args, std::ostream& out) {
    // The command's own name is args[0], so a size of 1 means no arguments.
    if (args.size() != 1) throw ScenarioError{2, "loader takes no argument"};
    // Resolve must know each name listed here, because its result is dereferenced without a test.
    for (const char* t : {"consent", "loader.state", "loader.progress", "loader.fill", "loader.continue",
                          "loader.window", "loader.tip", "loader.loading", "loader.leaving"})
      out << t << " = " << Resolve(r.world(), t)->ToString() << "\n";
  });
}

}  // namespace hl
