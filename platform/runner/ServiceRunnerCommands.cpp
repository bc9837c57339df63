// The runner commands, targets and object properties of the engine services.
#include "platform/runner/ServiceRunnerCommands.h"

#include <algorithm>

#include "platform/audio/AudioRecordingBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/i18n/Localization.h"
#include "platform/runner/ScenarioRunner.h"
#include "platform/storage/AnalyticsEvents.h"
#include "platform/net/HttpDownloadService.h"
#include "platform/storage/RemoteConfig.h"
#include "platform/ui/Animator.h"
#include "platform/ui/MinimapMarker.h"
#include "platform/ui/MinimapOverlay.h"
#include "platform/ui/Toasts.h"
#include "platform/ui/TweenService.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace hl {
namespace {

// Gives scenario scripts their hold on the engine services: three commands that act on UI and
// remote settings, one resolver that reads service state, and properties read from an object's UI
// components. AddServiceRunnerCommands registers them with a runner, and the runner hands itself
// back on each command or target, so they work on its current world and keep no state here. Misuse
// leaves through Refuse, which throws a ScenarioError with status 2, so code after a refusal can
// rely on the check having passed.
[[noreturn]] void Refuse(const std::string& message) { throw ScenarioError{2, message}; }

// The argument list includes the command word itself, so a[1] is NAME and a valid call has size 2.
// A plain name goes to the UI system, which answers with a reason, empty when the press went
// through. A name with a slash or a leading '@' is looked up as an object path instead.
void Tap(ScenarioRunner& r, const std::vector<std::string>& a, std::ostream&) {
  if (a.size() != 2) Refuse("tap NAME");
  if (a[1].find('/') == std::string::npos && a[1].rfind('@', 0) != 0) {
    std::string why = UiSystem::Of(r.world()).PressByName(r.world(), a[1]);
    if (!why.empty()) Refuse("tap: " + why);
    return;
  }
  // A path (@Canvas/Panel/Button) picks one of several buttons of a name.
  GameObject* o = r.FindObject(a[1]);
  auto* b = o->GetComponent<UiButton>();
  if (!b) Refuse("tap: \"" + a[1] + "\" has no button");
  // Ask before pressing: Press reports nothing back here, so this is where a refused tap gets its
  // reason.
  std::string why = b->WhyNotPressable();
  if (!why.empty()) Refuse("tap: \"" + a[1] + "\" is " + why);
  b->Press();
}

void Slide(ScenarioRunner& r, const std::vector<std::string>& a, std::ostream&) {
  if (a.size() != 3) Refuse("slide NAME VALUE");
  GameObject* o = r.FindObject(a[1]);
  auto* slider = o->GetComponent<UiSlider>();
  if (!slider) Refuse("slide: \"" + a[1] + "\" has no slider");
  // Asking for Float is what makes the std::get<float> valid. Parsing comes before Drag, so a
  // malformed number leaves the slider untouched.
  float value = std::get<float>(ScenarioRunner::ParseArg(a[2], OpArgType::Float));
  std::string why = slider->WhyNotDraggable();
  if (!why.empty()) Refuse("slide: \"" + a[1] + "\" is " + why);
  slider->Drag(value);
}

void Remote(ScenarioRunner& r, const std::vector<std::string>& a, std::ostream&) {
  if (a.size() != 4 || a[1] != "set") Refuse("remote set KEY VALUE");
  RemoteConfig::Of(r.world()).Set(a[2], a[3]);
}

std::vector<std::string> PlayingClips(World& world) {
  std::vector<std::string> out;
  // Voices can be listed only from the recording backend; with another one the cast gives null and
  // the query is refused rather than answered with an empty list.
  auto* rec = dynamic_cast<AudioRecordingBackend*>(&AudioSystem::Of(world).backend());
  if (!rec) Refuse("audio.playing: only known for headless audio");
  // One entry per voice, so a clip playing twice is listed twice.
  for (auto& [id, voice] : rec->voices()) out.push_back(voice.clip->name());
  return out;
}

// minimap.markers: the shown markers' objects; minimap.OBJECT: where that
// object's marker is on the map (null when not shown); minimap.OBJECT.rim:
// whether it is held on the rim.
Value MinimapTarget(ScenarioRunner& r, const std::string& target) {
  MinimapOverlay* map = r.world().FindObjectOfType<MinimapOverlay>();
  if (!map) Refuse(target + ": no minimap is shown");
  std::vector<MinimapBlip> blips = map->Blips();
  // Drops the eight characters of "minimap.", which the caller has already matched.
  std::string what = target.substr(8);
  if (what == "markers") {
    std::vector<std::string> names;
    for (const MinimapBlip& b : blips) names.push_back(b.marker->gameObject()->name);
    return Value(names);
  }
  // The length test keeps a bare ".rim" from being cut to an empty path. For
  // "Level4/Criminal.rim", 19 characters, the last 4 go and the path "Level4/Criminal" remains.
  bool rim = what.size() > 4 && what.compare(what.size() - 4, 4, ".rim") == 0;
  if (rim) what.resize(what.size() - 4);
  GameObject* o = r.FindObject(what);
  if (!o->GetComponent<MinimapMarker>()) Refuse(target + ": \"" + what + "\" has no minimap marker");
  for (const MinimapBlip& b : blips)
    if (b.marker->gameObject() == o) return rim ? Value(b.clamped) : Value(b.position);
  // The object has a marker but no blip, so both the position and the .rim form read as null, not
  // false.
  return Value(nullptr);
}

// Returning nullopt means the target is not one of these, while Refuse means it is but cannot be
// answered. The rfind(prefix, 0) == 0 tests are prefix checks.
std::optional<Value> ServiceTarget(ScenarioRunner& r, const std::string& target) {
  World& w = r.world();
  if (target.rfind("mixer.", 0) == 0) {
    std::string param = target.substr(6);
    auto v = AudioSystem::Of(w).GetMixerFloat(param);
    if (!v) Refuse("no mixer exposes \"" + param + "\"");
    return Value(*v);
  }
  if (target.rfind("remote.", 0) == 0) {
    std::string key = target.substr(7);
    RemoteConfig& rc = RemoteConfig::Of(w);
    // Has separates a missing key, read as null, from one set to an empty string.
    return rc.Has(key) ? Value(rc.GetString(key)) : Value(nullptr);
  }
  if (target.rfind("anim.", 0) == 0) {
    // anim.OBJECT.PARAM: a boolean parameter of the object's animator.
    auto dot = target.rfind('.');
    // The last dot splits object from parameter, so an object name may itself contain dots. In
    // "anim.Dog.Run" it is at 8, giving "Dog" and "Run"; in "anim.Run" it is the prefix's own dot
    // at 4, and in "anim..Run" it is at 5 with no name before it, so both are refused.
    if (dot <= 5) Refuse("want anim.OBJECT.PARAMETER");
    std::string objectName = target.substr(5, dot - 5), param = target.substr(dot + 1);
    GameObject* o = r.FindObject(objectName);
    auto* animator = o->GetComponent<Animator>();
    if (!animator) Refuse("\"" + objectName + "\" has no animator");
    return Value(animator->GetBool(param));
  }
  if (target == "net.requests") return Value(HttpDownloadService::Of(w).requested());
  if (target == "net.inflight") return Value(static_cast<int64_t>(HttpDownloadService::Of(w).inFlight()));
  if (target == "tweens") return Value(TweenService::Of(w).ActiveCount());
  if (target == "links") return Value(w.app().openedLinks());
  if (target == "toasts") {
    std::vector<std::string> shown;
    // Listed as the player reads them, through the same translation as the text property.
    for (const std::string& t : Toasts::Of(w).texts()) shown.push_back(Localization::Shown(w, t));
    return Value(shown);
  }
  if (target == "language") return Value(Localization::Of(w).language());
  if (target == "events") return Value(AnalyticsEvents::Of(w).events());
  if (target == "audio.playing") return Value(PlayingClips(w));
  if (target.rfind("minimap.", 0) == 0) return MinimapTarget(r, target);
  return std::nullopt;
}

}  // namespace

