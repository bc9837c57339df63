// The runner commands, targets and object properties of the engine services
// (platform/services/Services.h installs the services themselves):
//
//   tap NAME            presses the button on object NAME as a finger would
//   slide NAME VALUE    drags the slider on object NAME to VALUE
//   remote set KEY VALUE
//   get mixer.PARAM | tweens | links | toasts | events | audio.playing |
//       remote.KEY | anim.OBJECT.PARAM |
//       net.requests (every address downloaded, in order) | net.inflight
//   get @Object.text (as shown, in the chosen language) | .sourceText (as the
//       game wrote it) | .fill | .value | .interactable
//   get language        the code of the language texts are shown in
//   setting language CODE   shows texts in CODE for the rest of the run
#pragma once

namespace hl {

class ScenarioRunner;

// Also: `tap` and `slide` take the runner's object paths
// (@Canvas/Panel/Button) as well as names, and the minimap's targets:
//   get minimap.markers  the objects whose markers the shown minimap shows
//   get minimap.OBJECT   where OBJECT's marker is on it ((0, 0) the centre,
//                        +-1 the edges, +y up; null when not shown)
//   get minimap.OBJECT.rim   whether that marker is held on the rim
// OBJECT is a runner path (Level4/Criminal); an unknown object or one
// without a marker is refused.
void AddServiceRunnerCommands(ScenarioRunner& runner);

}  // namespace hl
