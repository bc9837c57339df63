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

GameObject* Who(const std::string& who) {
  LevelsData* level = LevelsData::Instance();
  if (who == "dog") {
    if (Player* p = Player::Instance()) return p->gameObject();
    LevelManager* lm = LevelManager::Instance();
    return lm ? lm->DogObject : nullptr;
  }
  if (who == "criminal") return level ? level->CriminalTarget : nullptr;
  if (who == "officer") return level ? level->PoliceMan : nullptr;
  if (who == "bag") return level && level->IsBagPickLevel ? level->ArrowTarget : nullptr;
  if (who == "policeman") {
    PolicemanMovement* p = PolicemanMovement::Instance();
    return p ? p->gameObject() : nullptr;
  }
  if (who == "arrow") {
    LevelManager* lm = LevelManager::Instance();
    return lm ? lm->Arrow : nullptr;
  }
  return nullptr;
}

std::optional<Value> Resolve(const std::string& t) {
  const std::string prefix = "mission.";
  if (t.rfind(prefix, 0) != 0) return std::nullopt;
  std::string rest = t.substr(prefix.size());
  PlayUI* ui = PlayUI::Instance();
  GameManager* gm = GameManager::Instance();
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
        if (UiRect::ShownOnScreen(p)) shown.push_back(p->name);
      }
    }
    return Value(shown);
  }
  if (rest.rfind("position.", 0) == 0) {
    GameObject* o = Who(rest.substr(9));
    return o ? Value(o->transform.position()) : Value(nullptr);
  }
  if (rest.rfind("anim.", 0) == 0) {
    std::string path = rest.substr(5);
    auto dot = path.find('.');
    if (dot == std::string::npos) return std::nullopt;
    GameObject* o = Who(path.substr(0, dot));
    Animator* anim = o ? o->GetComponent<Animator>() : nullptr;
    return anim ? Value(anim->GetBool(path.substr(dot + 1))) : Value(nullptr);
  }
  auto dot = rest.find('.');
  if (dot != std::string::npos) {
    std::string cls = rest.substr(0, dot), field = rest.substr(dot + 1);
    Component* c = nullptr;
    if (cls == "LevelManager") c = LevelManager::Instance();
    if (cls == "LevelsData") c = LevelsData::Instance();
    if (cls == "Player") c = Player::Instance();
    if (cls == "PlayUI") c = PlayUI::Instance();
    if (cls == "Patrol") c = Patrol::Instance();
    if (cls == "PolicemanMovement") c = PolicemanMovement::Instance();
    if (cls == "ArrowFollowTarget") c = ArrowFollowTarget::Instance();
    if (!c) return Value(nullptr);
    Inspector in = Inspector::Finder(field);
    c->Inspect(in);
    if (in.found()) return in.fields().front().second;
  }
  return std::nullopt;
}

}  // namespace

void ExtendRunnerWithMission(ScenarioRunner& runner) {
  runner.AddTarget([](ScenarioRunner&, const std::string& target) { return Resolve(target); });
  runner.AddCommand("mission", [](ScenarioRunner&, const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 1) throw ScenarioError{2, "mission takes no argument"};
    for (const char* t : {"mission.timer", "mission.distance", "mission.outcome", "mission.panels",
                          "mission.IsGameEnded", "mission.IsBusted", "mission.position.dog", "mission.position.criminal",
                          "mission.anim.dog.Bark", "mission.anim.dog.Attack", "mission.anim.dog.PickBag",
                          "mission.anim.criminal.Run", "mission.anim.criminal.Busted"})
      out << t << " = " << Resolve(t)->ToString() << "\n";
  });
}

}  // namespace hl
