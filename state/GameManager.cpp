// Progress singleton: lifetime rules, start-up, the first-run defaults and
// the balance and unlock operations that write through to the store.
#include "state/GameManager.h"

#include <algorithm>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "state/DataProvider.h"
#include "state/PreferenceKeys.h"
#include "state/LongLived.h"

namespace hl {

Ref<GameManager> GameManager::_instance;
bool GameManager::ApplicationIsQuitting = false;

GameManager* GameManager::Instance() { return FindLongLived(_instance); }

void GameManager::OnCreate() {
  Log::Info("Awake Called");
  ClaimLongLived(_instance, this);
}

void GameManager::OnEnable() { Log::Info("OnEnable Called"); }

void GameManager::OnStart() { EnsureStartedUp(); }

void GameManager::EnsureStartedUp() {
  // A copy that is about to destroy itself must not touch the store.
  if (startedUp_ || _instance.Get() != this) return;
  startedUp_ = true;
  Log::Info("Start Called");
  world().app().SetSleepTimeout(Application::kNeverSleep);
  IsGamePaused = false;
  IsGameEnded = false;
  IsVideoRewardEarned = false;
  IsRewardedVideoAvailable = false;
  IsGameFirstLoop = true;
  UpdatedDogIndex = 0;
  SelectedLevel = nullptr;
  SelectedDog = nullptr;
  LevelsDataList = DataProvider::GetLevelsDataList();
  DogsDataList = DataProvider::GetVehiclesDataList();
  SetSavedStates();
}

void GameManager::OnDestroy() {
  Log::Info("OnApplicationQuit Called");
  ApplicationIsQuitting = true;
}

void GameManager::OnApplicationQuit() {
  Log::Info("OnApplicationQuit Called");
  ApplicationIsQuitting = true;
}

void GameManager::SetData() {
  int levelId = SelectedLevel ? SelectedLevel->Id : 0;
  int dogId = SelectedDog ? SelectedDog->Id : 0;
  LevelsDataList = DataProvider::GetLevelsDataList();
  DogsDataList = DataProvider::GetVehiclesDataList();
  // The old records are gone; keep the choice on the rebuilt ones.
  SelectedLevel = levelId > 0 && levelId <= static_cast<int>(LevelsDataList.size()) ? &LevelsDataList[levelId - 1]
                                                                                    : nullptr;
  SelectedDog = dogId > 0 && dogId <= static_cast<int>(DogsDataList.size()) ? &DogsDataList[dogId - 1] : nullptr;
}

namespace {
// A stored lock is 0 (unlocked) or 1 (locked); anything else is reported
// and keeps the record locked, as an absent key does.
bool StoredUnlocked(const PreferenceStore& prefs, const std::string& name) {
  const std::string key = PreferenceKeys::Lock.For(name);
  const int v = PreferenceKeys::Lock.Read(prefs, name);
  if (v != 0 && v != 1)
    GameManager::Logger().Error("stored lock \"" + key + "\" = " + std::to_string(v) + " is neither 0 nor 1; kept locked");
  return v == 0;
}
}  // namespace

void GameManager::SetSavedStates() {
  PreferenceStore& prefs = world().prefs();
  Currency = PreferenceKeys::Currency.Read(prefs);
  UpdatedDogIndex = PreferenceKeys::UpdatedDog.Read(prefs);
  for (DogItem& dog : DogsDataList)
    if (StoredUnlocked(prefs, dog.Name)) dog.IsLocked = false;
  if (WriteFirstRunDefaults()) return;
  for (LevelItem& level : LevelsDataList)
    if (StoredUnlocked(prefs, level.Name)) level.IsLocked = false;
}

bool GameManager::WriteFirstRunDefaults() {
  if (LevelsDataList.size() < 2) return true;
  // Until the second mission is unlocked every start is a first start: the
  // first mission's keys get their defaults and the others are not read.
  PreferenceStore& prefs = world().prefs();
  if (PreferenceKeys::Lock.Read(prefs, LevelsDataList[1].Name) != 1) return false;
  PreferenceKeys::Lock.Write(prefs, LevelsDataList[0].Name, 0);
  PreferenceKeys::Stars.Write(prefs, LevelsDataList[0].Name, 0);
  prefs.Save();
  return true;
}

void GameManager::UpdateCurrencyStatus(int amount) {
  // No bound is enforced, but a sum past the int range would wrap a rich
  // balance into a debt; it stops at the range's end instead.
  int64_t sum = static_cast<int64_t>(Currency) + amount;
  int64_t clamped = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  if (clamped != sum) Logger().Error("balance out of range, kept at " + std::to_string(clamped));
  Currency = static_cast<int32_t>(clamped);
  PreferenceStore& prefs = world().prefs();
  PreferenceKeys::Currency.Write(prefs, Currency);
  IsVideoRewardEarned = true;
  // Balance changes come mid-play (a mission's reward, a watched video):
  // the commit runs on a worker so the frame does not wait for the disk.
  prefs.SaveInBackground();
}

float GameManager::ShowCurrency() { return static_cast<float>(PreferenceKeys::Currency.Read(world().prefs())); }

void GameManager::UpdateVehicleIndex(int index) {
  UpdatedDogIndex = index;
  PreferenceStore& prefs = world().prefs();
  PreferenceKeys::UpdatedDog.Write(prefs, index);
  prefs.Save();
}

void GameManager::UnlockDog(int position) {
  if (position < 0 || position >= static_cast<int>(DogsDataList.size())) {
    Logger().Error("no dog at position " + std::to_string(position));
    return;
  }
  DogItem& dog = DogsDataList[position];
  PreferenceKeys::Lock.Write(world().prefs(), dog.Name, 0);
  dog.IsLocked = false;
}

void GameManager::UnlockAllDog() {
  for (int i = 0; i < static_cast<int>(DogsDataList.size()); ++i) UnlockDog(i);
}

void GameManager::UnlockAllLevel() {
  PreferenceStore& prefs = world().prefs();
  for (LevelItem& level : LevelsDataList) {
    PreferenceKeys::Lock.Write(prefs, level.Name, 0);
    level.IsLocked = false;
  }
}

void GameManager::UnlockEverything() {
  UnlockAllDog();
  if (!WriteFirstRunDefaults()) UnlockAllLevel();
}

void GameManager::LogDebug(const std::string& message) {
  if (ShowDebugLogs) Log::Info("GameManager >> " + message);
}

void GameManager::LogErrorDebug(const std::string& message) {
  if (ShowDebugLogs) Log::Error("GameManager >> " + message);
}

namespace {

// The record with this 1-based Id, or null with an error line.
template <class Item>
Item* RecordById(std::vector<Item>& list, int id, const char* what) {
  if (id < 1 || id > static_cast<int>(list.size())) {
    Log::Error(std::string("GameManager: no ") + what + " " + std::to_string(id));
    return nullptr;
  }
  return &list[id - 1];
}

}  // namespace

bool GameManager::SelectLevelById(int id) {
  LevelItem* level = RecordById(LevelsDataList, id, "mission");
  if (level) SelectedLevel = level;
  return level != nullptr;
}

bool GameManager::SelectDogById(int id) {
  DogItem* dog = RecordById(DogsDataList, id, "dog");
  if (dog) SelectedDog = dog;
  return dog != nullptr;
}

void GameManager::Describe(OpBinder& b) {
  b.Op("SetData", &GameManager::SetData);
  b.Op("SetSavedStates", &GameManager::SetSavedStates);
  b.Op("UpdateCurrencyStatus", &GameManager::UpdateCurrencyStatus);
  b.Op("UpdateVehicleIndex", &GameManager::UpdateVehicleIndex);
  b.Op("UnlockDog", &GameManager::UnlockDog);
  b.Op("UnlockAllDog", &GameManager::UnlockAllDog);
  b.Op("UnlockAllLevel", &GameManager::UnlockAllLevel);
  b.Op("UnlockEverything", &GameManager::UnlockEverything);
  b.Op("LogDebug", &GameManager::LogDebug);
  b.Op("LogErrorDebug", &GameManager::LogErrorDebug);
}

void GameManager::Inspect(Inspector& in) {
  in.Field("ShowDebugLogs", ShowDebugLogs);
  in.Field("IsGameFirstLoop", IsGameFirstLoop);
  in.Field("IsRewardedVideoAvailable", IsRewardedVideoAvailable);
  in.Field("IsVideoRewardEarned", IsVideoRewardEarned);
  in.Field("Currency", Currency);
  in.Field("SelectedLevel", SelectedLevel ? Value(SelectedLevel->Name) : Value());
  in.Field("SelectedDog", SelectedDog ? Value(SelectedDog->Name) : Value());
  in.Field("IsGamePaused", IsGamePaused);
  in.Field("IsNextLevelCicked", IsNextLevelCicked);
  in.Field("IsBusted", IsBusted);
  in.Field("IsGameEnded", IsGameEnded);
  in.Field("IsSettingsOn", IsSettingsOn);
  in.Field("UpdatedDogIndex", UpdatedDogIndex);
  in.Field("ApplicationIsQuitting", ApplicationIsQuitting);
  in.Field("ShowCurrency", ShowCurrency());
  std::vector<std::string> levels, dogs;
  for (const LevelItem& l : LevelsDataList)
    if (!l.IsLocked) levels.push_back(l.Name);
  for (const DogItem& d : DogsDataList)
    if (!d.IsLocked) dogs.push_back(d.Name);
  in.Field("UnlockedLevels", levels);
  in.Field("UnlockedDogs", dogs);
  // One field per record: GameManager.Level2.IsLocked, GameManager.Dog3.IsLocked.
  for (const LevelItem& l : LevelsDataList) in.Field(l.Name + ".IsLocked", l.IsLocked);
  for (const DogItem& d : DogsDataList) in.Field(d.Name + ".IsLocked", d.IsLocked);
}

}  // namespace hl
