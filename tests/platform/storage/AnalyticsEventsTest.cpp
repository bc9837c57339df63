// Analytics events reach the log, the run's list and the JSON-lines file.
#include "platform/storage/AnalyticsEvents.h"
#include "platform/storage/PreferenceBackendSqlite.h"

#include <gtest/gtest.h>

#include <fstream>
#include "platform/core/Json.h"

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hl {
namespace {

// Sends events from two worlds opened one after the other on the same folder, then reads back the
// log and the JSON-lines file. The first world records two events and refuses an empty name, the
// second adds one, so the file must hold three lines. Each world is closed before the next step,
// and the folder is removed last, after the file has been read.
TEST(AnalyticsEventsTest, EventsAreLoggedListedAndAppendedAsJsonLines) {
  std::string folder = MakeTempFolder("analytics-test-");
  Log::Clear();
  {
    World world({.dataFolder = folder, .storage = SqlitePreferenceStorage()});
    AnalyticsEvents& a = AnalyticsEvents::Of(world);
    a.GameStart();
    world.StepFrames(3);
    a.CustomEvent("MissionStarted_MissionNumber:3_GameTime0:1:5");
    a.CustomEvent("");  // refused
    EXPECT_EQ(a.events(), (std::vector<std::string>{"gameStart", "MissionStarted_MissionNumber:3_GameTime0:1:5"}));
  }
  {
    World again({.dataFolder = folder, .storage = SqlitePreferenceStorage()});
    AnalyticsEvents::Of(again).CustomEvent("GameQuit_GameplayTime: 0:0:1");
  }
  EXPECT_TRUE(Log::Contains("Analytics event: gameStart"));
  EXPECT_TRUE(Log::Contains("analytics: an event needs a name"));
  std::ifstream in(folder + "/" + AnalyticsEvents::kFile);
  std::vector<Json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  ASSERT_EQ(lines.size(), 3u);  // appended across runs
  EXPECT_EQ(lines[0]["event"], "gameStart");
  EXPECT_EQ(lines[0]["frame"], 0);
  // StepFrames(3) ran between the first two events, so their frames are 0 and 3.
  EXPECT_EQ(lines[1]["frame"], 3);
  EXPECT_EQ(lines[2]["event"], "GameQuit_GameplayTime: 0:0:1");
  RemoveFolder(folder);
}

}  // namespace
}  // namespace hl
