// Analytics events reach the log, the run's list and the JSON-lines file.
#include "platform/AnalyticsEvents.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace hl {
namespace {

TEST(AnalyticsEventsTest, EventsAreLoggedListedAndAppendedAsJsonLines) {
  std::string folder = MakeTempFolder("analytics-test-");
  Log::Clear();
  {
    World world({.dataFolder = folder});
    AnalyticsEvents& a = AnalyticsEvents::Of(world);
    a.GameStart();
    world.StepFrames(3);
    // The event is stamped with the frame count at the call: three steps have run since the first
    // event, so its line carries frame 3 where gameStart has 0.
    a.CustomEvent("MissionStarted_MissionNumber:3_GameTime0:1:5");
    a.CustomEvent("");  // refused
    // The refused event leaves no entry here and no line in the file, so three calls give two
    // names.
    EXPECT_EQ(a.events(), (std::vector<std::string>{"gameStart", "MissionStarted_MissionNumber:3_GameTime0:1:5"}));
  }
  {
    // A second World over the same folder stands for the next run. Its event must land after the
    // two lines already there, so opening the file must not empty it.
    World again({.dataFolder = folder});
    AnalyticsEvents::Of(again).CustomEvent("GameQuit_GameplayTime: 0:0:1");
  }
  EXPECT_TRUE(Log::Contains("Analytics event: gameStart"));
  EXPECT_TRUE(Log::Contains("analytics: an event needs a name"));
  std::ifstream in(folder + "/" + AnalyticsEvents::kFile);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 3u);  // appended across runs
  EXPECT_EQ(lines[0]["event"], "gameStart");
  EXPECT_EQ(lines[0]["frame"], 0);
  EXPECT_EQ(lines[1]["frame"], 3);
  EXPECT_EQ(lines[2]["event"], "GameQuit_GameplayTime: 0:0:1");
  RemoveFolder(folder);
}

}  // namespace
}  // namespace hl
