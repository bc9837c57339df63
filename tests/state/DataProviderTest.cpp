// The fixed catalogues: every field of every record, the initial locks and
// that each build hands out records of its own.
#include "state/DataProvider.h"

#include <gtest/gtest.h>

namespace hl {
namespace {

// Compares the mission and dog lists that DataProvider builds with literal tables, row by row,
// then checks that separate lists share no records. Both table tests assert the size before the
// loop, so a list of another length stops the test instead of indexing past the table. Ids come
// from the loop index, so the tables fix the order of the records as well as their content. The
// last test changes a record in one list and looks for the change in lists built before and after
// it.
TEST(DataProviderTest, MissionCatalogueMatchesTheTable) {
  struct Row {
    int time, reward;
    const char* description;
  };
  const Row rows[] = {
      {150, 200, "MISSION 01\n criminal is running away, go catch him!"},
      {120, 200, "MISSION 02\n man planting suspicious bag at the airport\n go get him!"},
      {180, 300, "MISSION 03\n go search the suspicious bag and bring it\n back to the officer!"},
      {150, 300, "MISSION 04\n criminal kill innocent guy, go get him before he escape!"},
      {150, 300, "MISSION 05\n airplane hijacked, go get the hijacker"},
      {120, 300, "MISSION 06\n criminal is running away, go catch him!"},
      {150, 400, "MISSION 07\n man planting suspicious bag at the airport\n go get him!"},
      {120, 400, "MISSION 08\n go search the suspicious bag and bring it\n back to the officer!"},
      {140, 400, "MISSION 09\n criminal kill innocent guy, go get him before he escape!"},
      {130, 400, "MISSION 10\n go search the suspicious bag and bring it\n back to the officer!"},
      {120, 400, "MISSION 11\n man planting suspicious bag at the airport\n go get him!"},
      {130, 400, "MISSION 12\n airplane hijacked, go get the hijacker"},
      {120, 500, "MISSION 13\n go search the suspicious bag and bring it\n back to the officer!"},
      {150, 500, "MISSION 14\n criminal kill innocent guy, go get him before he escape!"},
      {150, 500, "MISSION 15\n criminal kill innocent guy, go get him before he escape!"},
  };
  auto levels = DataProvider::GetLevelsDataList();
  ASSERT_EQ(levels.size(), std::size(rows));
  for (std::size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(i);
    // Ids count from 1 and positions from 0, so position 3 must hold Id 4 and the name Level4.
    EXPECT_EQ(levels[i].Id, static_cast<int>(i) + 1);
    EXPECT_EQ(levels[i].Name, "Level" + std::to_string(i + 1));
    // The mission table has no lock column because the rule is positional: the record at 0 starts
    // unlocked and the rest locked.
    EXPECT_EQ(levels[i].IsLocked, i != 0);
    EXPECT_EQ(levels[i].TimeSeconds, rows[i].time);
    EXPECT_EQ(levels[i].MaxReward, rows[i].reward);
    EXPECT_EQ(levels[i].Description, rows[i].description);
  }
}

TEST(DataProviderTest, DogCatalogueMatchesTheTable) {
  struct Row {
    const char* name;
    bool locked;
    int price;
    float speed, attack, stamina;
  };
  const Row rows[] = {
      {"Dog1", false, 0, 0.6f, 0.5f, 0.45f},
      {"Dog2", true, 2000, 0.7f, 0.6f, 0.65f},
      {"Dog3", true, 3000, 0.8f, 0.75f, 0.8f},
      {"Dog4", true, 5000, 0.8f, 0.75f, 0.8f},
  };
  auto dogs = DataProvider::GetVehiclesDataList();
  ASSERT_EQ(dogs.size(), std::size(rows));
  for (std::size_t i = 0; i < dogs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dogs[i].Id, static_cast<int>(i) + 1);
    EXPECT_EQ(dogs[i].Name, rows[i].name);
    EXPECT_EQ(dogs[i].IsLocked, rows[i].locked);
    EXPECT_EQ(dogs[i].Price, rows[i].price);
    EXPECT_FLOAT_EQ(dogs[i].SpeedPower, rows[i].speed);
    EXPECT_FLOAT_EQ(dogs[i].AttackPower, rows[i].attack);
    EXPECT_FLOAT_EQ(dogs[i].StaminaPower, rows[i].stamina);
  }
}

TEST(DataProviderTest, EachCallBuildsRecordsOfItsOwn) {
  auto levelsA = DataProvider::GetLevelsDataList();
  auto levelsB = DataProvider::GetLevelsDataList();
  auto dogsA = DataProvider::GetVehiclesDataList();
  auto dogsB = DataProvider::GetVehiclesDataList();
  // Position 1 is used because the record at 0 is already unlocked in a new list, where clearing
  // the lock would prove nothing.
  levelsA[1].IsLocked = false;
  dogsA[1].IsLocked = false;
  EXPECT_TRUE(levelsB[1].IsLocked);
  EXPECT_TRUE(dogsB[1].IsLocked);
  // This list is built after the change, so it would show a write that had reached data kept
  // between calls.
  EXPECT_TRUE(DataProvider::GetLevelsDataList()[1].IsLocked);
}

}  // namespace
}  // namespace hl
