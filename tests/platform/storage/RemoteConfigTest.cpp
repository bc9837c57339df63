// Remote settings: defaults, the cached copy activated at start, fetches
// that take effect only at the next start, and copies that are refused.
#include "platform/storage/PreferenceBackendSqlite.h"
#include "platform/storage/RemoteConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/TestHttpServer.h"

namespace hl {
namespace {

class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeTempFolder("remote-test-"); }
  void TearDown() override { RemoveFolder(folder_); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ + "/" + name) << text; }
  WorldOptions Options() const { return {.dataFolder = folder_, .storage = SqlitePreferenceStorage()}; }
  std::string folder_;
};

TEST_F(RemoteConfigTest, WithNothingFetchedEveryKeyReadsItsDefault) {
  World world(Options());
  RemoteConfig& rc = RemoteConfig::Of(world);
  EXPECT_EQ(rc.GetString("AdsSequence", "1,2,3,4"), "1,2,3,4");
  EXPECT_EQ(rc.GetInt("AdsAmount", 0), 0);
  EXPECT_FALSE(rc.Has("AdsAmount"));
  rc.Set("AdsAmount", "2");
  EXPECT_EQ(rc.GetInt("AdsAmount"), 2);
}

TEST_F(RemoteConfigTest, FetchStoresACopyThatTheNextStartActivates) {
  Write("served.json", R"({"AdsSequence": "2,1,4,3", "AdsAmount": 3, "Ratio": 0.5, "Gone": null})");
  {
    World world(Options());
    RemoteConfig& rc = RemoteConfig::Of(world);
    rc.SetAddress("file://" + folder_ + "/served.json");
    std::vector<bool> outcomes;
    rc.Fetch([&](bool ok) { outcomes.push_back(ok); });
    EXPECT_TRUE(outcomes.empty());  // reported on the main thread in the next frame
    world.Step(1.0 / 60);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(rc.GetString("AdsSequence", "default"), "default");  // not this session
  }
  World next(Options());
  RemoteConfig& rc = RemoteConfig::Of(next);
  EXPECT_EQ(rc.GetString("AdsSequence"), "2,1,4,3");
  EXPECT_EQ(rc.GetInt("AdsAmount"), 3);
  EXPECT_EQ(rc.GetString("AdsAmount"), "3");
  EXPECT_FALSE(rc.Has("Gone"));
  Log::Clear();
  EXPECT_EQ(rc.GetInt("Ratio", 7), 7);  // not a whole number
  EXPECT_TRUE(Log::Contains("Ratio = \"0.5\" is not a whole number"));
}

TEST_F(RemoteConfigTest, ABadFetchKeepsTheCacheAndABadCacheReadsAsDefaults) {
  Write(RemoteConfig::kCacheFile, R"({"AdsAmount": 1})");
  // A copy nested this deep once crashed every start on the way to a value.
  const std::string deep = "{\"AdsAmount\": " + std::string(50000, '[') + std::string(50000, ']') + "}";
  struct Case {
    std::optional<std::string> served;  // none: no file at the address
    const char* logged;
  };
  const Case cases[] = {
      {std::nullopt, "cannot read"},
      {"", "not JSON"},
      {"{ not json", "not JSON: line 1, column 4: syntax error"},
      {"{\"a\": 1,\n \"b\": }", "not JSON: line 2, column 7"},
      {"[1, 2]", "not a JSON object"},
      {deep, "not JSON: nested deeper than 64 levels"},
      // The parser would stop at the NUL and take the first object alone.
      {std::string("{\"AdsAmount\": 3}\0{\"AdsAmount\": 4}", 33), "not JSON: line 1, column 17: a NUL byte"},
  };
  for (const Case& c : cases) {
    std::remove((folder_ + "/served.json").c_str());
    if (c.served) Write("served.json", *c.served);
    World world(Options());
    RemoteConfig& rc = RemoteConfig::Of(world);
    rc.SetAddress(folder_ + "/served.json");
    Log::Clear();
    bool outcome = true;
    rc.Fetch([&](bool ok) { outcome = ok; });
    world.Step(1.0 / 60);
    EXPECT_FALSE(outcome) << c.logged;
    EXPECT_TRUE(Log::Contains(c.logged)) << c.logged;
    EXPECT_EQ(RemoteConfig::Of(world).GetInt("AdsAmount"), 1);
  }
  for (const std::string& cached : {std::string("garbage"), deep}) {
    Write(RemoteConfig::kCacheFile, cached);
    Log::Clear();
    World world(Options());
    EXPECT_EQ(RemoteConfig::Of(world).GetInt("AdsAmount", 9), 9);
    EXPECT_TRUE(Log::Contains("remote settings: cached copy is unusable (not JSON: ")) << cached.substr(0, 20);
  }
  // Nesting within the bound still reads, as the JSON text of the value.
  Write(RemoteConfig::kCacheFile, R"({"Nested": {"a": [[1], 2]}})");
  World world(Options());
  EXPECT_EQ(RemoteConfig::Of(world).GetString("Nested"), R"({"a":[[1],2]})");
}

// Over HTTP an error status is a failed fetch (the error page is never
// cached), and fetches are spaced by the minimum interval on the real clock.
TEST_F(RemoteConfigTest, FetchesOverHttpAreSpacedByTheMinimumInterval) {
  test::TestHttpServer server;
  server.Serve("/settings.json", R"({"AdsAmount": 4})", "application/json");
  server.Fault("/missing.json", test::HttpRoute::Status(404, R"({"AdsAmount": 99})"));
  World world(Options());
  RemoteConfig& rc = RemoteConfig::Of(world);
  rc.SetMinimumFetchInterval(600);
  std::vector<bool> outcomes;
  auto fetch = [&](const std::string& path) {
    rc.SetAddress(server.Url(path));
    rc.Fetch([&](bool ok) { outcomes.push_back(ok); });
    world.Step(1.0 / 60);
  };
  fetch("/missing.json");  // a failure does not start the interval
  fetch("/settings.json");
  EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
  EXPECT_EQ(server.Requests(), 2);

  Log::Clear();
  world.Step(599);
  fetch("/settings.json");
  EXPECT_EQ(outcomes.back(), false);
  EXPECT_EQ(server.Requests(), 2);  // refused without a request
  EXPECT_TRUE(Log::Contains("the next fetch is allowed after 600 s"));
  world.Step(1);
  fetch("/settings.json");
  EXPECT_EQ(outcomes.back(), true);
  EXPECT_EQ(server.Requests(), 3);

  // One at a time.
  rc.SetMinimumFetchInterval(0);
  rc.Fetch([&](bool ok) { outcomes.push_back(ok); });
  rc.Fetch([&](bool ok) { outcomes.push_back(ok); });
  world.Step(1.0 / 60);
  EXPECT_EQ(outcomes.size(), 6u);
  EXPECT_EQ(server.Requests(), 4);

  World next(Options());
  EXPECT_EQ(RemoteConfig::Of(next).GetInt("AdsAmount"), 4);
}

}  // namespace
}  // namespace hl
