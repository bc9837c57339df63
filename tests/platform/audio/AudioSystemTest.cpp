// Audio as the sound manager uses it: loops that play while their object is
// active, one-shots, and a mixer whose exposed parameters reach the voices
// already playing.
#include "platform/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioRecordingBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hl {
namespace {

// Drives AudioSource components through a World and reads the effect back from the recording
// backend, which keeps a list of request strings and a map of live voices. Recorded looks up the
// World's current backend with a reference dynamic_cast, so it throws std::bad_cast if a backend
// of another type is installed. The gain checks step the World after changing a mixer level or a
// route, because the voice is updated by the frame and not by the setter. The test of refused
// parameters needs no World and builds its AudioMixer directly.
AudioRecordingBackend& Recorded(World& world) {
  return dynamic_cast<AudioRecordingBackend&>(AudioSystem::Of(world).backend());
}

TEST(AudioSystemTest, LoopPlaysWhileItsObjectIsActive) {
  World world;
  GameObject* music = world.CreateObject("MainBackgroundLoop");
  // Inactive before the component and clip are added, so nothing can sound yet; SetActive(true)
  // below then starts the loop without a call to Play.
  music->SetActive(false);
  auto* source = music->AddComponent<AudioSource>();
  source->clip = AudioClipLibrary::Get("MenuMusic");
  source->loop = true;
  EXPECT_FALSE(source->isPlaying());
  music->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  world.StepFrames(600);  // ten seconds: a loop never runs out
  EXPECT_TRUE(source->isPlaying());
  music->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  // The list is compared whole: 600 frames of looping add no request between the one start and the
  // one stop.
  EXPECT_EQ(Recorded(world).requests(), (std::vector<std::string>{"loop MenuMusic gain 1", "stop MenuMusic"}));
}

TEST(AudioSystemTest, MixerParametersReachPlayingVoicesInTheNextFrame) {
  World world;
  AudioMixer& mixer = AudioSystem::Of(world).GameMixer();
  auto* source = world.CreateObject("Loop")->AddComponent<AudioSource>();
  source->loop = true;
  source->outputAudioMixerGroup = mixer.FindGroup("Music");
  source->volume = 0.5f;
  source->clip = AudioClipLibrary::Get("GamePlayMusic");
  source->Play();
  ASSERT_TRUE(source->isPlaying());
  // The game's parameters are levels: 0.1 is -20 dB.
  EXPECT_TRUE(mixer.SetFloat("musicVolume", 0.1f));
  world.Step(1.0 / 60);
  const auto& voice = Recorded(world).voices().begin()->second;
  // Source volume times group level: 0.5 * 0.1 = 0.05.
  EXPECT_NEAR(voice.gain, 0.05f, 1e-4);
  EXPECT_NEAR(mixer.FindGroup("Music")->volumeDb(), -20.0f, 1e-4);
  // Level 0 has no finite decibel value, yet the voice must become exactly silent, hence the exact
  // comparison below.
  EXPECT_TRUE(mixer.SetFloat("musicVolume", 0.0f));
  world.Step(1.0 / 60);
  EXPECT_EQ(Recorded(world).voices().begin()->second.gain, 0.0f);
  // Routing into another group takes its volume instead.
  mixer.SetFloat("gameSound", 1.0f);
  // Music is still at level 0, so a gain of 0.5 * 1.0 = 0.5 shows that its level no longer counts.
  source->outputAudioMixerGroup = mixer.FindGroup("GameSound");
  world.Step(1.0 / 60);
  EXPECT_FLOAT_EQ(Recorded(world).voices().begin()->second.gain, 0.5f);
}

TEST(AudioSystemTest, OneShotsPlayOverTheSourceAndEndAfterTheirClip) {
  World world;
  auto* effects = world.CreateObject("SoundEffects")->AddComponent<AudioSource>();
  effects->PlayOneShot(nullptr);  // an empty clip field is silent
  EXPECT_TRUE(Recorded(world).requests().empty());
  AudioClipRef bark = AudioClipLibrary::Get("DogBark");
  effects->PlayOneShot(bark, 0.5f);
  effects->PlayOneShot(bark);
  // The second shot does not cut off the first, though both come from one source and one clip.
  EXPECT_EQ(Recorded(world).voices().size(), 2u);
  EXPECT_EQ(Recorded(world).requests().front(), "play DogBark gain 0.5");
  // Rounded up, plus one frame for the ended voice to be dropped: a clip of 0.51 s gives 30.6, so
  // 31 + 1 = 32 frames.
  int frames = static_cast<int>(std::ceil(bark->length() * 60.0)) + 1;
  world.StepFrames(frames);
  EXPECT_TRUE(Recorded(world).voices().empty());
}

TEST(AudioSystemTest, MixerRefusesUnknownParametersAndSilencesBelowMinus80) {
  Log::Clear();
  AudioMixer mixer("M");
  AudioMixerGroup& master = mixer.AddGroup("Master");
  AudioMixerGroup& music = mixer.AddGroup("Music");
  EXPECT_EQ(music.parent(), &master);
  mixer.ExposeParameter("musicVolume", music);
  EXPECT_FALSE(mixer.SetFloat("volume", 1.0f));
  EXPECT_TRUE(Log::Contains("exposes no parameter volume"));
  // NaN is refused before it is stored, so the parameter still reads 0 below; an unknown name
  // reads as an empty optional instead.
  EXPECT_FALSE(mixer.SetFloat("musicVolume", NAN));
  EXPECT_EQ(mixer.GetFloat("musicVolume"), 0.0f);
  EXPECT_FALSE(mixer.GetFloat("volume").has_value());
  master.SetVolumeDb(-6.0f);
  mixer.SetFloat("musicVolume", -6.0f);
  // Decibels add up along the parents: -6 + -6 = -12 dB, and 10^(-12/20) is about 0.2512.
  EXPECT_NEAR(music.EffectiveGain(), 0.2512f, 1e-3);
  mixer.SetFloat("musicVolume", -80.0f);
  EXPECT_EQ(music.EffectiveGain(), 0.0f);
}

TEST(AudioSystemTest, SwappingTheBackendRestartsTheLoopsThatPlayed) {
  World world;
  auto* music = world.CreateObject("Music")->AddComponent<AudioSource>();
  music->loop = true;
  music->clip = AudioClipLibrary::Get("MenuMusic");
  music->Play();
  auto fresh = std::make_unique<AudioRecordingBackend>();
  // Taken before the move, since SetBackend receives ownership and leaves fresh empty.
  AudioRecordingBackend* next = fresh.get();
  AudioSystem::Of(world).SetBackend(std::move(fresh));
  EXPECT_EQ(next->requests(), (std::vector<std::string>{"loop MenuMusic gain 1"}));
  EXPECT_TRUE(music->isPlaying());
}

}  // namespace
}  // namespace hl
