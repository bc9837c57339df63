// The progress store through the real preference file: each "launch" is a
// fresh World over the same data folder, as the next start of the
// application would be, and scenes come and go through the scene loader.
#include "state/GameManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/PreferenceBackendSqlite.h"
#include "state/GameUtils.h"

namespace hl {
namespace {

// Starts GameManager over a temporary data folder with SQLite preference storage and checks the
// balance, locks and choices it arrives at. Stored() writes keys through a short-lived World,
// Launch() opens a new World over the same folder and runs one frame, and the test then reads the
// manager's lists and the world's store. Launching again shows what reached the disk. Each
// Launch() destroys the previous World, so references to the earlier manager must not be used
// after it. The log and the static quitting flag outlive a World and are reset separately.
std::vector<std::string> Unlocked(const std::vector<LevelItem>& list) {
  std::vector<std::string> out;
  for (auto& r : list)
    if (!r.IsLocked) out.push_back(r.Name);
  return out;
}
std::vector<std::string> Unlocked(const std::vector<DogItem>& list) {
  std::vector<std::string> out;
  for (auto& r : list)
    if (!r.IsLocked) out.push_back(r.Name);
  return out;
}
// Compares the whole text of a line, so a longer line that merely includes the text does not raise
// the count.
int CountLog(std::string_view text) {
  int n = 0;
  for (auto& l : Log::Lines())
    if (l.text == text) ++n;
  return n;
}

// Both scenes carry a GameManager, as scenes that can be opened first do.
void RegisterScenes(World& world) {
  for (auto [name, index] : {std::pair{"Boot", 0}, std::pair{"Menu", 1}}) {
    world.scenes().Register(name, index, [](SceneBuild& b) {
      // The step holds b by reference, so the SceneBuild has to stay alive until its steps have
      // run.
      b.Step([&b] { b.scene().CreateObject("GameManager")->AddComponent<GameManager>(); });
      b.Step([&b] { b.scene().CreateObject("Scenery"); });
    });
  }
}

struct GameManagerTest : ::testing::Test {
  std::string folder = MakeTempFolder("hl-progress-");
  std::unique_ptr<World> world;

  void SetUp() override { Log::Clear(); }
  void TearDown() override {
    // The world goes first because its store lives in the folder that is removed next.
    world.reset();
    RemoveFolder(folder);
  }

  // Starts the application over the data folder: the boot scene opens and
  // the first frame runs the manager's start.
  GameManager& Launch() {
    // Assigning the new world directly would build it while the old one was still open on the same
    // folder. Closing first lets the new store load what the old one left on disk.
    world.reset();
    world = std::make_unique<World>(WorldOptions{.dataFolder = folder, .storage = SqlitePreferenceStorage()});
    RegisterScenes(*world);
    world->scenes().LoadScene("Boot");
    // Opens the scene without running a frame: the manager is registered by now, but its start
    // waits for the frame below.
    world->ApplyEndOfFrame();
    world->StepFrames(1);
    GameManager* gm = GameManager::Instance();
    // The ASSERT_ macros need a function that returns void, so this check uses EXPECT_.
    EXPECT_NE(gm, nullptr);
    return *gm;
  }

