// How the mission plugs into the scenario runner. The command `mission`
// prints the main readouts below as "mission.X = VALUE" lines. Targets:
//   mission.timer              the countdown text ("02:30")
//   mission.distance           the distance readout ("12m")
//   mission.outcome            "none", "complete" or "failed"
//   mission.panels             the HUD panels shown (active, scale above 0)
//   mission.IsGameEnded        mission.IsBusted
//   mission.position.WHO       WHO: dog, criminal, policeman, bag, officer,
//                              arrow (world position)
//   mission.anim.WHO.PARAM     WHO: dog, criminal, policeman; a bool parameter
//   mission.CLASS.FIELD        a field of the mission's registered instance of
//                              LevelManager, LevelsData, Player, PlayUI,
//                              Patrol, PolicemanMovement or ArrowFollowTarget
//                              (Class.Field would read the first one in the
//                              scene, which may be another level's)
// An unknown WHO, CLASS or FIELD is refused; an actor the played level does
// not have (no bag in a chase) reads as null.
// Panel scales read as @NAME.scale (DogControls, MissionFailPanel, ...).
#pragma once

namespace hl {

class ScenarioRunner;

void ExtendRunnerWithMission(ScenarioRunner& runner);

}  // namespace hl
