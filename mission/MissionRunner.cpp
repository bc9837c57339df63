// Mission readouts for scenarios.
#include "mission/MissionRunner.h"

#include <ostream>

#include "mission/ArrowFollowTarget.h"
#include "mission/LevelManager.h"
#include "mission/LevelsData.h"
#include "mission/Patrol.h"
#include "mission/PlayUI.h"
#include "mission/Player.h"
#include "mission/PolicemanMovement.h"
#include "platform/core/GameObject.h"
#include "platform/runner/ScenarioRunner.h"
#include "platform/ui/Animator.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "state/GameManager.h"

namespace hl {
namespace {

// Turns a mission.* name into a value for the scenario runner. Resolve answers the fixed names
// itself, sends position and anim names through Who to find the actor, and treats the rest as
// CLASS.FIELD, read through that component's own Inspect. Names that make no sense end in a
// ScenarioError thrown here, while an actor the level lacks reads as null. The mission command
// prints a fixed selection through the same Resolve.
[[noreturn]] void Refuse(const std::string& message) { throw ScenarioError{2, message}; }

// Each name needs its own branch in Who, except arrow: a name added here without a branch would
// return the arrow.
const char* const kWho[] = {"dog", "criminal", "policeman", "bag", "officer", "arrow"};

// The object WHO stands for in the played level (nullptr when the level
// has none); an unknown WHO is refused.
GameObject* Who(const std::string& who, const std::string& target) {
  bool known = false;
  for (const char* w : kWho) known = known || who == w;
  if (!known) Refuse("unknown " + target + ": want one of dog, criminal, policeman, bag, officer, arrow");
  LevelsData* level = LevelsData::Instance();
  if (who == "dog") {
    // Until a Player is registered, the dog that LevelManager chose stands in, which may still be
    // null.
    if (Player* p = Player::Instance()) return p->gameObject();
    LevelManager* lm = LevelManager::Instance();
    return lm ? lm->DogObject : nullptr;
  }
  if (who == "criminal") return level ? level->CriminalTarget : nullptr;
  if (who == "officer") return level ? level->PoliceMan : nullptr;
  // The bag has no field of its own: in a bag level it is the arrow's target, and elsewhere there
  // is none.
  if (who == "bag") return level && level->IsBagPickLevel ? level->ArrowTarget : nullptr;
  if (who == "policeman") {
    PolicemanMovement* p = PolicemanMovement::Instance();
    return p ? p->gameObject() : nullptr;
  }
  // Only arrow is left here, since unknown names were refused at the top.
  LevelManager* lm = LevelManager::Instance();
  return lm ? lm->Arrow : nullptr;
}

// The mission's registered instance of a class; an unknown class is
// refused, a known one without an instance reads as nullptr.
Component* Instance(const std::string& cls, const std::string& target) {
  if (cls == "LevelManager") return LevelManager::Instance();
  if (cls == "LevelsData") return LevelsData::Instance();
  if (cls == "Player") return Player::Instance();
  if (cls == "PlayUI") return PlayUI::Instance();
  if (cls == "Patrol") return Patrol::Instance();
  if (cls == "PolicemanMovement") return PolicemanMovement::Instance();
  if (cls == "ArrowFollowTarget") return ArrowFollowTarget::Instance();
  // Refuse does not return, so no value is needed after it.
  Refuse("unknown " + target + ": mission.CLASS.FIELD reads LevelManager, LevelsData, Player, PlayUI, Patrol, "
         "PolicemanMovement or ArrowFollowTarget");
}

// Gives nullopt only for a target without the mission. prefix; with the prefix the result is a
// value or a thrown refusal.
std::optional<Value> Resolve(const std::string& t) {
  const std::string prefix = "mission.";
  if (t.rfind(prefix, 0) != 0) return std::nullopt;
  std::string rest = t.substr(prefix.size());
  PlayUI* ui = PlayUI::Instance();
  GameManager* gm = GameManager::Instance();
  // Without the HUD or its text object this reads as an empty string, not as an error.
  if (rest == "timer") return Value(ui && ui->TimeText ? ui->TimeText->text : std::string());
  if (rest == "distance") return Value(ui && ui->DistanceText ? ui->DistanceText->text : std::string());
  if (rest == "outcome") return Value(ui ? ui->outcome() : std::string("none"));
  if (rest == "IsGameEnded") return Value(gm && gm->IsGameEnded);
  if (rest == "IsBusted") return Value(gm && gm->IsBusted);
  if (rest == "panels") {
    std::vector<std::string> shown;
    if (ui) {
      for (GameObject* p : {ui->DescriptionPanel, ui->DogControls, ui->TutorialPanel, ui->MissionCompletePanel,
                            ui->MissionFailPanel, ui->MissionPausePanel, ui->RateUsPopUp, ui->LoadingPanel}) {
        // Null panels are passed on as well, so the check has to come before the name is read.
        if (UiRect::ShownOnScreen(p)) shown.push_back(p->name);
      }
    }
    return Value(shown);
  }
  if (rest.rfind("position.", 0) == 0) {
    // A level without that actor (no bag in a chase) reads as null.
    GameObject* o = Who(rest.substr(9), t);
    return o ? Value(o->transform.position()) : Value(nullptr);
  }
  if (rest.rfind("anim.", 0) == 0) {
    std::string path = rest.substr(5);
    auto dot = path.find('.');
    // For anim.dog.Bark the path is dog.Bark, split at its first dot into the actor and the
    // parameter; a missing dot or an empty parameter is refused.
    if (dot == std::string::npos || dot + 1 == path.size()) Refuse("unknown " + t + ": want mission.anim.WHO.PARAM");
    GameObject* o = Who(path.substr(0, dot), t);
    Animator* anim = o ? o->GetComponent<Animator>() : nullptr;
    // Null covers both a missing actor and an actor without an Animator.
    return anim ? Value(anim->GetBool(path.substr(dot + 1))) : Value(nullptr);
  }
  auto dot = rest.find('.');
  // Both sides of the dot must be non-empty: LevelManager.Level splits into class and field, while
  // .Level and LevelManager. are refused.
  if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size())
    Refuse("unknown target " + t + " (the mission's targets are listed in mission/MissionRunner.h)");
  std::string cls = rest.substr(0, dot), field = rest.substr(dot + 1);
  Component* c = Instance(cls, t);
  // Unlike an absent actor, a known class without an instance is an error.
  if (!c) Refuse(t + ": no " + cls + " in this world");
  // The finder looks for this one name while Inspect lists its fields, so a member is readable
  // only if its class's Inspect names it.
  Inspector in = Inspector::Finder(field);
  c->Inspect(in);
  if (!in.found()) Refuse(t + ": " + cls + " has no field " + field);
  return in.fields().front().second;
}

}  // namespace

