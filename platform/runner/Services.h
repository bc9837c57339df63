// Installs the engine services on a world (UI, tweens, audio with the
// game's mixer, remote settings, analytics, toasts; the setting
// "remote.address" fetches remote settings) and adds their runner
// commands, targets and object properties:
//
//   tap NAME            presses the button on object NAME as a finger would
//                       (NAME may be a runner path: @Canvas/Panel/Button)
//   slide NAME VALUE    drags the slider on object NAME (a runner path) to VALUE
//   remote set KEY VALUE
//   get mixer.PARAM | tweens | links | toasts | events | audio.playing |
//       remote.KEY | anim.OBJECT.PARAM
//   get minimap.markers  the objects whose markers the shown minimap shows
//   get minimap.OBJECT   where OBJECT's marker is on it ((0, 0) the centre,
//                        +-1 the edges, +y up; null when not shown)
//   get minimap.OBJECT.rim   whether that marker is held on the rim
//   get @Object.text | .fill | .value | .interactable
// OBJECT takes the runner's object paths (Level4/Criminal); an unknown
// object or one without a marker is refused.
#pragma once

namespace hl {

class World;
class ScenarioRunner;

void InstallServices(World& world);
void AddServiceRunnerCommands(ScenarioRunner& runner);

}  // namespace hl
