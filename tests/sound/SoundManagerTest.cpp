// The audio manager over the real audio service (recording backend), the
// real preference file and scene loads through the scene loader.
#include "sound/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "sound/SoundManagerRunner.h"
#include "platform/audio/AudioRecordingBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/PreferenceBackendSqlite.h"
#include "state/GameUtils.h"

namespace hl {
namespace {

// Runs the audio manager in a whole World, with a SQLite preference file in a temporary folder and
// a backend that records what it is asked to play. Launch makes one start of the application: it
// replaces the world but keeps the folder, so values saved in one world are read by the next. The
// tests call the manager and read the outcome from the mixer's parameters, the preferences, or the
// backend's voices and requests. Those helpers go through the current world, so Launch has to come
// first, and StoreVolumes belongs before it.
struct SoundManagerTest : ::testing::Test {
  std::string folder = MakeTempFolder("hl-sound-");
  std::unique_ptr<World> world;

  void SetUp() override { Log::Clear(); }
  void TearDown() override {
    // The world works on files in the folder, so it has to go before the folder does.
    world.reset();
    RemoveFolder(folder);
  }

  // A start of the application: both scenes carry an audio manager; the
  // menu opens first. `beforeStart` runs after the scene opened, before the
  // first frame.
  SoundManager& Launch(const std::function<void()>& beforeStart = {}) {
    // Without this reset the assignment below would build the new world while the old one still
    // lived, both on the same folder. A SoundManager reference from an earlier Launch must not be
    // used after this.
    world.reset();
    world = std::make_unique<World>(WorldOptions{.dataFolder = folder, .storage = SqlitePreferenceStorage()});
    for (auto [name, index] : {std::pair{"MainMenu", 0}, std::pair{"GamePlay", 1}}) {
      world->scenes().Register(name, index, [](SceneBuild& b) {
        b.Step([&b] { CreateSoundManagerObject(b.world()); });
        b.Step([&b] { b.scene().CreateObject("Scenery"); });
      });
    }
    world->scenes().LoadScene("MainMenu");
    world->ApplyEndOfFrame();
    if (beforeStart) beforeStart();
    // One frame is enough for the manager's start to put the stored volumes on the mixer, so tests
    // can read them as soon as Launch returns.
    world->StepFrames(1);
    SoundManager* sm = SoundManager::Instance();
    EXPECT_NE(sm, nullptr);
    return *sm;
  }