  // Writes keys as an earlier run would have left them, then closes.
  void Stored(std::initializer_list<std::pair<const char*, int>> keys) {
    // No scene is loaded here, so no manager runs and the keys stay as given. The world is local
    // and closes on return, before Launch() opens the folder again.
    World w(WorldOptions{.dataFolder = folder, .storage = SqlitePreferenceStorage()});
    for (auto& [k, v] : keys) w.prefs().SetInt(k, v);
    ASSERT_TRUE(w.prefs().Save());
  }
};

TEST_F(GameManagerTest, FirstStartOnFreshDeviceUnlocksOnlyTheFirstRecordsAndSaves) {
  GameManager& gm = Launch();
  EXPECT_EQ(gm.Currency, 0);
  EXPECT_EQ(gm.UpdatedDogIndex, 0);
  EXPECT_EQ(Unlocked(gm.LevelsDataList), std::vector<std::string>{"Level1"});
  EXPECT_EQ(Unlocked(gm.DogsDataList), std::vector<std::string>{"Dog1"});
  EXPECT_TRUE(gm.IsGameFirstLoop);
  EXPECT_FALSE(gm.IsVideoRewardEarned);
  EXPECT_EQ(gm.SelectedLevel, nullptr);
  EXPECT_EQ(gm.SelectedDog, nullptr);
  EXPECT_EQ(world->app().sleepTimeout(), Application::kNeverSleep);
  // The single save comes from the first-run path, which writes the first mission's lock and
  // stars.
  EXPECT_EQ(world->prefs().SaveCount(), 1);
  EXPECT_FALSE(world->prefs().Dirty());

  // What the next start finds on disk.
  world.reset();
  World next(WorldOptions{.dataFolder = folder, .storage = SqlitePreferenceStorage()});
  EXPECT_EQ(next.prefs().Get("Level1_isLocked"), PrefValue(0));
  EXPECT_EQ(next.prefs().Get("Level1_earnedStars"), PrefValue(0));
  // Reading an absent balance as 0 does not write that 0 back, and the locked second mission gets
  // no key either.
  EXPECT_FALSE(next.prefs().HasKey("FreeCash1"));
  EXPECT_FALSE(next.prefs().HasKey("Level2_isLocked"));
}

TEST_F(GameManagerTest, StartClearsWhatAnEarlierRunLeftInTheSharedState) {
  world = std::make_unique<World>(WorldOptions{.dataFolder = folder, .storage = SqlitePreferenceStorage()});
  RegisterScenes(*world);
  world->scenes().LoadScene("Boot");
  world->ApplyEndOfFrame();
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  // Before its first frame: what a scene, a reward or a test left behind.
  gm->IsGamePaused = gm->IsGameEnded = gm->IsVideoRewardEarned = gm->IsRewardedVideoAvailable = true;
  gm->IsGameFirstLoop = false;
  gm->UpdatedDogIndex = 3;
  gm->LevelsDataList.resize(1);
  gm->DogsDataList.resize(1);
  // Both choices point into the lists that start fills anew, so they must come back null rather
  // than keep pointing at replaced records.
  gm->SelectedLevel = &gm->LevelsDataList[0];
  gm->SelectedDog = &gm->DogsDataList[0];
  world->StepFrames(1);
  EXPECT_FALSE(gm->IsGamePaused);
  EXPECT_FALSE(gm->IsGameEnded);
  EXPECT_FALSE(gm->IsVideoRewardEarned);
  EXPECT_FALSE(gm->IsRewardedVideoAvailable);
  EXPECT_TRUE(gm->IsGameFirstLoop);
  EXPECT_EQ(gm->UpdatedDogIndex, 0);
  EXPECT_EQ(gm->SelectedLevel, nullptr);
  EXPECT_EQ(gm->SelectedDog, nullptr);
  EXPECT_EQ(gm->LevelsDataList.size(), 15u);
  EXPECT_GT(gm->DogsDataList.size(), 1u);
}

TEST_F(GameManagerTest, StartLogsItsLifecycleInOrder) {
  Launch();
  std::vector<std::string> lines;
  for (auto& l : Log::Lines())
    if (l.text.find("Called") != std::string::npos) lines.push_back(l.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"Awake Called", "OnEnable Called", "Start Called"}));
}

