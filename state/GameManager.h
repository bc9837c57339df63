// The progress singleton: currency balance, the mission and dog catalogues
// with their persisted lock states, the mission and dog chosen for the next
// run, and the flags one scene leaves for the next. Created with the first
// scene that carries it, it survives every scene load; a copy that a later
// scene brings destroys itself so the first keeps its state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "state/DogItem.h"
#include "state/LevelItem.h"

namespace hl {

class GameManager : public Component {
  HL_COMPONENT(GameManager)
 public:
  bool ShowDebugLogs = false;
  // Element i is the record whose Id is i + 1. The lists are built once at
  // start and never resized afterwards, so pointers to their elements stay
  // valid for the run (only SetData rebuilds them).
  std::vector<LevelItem> LevelsDataList;
  std::vector<DogItem> DogsDataList;
  bool IsGameFirstLoop = false;
  bool IsRewardedVideoAvailable = false;
  bool IsVideoRewardEarned = false;  // balance changed; the menu clears it
  int32_t Currency = 0;
  LevelItem* SelectedLevel = nullptr;  // an element of LevelsDataList, or null
  DogItem* SelectedDog = nullptr;      // an element of DogsDataList, or null
  bool IsGamePaused = false;
  bool IsNextLevelCicked = false;
  bool IsBusted = false;
  bool IsGameEnded = false;
  bool IsSettingsOn = false;
  int32_t UpdatedDogIndex = 0;

  static bool ApplicationIsQuitting;

  // The registered instance; when none is live, the first GameManager of
  // the loaded scenes becomes it. Null when the world has none.
  static GameManager* Instance();

  void SetData();
  void SetSavedStates();
  void UpdateCurrencyStatus(int amount);
  float ShowCurrency();
  // Stores the garage position of the dog just bought ("_UpdatedVehicle").
  void UpdateVehicleIndex(int index);
  void UnlockDog(int position);  // 0-based list position, not an Id
  void UnlockAllDog();
  void UnlockAllLevel();
  void UnlockEverything();
  void LogDebug(const std::string& message);
  void LogErrorDebug(const std::string& message);

  // Selection by 1-based Id; false (and an error line) when out of range.
  bool SelectLevelById(int id);
  bool SelectDogById(int id);

  // The start-up of the registered instance (catalogues, stored progress),
  // run once: by the first frame, or earlier when the runner chooses a
  // mission before any frame has run.
  void EnsureStartedUp();

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override {}
  void OnDestroy() override;
  void OnApplicationQuit() override;

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;

 private:
  // The first-run path shared by the start and UnlockEverything: while the
  // second mission's stored lock is 1 (or absent), writes the first
  // mission's defaults, saves and returns true.
  bool WriteFirstRunDefaults();

  static Ref<GameManager> _instance;
  bool startedUp_ = false;
};

}  // namespace hl
