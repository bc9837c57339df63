// How the audio manager plugs into the application and the scenario
// runner: its long-lived object with the music and effect sources wired to
// the game's mixer, and the `audio` command.
#pragma once

namespace hl {

class ScenarioRunner;
class SoundManager;
class World;

// Makes the audio manager in the scene being built (or the active one):
// children "MainBackgroundLoop", "GamePlayLoop" (music group, looping,
// off until a scene starts them), "FireSound" (game-sound group, off) and
// "SoundEffects" (game-sound group, one-shots), with the game's own clips.
SoundManager* CreateSoundManagerObject(World& world);

// Adds the `sound` command:
//   sound     prints "SoundManager.PlayingLoops = [...]" and the two mixer
//             parameters "SoundManager.musicVolume", "SoundManager.gameSound"
// Single values read as targets: SoundManager.PlayingLoops,
// SoundManager.musicVolume, SoundManager.gameSound,
// SoundManager.MainBackgroundLoop.playing (also GamePlayLoop, FireSound).
void ExtendRunnerWithSound(ScenarioRunner& runner);

}  // namespace hl