void ExtendRunnerWithMission(ScenarioRunner& runner) {
  // These entries only describe the targets; Resolve does the answering, so a new readout needs a
  // change in both.
  runner.AddReadouts(
      {
          {"mission.timer", "the countdown text (\"02:30\")"},
          {"mission.distance", "the distance readout (\"12m\")"},
          {"mission.outcome", "\"none\", \"complete\" or \"failed\""},
          {"mission.panels", "the HUD panels shown (active, scale above 0)"},
          {"mission.IsGameEnded", "whether the mission's outcome is decided"},
          {"mission.IsBusted", "whether the criminal is caught"},
          {"mission.position.WHO", "world position of WHO: dog, criminal, policeman, bag, officer, arrow (null: none)"},
          {"mission.anim.WHO.PARAM", "a bool animator parameter of WHO: dog, criminal, policeman"},
          {"mission.CLASS.FIELD",
           "a field of the mission's own LevelManager, LevelsData, Player, PlayUI, Patrol, PolicemanMovement or "
           "ArrowFollowTarget"},
      },
      [](ScenarioRunner&, const std::string& target) { return Resolve(target); });
  runner.AddCommand("mission", {{"mission", "prints the main mission readouts as \"mission.X = VALUE\" lines"}}, [](ScenarioRunner&, const std::vector<std::string>& args, std::ostream& out) {
    // The command's own name counts as the first argument, so a size of 1 means nothing was added.
    if (args.size() != 1) Refuse("mission takes no argument");
    // Every name here starts with mission., so Resolve never gives nullopt and its result can be
    // dereferenced unchecked.
    for (const char* t : {"mission.timer", "mission.distance", "mission.outcome", "mission.panels",
                          "mission.IsGameEnded", "mission.IsBusted", "mission.position.dog", "mission.position.criminal",
                          "mission.anim.dog.Bark", "mission.anim.dog.Attack", "mission.anim.dog.PickBag",
                          "mission.anim.criminal.Run", "mission.anim.criminal.Busted"})
      out << t << " = " << Resolve(t)->ToString() << "\n";
  });
}

}  // namespace hl