TEST_F(GameManagerTest, WhileSecondMissionIsLockedOtherMissionKeysAreIgnored) {
  // Absent and explicitly locked second mission take the same first-run path.
  for (int explicitLock : {0, 1}) {
    SCOPED_TRACE(explicitLock);
    // Clears the folder between rounds, so the keys of the first round cannot decide the second.
    RemoveFolder(folder);
    if (explicitLock)
      Stored({{"Level2_isLocked", 1}, {"Level3_isLocked", 0}, {"Dog3_isLocked", 0}, {"FreeCash1", 750}});
    else
      Stored({{"Level3_isLocked", 0}, {"Dog3_isLocked", 0}, {"FreeCash1", 750}});
    GameManager& gm = Launch();
    EXPECT_EQ(gm.Currency, 750);
    EXPECT_EQ(Unlocked(gm.LevelsDataList), std::vector<std::string>{"Level1"});
    // The second mission gates the mission keys only. Dog locks are read on this path too, so Dog3
    // opens while Level3 stays locked despite its stored 0.
    EXPECT_EQ(Unlocked(gm.DogsDataList), (std::vector<std::string>{"Dog1", "Dog3"}));
    EXPECT_EQ(world->prefs().SaveCount(), 1);
    // The fallback 7 tells a stored 0 from a missing key.
    EXPECT_EQ(world->prefs().GetInt("Level1_isLocked", 7), 0);
  }
}

TEST_F(GameManagerTest, OnceSecondMissionIsUnlockedEveryZeroKeyUnlocks) {
  Stored({{"Level2_isLocked", 0}, {"Level5_isLocked", 0}, {"Level7_isLocked", 3}, {"Level9_isLocked", 1},
          {"Dog2_isLocked", 2}, {"Dog4_isLocked", 0}, {"_UpdatedVehicle", 3}});
  GameManager& gm = Launch();
  // Level1 is unlocked by the catalogue; only a stored 0 unlocks the others.
  EXPECT_EQ(Unlocked(gm.LevelsDataList), (std::vector<std::string>{"Level1", "Level2", "Level5"}));
  EXPECT_EQ(Unlocked(gm.DogsDataList), (std::vector<std::string>{"Dog1", "Dog4"}));
  EXPECT_EQ(gm.UpdatedDogIndex, 3);
  // Taking the stored locks writes nothing at start, unlike the first-run path with its one save.
  EXPECT_EQ(world->prefs().SaveCount(), 0);
}

TEST_F(GameManagerTest, SecondMissionKeyOtherThanOneTakesTheStoredLocks) {
  // Only a stored 1 (or nothing) means the first-run path.
  Stored({{"Level2_isLocked", 5}, {"Level3_isLocked", 0}});
  GameManager& gm = Launch();
  // The 5 is tested twice: it is not 1, so the stored locks are used, and it is not 0, so Level2
  // itself stays locked.
  EXPECT_EQ(Unlocked(gm.LevelsDataList), (std::vector<std::string>{"Level1", "Level3"}));
  // The first-run path would have written this key, so its absence shows that the path was not
  // taken.
  EXPECT_FALSE(world->prefs().HasKey("Level1_earnedStars"));
}

TEST_F(GameManagerTest, BalanceChangesAreSavedAndRaiseTheFlagEvenWhenNegative) {
  GameManager& gm = Launch();
  gm.UpdateCurrencyStatus(300);
  EXPECT_EQ(gm.Currency, 300);
  EXPECT_TRUE(gm.IsVideoRewardEarned);
  // Lowered by hand so that the next check proves the negative change raises it again.
  gm.IsVideoRewardEarned = false;
  gm.UpdateCurrencyStatus(-500);
  // 300 - 500 gives -200: the balance is not held at zero.
  EXPECT_EQ(gm.Currency, -200);
  EXPECT_TRUE(gm.IsVideoRewardEarned);
  world->Step(1.0 / 60.0);  // the balance's save lands by the next frame
  EXPECT_FALSE(world->prefs().Dirty());
  EXPECT_FLOAT_EQ(gm.ShowCurrency(), -200.0f);

  GameManager& again = Launch();
  EXPECT_EQ(again.Currency, -200);
  EXPECT_FALSE(again.IsVideoRewardEarned);
}