  AudioMixer& Mixer() { return AudioSystem::Of(*world).GameMixer(); }
  // A parameter the mixer does not know reads as -999, so a wrong name fails the comparison
  // instead of passing for silence, which is 0.
  float Param(std::string_view name) { return Mixer().GetFloat(name).value_or(-999.0f); }
  AudioRecordingBackend& Backend() {
    auto* b = dynamic_cast<AudioRecordingBackend*>(&AudioSystem::Of(*world).backend());
    EXPECT_NE(b, nullptr);
    return *b;
  }
  // Clip names of the voices the backend is playing now.
  std::vector<std::string> Sounding() {
    std::vector<std::string> out;
    for (auto& [id, v] : Backend().voices())
      if (Backend().IsPlaying(id) && v.clip) out.push_back(v.clip->name());
    // Sorted by name, so that a comparison does not depend on the order of the voice ids.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Uses a World of its own that is gone when the function returns, so the volumes can reach the
  // next Launch only through the saved file.
  void StoreVolumes(float music, float sound) {
    World w(WorldOptions{.dataFolder = folder, .storage = SqlitePreferenceStorage()});
    w.prefs().SetFloat(GameUtils::BG_MUSIC_VOLUME, music);
    w.prefs().SetFloat(GameUtils::SOUND_VOLUME, sound);
    ASSERT_TRUE(w.prefs().Save());
  }
};

TEST_F(SoundManagerTest, FirstRunPlaysAtFullVolume) {
  // Whatever the mixer held before, the start applies the (absent) stored
  // values, which read as full: nothing stored is never a silent game.
  Launch([&] {
    Mixer().SetFloat("musicVolume", 0.3f);
    Mixer().SetFloat("gameSound", 0.4f);
  });
  EXPECT_EQ(Param("musicVolume"), 1.0f);
  EXPECT_EQ(Param("gameSound"), 1.0f);
}

TEST_F(SoundManagerTest, StoredVolumesReachTheMixerAtTheNextStart) {
  // The stored 0 must stay 0: it is a chosen level, unlike an absent value, which reads as 1.
  StoreVolumes(0.25f, 0.0f);
  Launch();
  EXPECT_EQ(Param("musicVolume"), 0.25f);
  EXPECT_EQ(Param("gameSound"), 0.0f);
}

// Stored by another build or edited by hand: the nearest level, with a line.
TEST_F(SoundManagerTest, StoredVolumesOutsideTheLevelRangeAreMadeSafe) {
  // Levels run from 0 to 1, so -12.5 becomes 0 and 3 becomes 1, each with its own log line.
  StoreVolumes(-12.5f, 3.0f);
  Launch();
  EXPECT_EQ(Param("musicVolume"), 0.0f);
  EXPECT_EQ(Param("gameSound"), 1.0f);
  EXPECT_TRUE(Log::Contains("SoundManager: stored volume \"_bgMusicVolume\""));
  EXPECT_TRUE(Log::Contains("SoundManager: stored volume \"_soundVolume\""));
}

TEST_F(SoundManagerTest, ChangeSetsTheMixerOnlyAndPreviousValuesBringTheStoredOnesBack) {
  StoreVolumes(0.5f, 0.25f);
  SoundManager& sm = Launch();
  sm.ChangeMusicVolume(0.1f);
  sm.ChangeSoundVolume(0.0f);
  EXPECT_EQ(Param("musicVolume"), 0.1f);
  EXPECT_EQ(Param("gameSound"), 0.0f);
  // The preferences hold no unsaved change, so 0.5 and 0.25 are still there for the next call to
  // bring back.
  EXPECT_FALSE(world->prefs().Dirty());
  sm.SetPreviuosValues();
  EXPECT_EQ(Param("musicVolume"), 0.5f);
  EXPECT_EQ(Param("gameSound"), 0.25f);
}

TEST_F(SoundManagerTest, SetStoresOnlyAndTheMixerFollowsAtTheNextDefaults) {
  SoundManager& sm = Launch();
  // Counted after Launch, so that saves made during the start do not matter.
  int saves = world->prefs().SaveCount();
  sm.SetBackgroundMusicVolume(0.2f);
  sm.SetSoundVolume(0.6f);
  EXPECT_EQ(Param("musicVolume"), 1.0f);
  EXPECT_EQ(Param("gameSound"), 1.0f);
  EXPECT_EQ(world->prefs().GetFloat("_bgMusicVolume"), 0.2f);
  EXPECT_EQ(world->prefs().SaveCount(), saves);  // no save of its own
  // Reads the preferences as they stand in memory: 0.2 and 0.6 reach the mixer although nothing
  // has been saved yet.
  sm.SetDefaults();
  EXPECT_EQ(Param("musicVolume"), 0.2f);
  EXPECT_EQ(Param("gameSound"), 0.6f);

  // Stored, then saved by the settings panel: the next start applies them.
  world->prefs().Save();
  // This destroys the world that sm belongs to, so only the mixer is looked at from here on.
  Launch();
  EXPECT_EQ(Param("musicVolume"), 0.2f);
  EXPECT_EQ(Param("gameSound"), 0.6f);
}

TEST_F(SoundManagerTest, LoopsPlayWhileTheirObjectsAreActive) {
  SoundManager& sm = Launch();
  EXPECT_TRUE(Sounding().empty());
  struct Case {
    void (SoundManager::*start)();
    void (SoundManager::*stop)();
    Ref<AudioSource> SoundManager::*source;
    const char* clip;
  };
  // Each row pairs a start and stop with the source whose object they switch on and off. The
  // success sound plays through FireSound, so that is the source to watch for it.
  const Case cases[] = {
      {&SoundManager::StartMainMenuLoop, &SoundManager::StopMainMenuLoop, &SoundManager::MainBackgroundLoop,
       "MenuMusic"},
      {&SoundManager::StartGamePlayLoop, &SoundManager::StopGamePlayLoop, &SoundManager::GamePlayLoop,
       "GamePlayMusic"},
      {&SoundManager::PlaySuccess, &SoundManager::StopSuccess, &SoundManager::FireSound, "Success"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    (sm.*c.start)();
    world->StepFrames(1);
    EXPECT_TRUE((sm.*c.source)->gameObject()->activeSelf());
    // The whole list is compared, so no other loop may sound alongside this one.
    EXPECT_EQ(Sounding(), std::vector<std::string>{c.clip});
    (sm.*c.stop)();
    world->StepFrames(1);
    EXPECT_FALSE((sm.*c.source)->gameObject()->activeSelf());
    EXPECT_TRUE(Sounding().empty());
  }
  sm.StartWavesLoop();
  sm.StopWavesLoop();
  EXPECT_TRUE(Sounding().empty());
}

TEST_F(SoundManagerTest, MusicVolumeGovernsWhatTheLoopSends) {
  SoundManager& sm = Launch();
  sm.StartMainMenuLoop();
  world->StepFrames(1);
  // The full gain is measured rather than taken to be 1, so the test does not depend on the
  // source's own volume.
  float full = sm.MainBackgroundLoop->OutputGain();
  sm.ChangeMusicVolume(0.0f);
  world->StepFrames(1);
  EXPECT_EQ(sm.MainBackgroundLoop->OutputGain(), 0.0f);
  // Only the menu loop was started, so the first voice is its own. It keeps that voice at gain 0
  // instead of ending, and can come back to the same gain.
  EXPECT_EQ(Backend().voices().begin()->second.gain, 0.0f);
  sm.ChangeMusicVolume(1.0f);
  world->StepFrames(1);
  EXPECT_EQ(Backend().voices().begin()->second.gain, full);
}

TEST_F(SoundManagerTest, SecondCopyFromALaterSceneGoesAndTheFirstKeepsPlaying) {
  SoundManager& sm = Launch();
  sm.StartMainMenuLoop();
  // A marker no start could produce, as stored volumes are held to 0 to 1 while this call passes
  // -6 on unchanged. Had the second copy's start written to the mixer, the absent stored value
  // would have put 1 there.
  sm.ChangeMusicVolume(-6.0f);
  world->StepFrames(1);
  world->scenes().LoadScene("GamePlay");
  world->StepFrames(2);
  EXPECT_EQ(world->scenes().activeSceneName(), "GamePlay");
  EXPECT_EQ(world->FindObjectsOfType<SoundManager>(true).size(), 1u);
  EXPECT_EQ(SoundManager::Instance(), &sm);
  // The first manager lives in the persistent scene, which is why sm stays valid across the load.
  EXPECT_EQ(sm.gameObject()->scene(), world->persistentScene());
  // The copy's start did not reapply the stored volume.
  EXPECT_EQ(Param("musicVolume"), -6.0f);
  EXPECT_EQ(Sounding(), std::vector<std::string>{"MenuMusic"});
  // What the mission scene does at its start.
  sm.StopMainMenuLoop();
  sm.StartGamePlayLoop();
  world->StepFrames(1);
  EXPECT_EQ(Sounding(), std::vector<std::string>{"GamePlayMusic"});
}

TEST_F(SoundManagerTest, OneShotsPlayTheirClipsAndAnEmptyClipDoesNothing) {
  SoundManager& sm = Launch();
  struct Case {
    void (SoundManager::*play)();
    AudioClipRef SoundManager::*clip;
    const char* name;
  };
  const Case cases[] = {
      {&SoundManager::PlayButtonClickSound, &SoundManager::ButtonClick, "ButtonClick"},
      {&SoundManager::PlayBark, &SoundManager::DogBark, "DogBark"},
      {&SoundManager::PlayBeep, &SoundManager::MetalBeep, "MetalBeep"},
      {&SoundManager::PlayFailure, &SoundManager::FailureClip, "Failure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t before = Backend().requests().size();
    (sm.*c.play)();
    ASSERT_EQ(Backend().requests().size(), before + 1);
    EXPECT_NE(Backend().requests().back().find(c.name), std::string::npos) << Backend().requests().back();

    sm.*c.clip = nullptr;
    Log::Clear();
    (sm.*c.play)();
    // The count still includes only the first call's request. An unset clip is also quiet in the
    // log, unlike an unset source or mixer group, which is reported as an error.
    EXPECT_EQ(Backend().requests().size(), before + 1);
    EXPECT_TRUE(Log::Lines().empty());
  }
}

TEST_F(SoundManagerTest, MissingSceneReferencesAreErrorsNotCrashes) {
  SoundManager& sm = Launch();
  sm.GameSound = nullptr;
  sm.FireSound = nullptr;
  sm.ChangeSoundVolume(-3.0f);
  EXPECT_TRUE(Log::Contains("SoundManager: no mixer group for \"gameSound\""));
  sm.PlaySuccess();
  EXPECT_TRUE(Log::Contains("SoundManager: FireSound is not set"));
  // With no group to ask, the value falls back to 0 and not to the -3 requested above.
  EXPECT_EQ(sm.MixerValue("gameSound"), 0.0f);
}

TEST_F(SoundManagerTest, PitchOfTheMenuLoop) {
  SoundManager& sm = Launch();
  // The loop has not been started: the pitch is set on the source itself and needs no playing
  // voice.
  sm.SetBackgroundMusicPitch(1.5f);
  EXPECT_EQ(sm.MainBackgroundLoop->pitch(), 1.5f);
}

}  // namespace
}  // namespace hl