void AddServiceRunnerCommands(ScenarioRunner& runner) {
  runner.AddCommand("tap", Tap);
  runner.AddCommand("slide", Slide);
  runner.AddCommand("remote", Remote);
  runner.AddTarget(ServiceTarget);
  // Each property returns nullopt when the object lacks the component it reads.
  runner.AddObjectProperty("text", [](GameObject& o) -> std::optional<Value> {
    if (auto* t = o.GetComponent<UiText>()) return Value(Localization::Shown(o.world(), t->text));
    return std::nullopt;
  });
  runner.AddObjectProperty("sourceText", [](GameObject& o) -> std::optional<Value> {
    if (auto* t = o.GetComponent<UiText>()) return Value(t->text);
    return std::nullopt;
  });
  runner.AddObjectProperty("fill", [](GameObject& o) -> std::optional<Value> {
    if (auto* i = o.GetComponent<UiImage>()) return Value(i->fillAmount());
    return std::nullopt;
  });
  runner.AddObjectProperty("value", [](GameObject& o) -> std::optional<Value> {
    if (auto* s = o.GetComponent<UiSlider>()) return Value(s->value());
    return std::nullopt;
  });
  // A button wins over a slider when an object has both. This is the component's own flag; tap and
  // slide ask WhyNotPressable and WhyNotDraggable instead.
  runner.AddObjectProperty("interactable", [](GameObject& o) -> std::optional<Value> {
    if (auto* b = o.GetComponent<UiButton>()) return Value(b->interactable);
    if (auto* s = o.GetComponent<UiSlider>()) return Value(s->interactable);
    return std::nullopt;
  });
}

}  // namespace hl