TEST_F(GameManagerTest, BalanceStopsAtTheEndsOfTheIntRange) {
  Stored({{"FreeCash1", std::numeric_limits<int32_t>::max() - 10}});
  GameManager& gm = Launch();
  gm.UpdateCurrencyStatus(100);
  // The start value is 10 below the maximum, so adding 100 would overflow; the balance stops at
  // 2147483647 instead.
  EXPECT_EQ(gm.Currency, std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(Log::Contains("balance out of range"));
  gm.UpdateCurrencyStatus(std::numeric_limits<int32_t>::min());
  // 2147483647 + (-2147483648) is -1, which fits the range, so the exact sum is kept.
  EXPECT_EQ(gm.Currency, -1);
}

TEST_F(GameManagerTest, UnlockDogTakesAListPositionAndPersistsOnlyAtTheNextSave) {
  GameManager& gm = Launch();
  // The argument is a position, not an Id: 1 means the second record, Dog2, whose Id is 2.
  gm.UnlockDog(1);
  EXPECT_EQ(Unlocked(gm.DogsDataList), (std::vector<std::string>{"Dog1", "Dog2"}));
  EXPECT_TRUE(world->prefs().Dirty());
  // Closed without a save: the unlock is lost.
  EXPECT_EQ(Unlocked(Launch().DogsDataList), std::vector<std::string>{"Dog1"});

  Launch().UnlockDog(1);
  world->prefs().Save();
  EXPECT_EQ(Unlocked(Launch().DogsDataList), (std::vector<std::string>{"Dog1", "Dog2"}));
}

TEST_F(GameManagerTest, UnlockDogOutOfRangeIsAnErrorAndChangesNothing) {
  GameManager& gm = Launch();
  // With four dogs the valid positions are 0 to 3, so these are the nearest values outside on
  // either side.
  for (int position : {-1, 4}) {
    gm.UnlockDog(position);
    EXPECT_TRUE(Log::Contains("no dog at position " + std::to_string(position)));
  }
  EXPECT_EQ(Unlocked(gm.DogsDataList), std::vector<std::string>{"Dog1"});
  EXPECT_FALSE(world->prefs().Dirty());
}

TEST_F(GameManagerTest, UnlockEverythingWhileSecondMissionLockedOnlyWritesFirstMissionDefaults) {
  GameManager& gm = Launch();
  // Lets a save still under way finish, so that the count taken next changes only through
  // UnlockEverything.
  world->prefs().FinishBackgroundSave(true);
  int saves = world->prefs().SaveCount();
  gm.UnlockEverything();
  EXPECT_EQ(Unlocked(gm.DogsDataList).size(), 4u);
  // The dogs are unlocked regardless, but the missions depend on the second one: while it is
  // locked, only the first mission's defaults are written, and that write brings the save counted
  // below.
  EXPECT_EQ(Unlocked(gm.LevelsDataList), std::vector<std::string>{"Level1"});
  EXPECT_EQ(world->prefs().SaveCount(), saves + 1);

  // That save carried the dogs too; the missions stay as they were.
  GameManager& next = Launch();
  EXPECT_EQ(Unlocked(next.DogsDataList).size(), 4u);
  EXPECT_EQ(Unlocked(next.LevelsDataList), std::vector<std::string>{"Level1"});
  EXPECT_FALSE(world->prefs().HasKey("Level2_isLocked"));
}

TEST_F(GameManagerTest, UnlockEverythingAfterSecondMissionUnlocksAllMissions) {
  Stored({{"Level2_isLocked", 0}});
  GameManager& gm = Launch();
  gm.UnlockEverything();
  EXPECT_EQ(Unlocked(gm.LevelsDataList).size(), 15u);
  EXPECT_EQ(Unlocked(gm.DogsDataList).size(), 4u);
  // On this path the unlocks are written to the store but not saved, so they would be lost if the
  // world closed here without quitting.
  EXPECT_TRUE(world->prefs().Dirty());
  world->Quit();  // quitting saves the store
  GameManager& next = Launch();
  EXPECT_EQ(Unlocked(next.LevelsDataList).size(), 15u);
  EXPECT_EQ(Unlocked(next.DogsDataList).size(), 4u);
}

TEST_F(GameManagerTest, UnlockAllLevelWritesEveryMissionKey) {
  GameManager& gm = Launch();
  // Does not depend on the second mission as UnlockEverything does: it is still locked here, and
  // all 15 open.
  gm.UnlockAllLevel();
  EXPECT_EQ(Unlocked(gm.LevelsDataList).size(), 15u);
  // The fallback is 1, so a mission whose key was never written fails the check.
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(world->prefs().GetInt(GameUtils::LockKey("Level" + std::to_string(i)), 1), 0);
  world->prefs().Save();
  EXPECT_EQ(Unlocked(Launch().LevelsDataList).size(), 15u);
}

TEST_F(GameManagerTest, VehicleIndexIsSavedAtOnce) {
  GameManager& gm = Launch();
  gm.UpdateVehicleIndex(2);
  EXPECT_EQ(gm.UpdatedDogIndex, 2);
  // No frame runs between the update and this check, so the save must happen inside the call; a
  // balance change may take until the next frame.
  EXPECT_FALSE(world->prefs().Dirty());
  EXPECT_EQ(Launch().UpdatedDogIndex, 2);
}

TEST_F(GameManagerTest, SecondCopyFromALaterSceneDestroysItselfAndTheFirstKeepsItsState) {
  GameManager& gm = Launch();
  gm.UpdateCurrencyStatus(40);
  ASSERT_TRUE(gm.SelectLevelById(4));
  ASSERT_TRUE(gm.SelectDogById(2));
  gm.IsNextLevelCicked = true;
  // The balance change above may still be saving; it has to be finished before the count, or it
  // would look like a write by the copies.
  world->prefs().FinishBackgroundSave(true);
  int saves = world->prefs().SaveCount();

  // Covers a copy arriving from another scene and one from the scene that the surviving manager
  // came from.
  for (const char* scene : {"Menu", "Boot"}) {
    SCOPED_TRACE(scene);
    world->scenes().LoadScene(scene);
    world->StepFrames(3);
    EXPECT_EQ(world->scenes().activeSceneName(), scene);
    EXPECT_EQ(world->FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(GameManager::Instance(), &gm);
    // The manager sits in the persistent scene, which is why replacing the active scene does not
    // take it along.
    EXPECT_EQ(gm.gameObject()->scene(), world->persistentScene());
  }
  EXPECT_EQ(gm.Currency, 40);
  // Mission Id 4 is at position 3. Comparing addresses also shows that the list was not rebuilt,
  // which could have moved its records.
  EXPECT_EQ(gm.SelectedLevel, &gm.LevelsDataList[3]);
  EXPECT_EQ(gm.SelectedDog->Name, "Dog2");
  EXPECT_TRUE(gm.IsNextLevelCicked);
  // The copies never started: one start, no extra writes of the store.
  EXPECT_EQ(CountLog("Start Called"), 1);
  // The first manager and the two copies each wake once.
  EXPECT_EQ(CountLog("Awake Called"), 3);
  // Each copy logs this line as it is destroyed, although the application goes on running; the
  // surviving manager has not logged it.
  EXPECT_EQ(CountLog("OnApplicationQuit Called"), 2);
  EXPECT_EQ(world->prefs().SaveCount(), saves);
}

TEST_F(GameManagerTest, SurvivesABackgroundLoad) {
  GameManager& gm = Launch();
  gm.UpdateCurrencyStatus(5);
  auto op = world->scenes().LoadSceneAsync("Menu");
  // The limit of 100 frames turns a load that never completes into a failed assertion instead of
  // an endless loop.
  for (int i = 0; i < 100 && !op->IsDone(); ++i) world->StepFrames(1);
  ASSERT_TRUE(op->IsDone());
  world->StepFrames(1);
  EXPECT_EQ(GameManager::Instance(), &gm);
  EXPECT_EQ(world->FindObjectsOfType<GameManager>().size(), 1u);
  EXPECT_EQ(gm.Currency, 5);
}

TEST_F(GameManagerTest, AccessorFindsAnUnregisteredInstanceInTheLoadedScenes) {
  // A world opened inside another takes the slot; when it closes the outer
  // world's manager is no longer registered and the accessor finds it.
  World outer;
  GameObject* o = outer.CreateObject("GameManager");
  auto* first = o->AddComponent<GameManager>();
  outer.StepFrames(1);
  {
    World inner;
    auto* other = inner.CreateObject("GameManager")->AddComponent<GameManager>();
    // The inner world's manager is registered while that world is open, although the outer one was
    // there first.
    EXPECT_EQ(GameManager::Instance(), other);
  }
  ASSERT_EQ(World::Current(), &outer);
  EXPECT_EQ(GameManager::Instance(), first);
  EXPECT_EQ(first->gameObject()->scene(), outer.persistentScene());
}

TEST_F(GameManagerTest, AccessorIsNullOnceTheInstanceIsDestroyed) {
  GameManager& gm = Launch();
  GameManager::ApplicationIsQuitting = false;  // static: an earlier test may have raised it
  world->Destroy(gm.gameObject());
  EXPECT_EQ(GameManager::Instance(), nullptr);  // going away already counts as gone
  world->StepFrames(1);
  EXPECT_EQ(GameManager::Instance(), nullptr);
  // Destroying the manager raises the flag even though the application was not asked to quit.
  EXPECT_TRUE(GameManager::ApplicationIsQuitting);
}

TEST_F(GameManagerTest, QuitIsLoggedAndSetsTheQuittingFlag) {
  Launch();
  // Destroying a manager in an earlier test can leave the static flag raised, so it is lowered
  // here to show that Quit() sets it.
  GameManager::ApplicationIsQuitting = false;
  // Drops the lines of the launch, so the count below covers the quit alone.
  Log::Clear();
  world->Quit();
  EXPECT_TRUE(GameManager::ApplicationIsQuitting);
  EXPECT_EQ(CountLog("OnApplicationQuit Called"), 1);
}

TEST_F(GameManagerTest, DebugLogsOnlyWhenSwitchedOn) {
  GameManager& gm = Launch();
  gm.LogDebug("quiet");
  gm.LogErrorDebug("quiet too");
  EXPECT_FALSE(Log::Contains("GameManager >> quiet"));
  gm.ShowDebugLogs = true;
  gm.LogDebug("hello");
  gm.LogErrorDebug("broken");
  auto lines = Log::Lines();
  // Must stop the test when it fails: size() is unsigned, so size() - 2 would wrap around on a
  // shorter log.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2].text, "GameManager >> hello");
  EXPECT_EQ(lines[lines.size() - 2].level, LogLevel::Info);
  EXPECT_EQ(lines.back().text, "GameManager >> broken");
  EXPECT_EQ(lines.back().level, LogLevel::Error);
}

TEST_F(GameManagerTest, SetDataRebuildsTheCataloguesWithoutTheStoreAndKeepsTheChoice) {
  Stored({{"Level2_isLocked", 0}, {"Dog2_isLocked", 0}});
  GameManager& gm = Launch();
  ASSERT_TRUE(gm.SelectLevelById(2));
  ASSERT_TRUE(gm.SelectDogById(2));
  // Rebuilds from the catalogue alone, so Level2 and Dog2 return to locked although the store
  // holds 0 for both.
  gm.SetData();
  EXPECT_EQ(Unlocked(gm.LevelsDataList), std::vector<std::string>{"Level1"});
  EXPECT_EQ(Unlocked(gm.DogsDataList), std::vector<std::string>{"Dog1"});
  // The choice has to point at the record in the rebuilt list, as a pointer to the replaced one
  // would dangle.
  EXPECT_EQ(gm.SelectedLevel, &gm.LevelsDataList[1]);
  EXPECT_EQ(gm.SelectedDog, &gm.DogsDataList[1]);
  // Mission Ids run from 1 to 15 and dog Ids from 1 to 4, so 16 and 0 match no record.
  EXPECT_FALSE(gm.SelectLevelById(16));
  EXPECT_FALSE(gm.SelectDogById(0));
}

}  // namespace
}  // namespace hl
