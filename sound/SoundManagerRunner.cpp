// The audio manager's object tree and its runner command.
#include "sound/SoundManagerRunner.h"

#include "sound/SoundManager.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/runner/ScenarioRunner.h"
#include "state/FieldReadout.h"

namespace hl {

namespace {

// Assembles the audio manager's object tree: a root with SoundManager and four child sources, each
// routed to the music or the game-sound group of one mixer. AddSource makes one child and returns
// it so that CreateSoundManagerObject can store it in the matching member. The readout command is
// bound to the same component type.
AudioSource* AddSource(World& world, GameObject* parent, const char* name, const char* clip, bool loop,
                       bool active, AudioMixerGroup* group) {
  GameObject* o = world.CreateObject(name, parent);
  // Inactive before the source is added, so a loop that starts off never
  // sounds for a frame.
  o->SetActive(active);
  auto* s = o->AddComponent<AudioSource>();
  s->clip = clip ? AudioClipLibrary::Get(clip) : nullptr;
  s->loop = loop;
  // The test is on the name: sources with a clip start by themselves once their object is
  // activated, which is how SoundManager switches loops.
  s->playOnAwake = clip != nullptr;
  s->outputAudioMixerGroup = group;
  return s;
}

}  // namespace

SoundManager* CreateSoundManagerObject(World& world) {
  AudioMixer& mixer = AudioSystem::Of(world).GameMixer();
  AudioMixerGroup* music = mixer.FindGroup("Music");
  AudioMixerGroup* game = mixer.FindGroup("GameSound");
  GameObject* root = world.CreateObject("SoundManager");
  auto* sm = root->AddComponent<SoundManager>();
  sm->MusicVolume = music;
  sm->GameSound = game;
  sm->MainBackgroundLoop = AddSource(world, root, "MainBackgroundLoop", "MenuMusic", true, false, music);
  sm->GamePlayLoop = AddSource(world, root, "GamePlayLoop", "GamePlayMusic", true, false, music);
  sm->FireSound = AddSource(world, root, "FireSound", "Success", true, false, game);
  // This source alone is active from the start and holds no clip, because PlayOneShot is given one
  // at each call.
  sm->SoundEffects = AddSource(world, root, "SoundEffects", nullptr, false, true, game);
  sm->ButtonClick = AudioClipLibrary::Get("ButtonClick");
  sm->FailureClip = AudioClipLibrary::Get("Failure");
  sm->DogBark = AudioClipLibrary::Get("DogBark");
  sm->MetalBeep = AudioClipLibrary::Get("MetalBeep");
  return sm;
}

void ExtendRunnerWithSound(ScenarioRunner& runner) {
  AddReadoutCommand<SoundManager>(runner, "sound");
}

}  // namespace hl
