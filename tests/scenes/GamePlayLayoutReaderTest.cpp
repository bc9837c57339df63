// The level file: the shipped one fits the catalogue's briefings and is
// playable on paper; broken input is reported and replaced, never fatal.
#include "scenes/GamePlayLayoutReader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "state/DataProvider.h"

namespace hl {
namespace {

// Holds the level file to the catalogue and to simple geometry, then feeds the reader faulty text
// to see what it logs and what it puts in place of the fault. Parse and ReadFile give one layout
// per mission, so a mission sits at its number minus one. Faults are reported through the shared
// log, which is why tests clear it before a read whose messages they check. Inside compares along
// x and z and ignores height; its margin widens the box on each side.
bool Inside(glm::vec3 p, const LayoutBox& b, float margin) {
  return std::abs(p.x - b.at.x) < b.size.x * 0.5f + margin && std::abs(p.z - b.at.z) < b.size.z * 0.5f + margin;
}

TEST(GamePlayLayoutReaderTest, ShippedLevelsFitTheirBriefings) {
  Log::Clear();
  std::vector<LevelLayout> levels = GamePlayLayoutReader::ReadFile(GamePlayLayoutReader::DefaultPath());
  EXPECT_FALSE(Log::Contains("using the default")) << "the shipped file has no faults";
  ASSERT_EQ(levels.size(), 15u);
  std::vector<LevelItem> catalogue = DataProvider::GetLevelsDataList();
  for (const LevelLayout& l : levels) {
    const std::string& brief = catalogue[static_cast<std::size_t>(l.mission - 1)].Description;
    SCOPED_TRACE("mission " + std::to_string(l.mission));
    // The kind of mission is recognised by phrases in the catalogue's text, so rewording a
    // briefing changes what is expected of its level here.
    bool bag = brief.find("suspicious bag and bring it") != std::string::npos;
    bool airplane = brief.find("airplane hijacked") != std::string::npos;
    bool planting = brief.find("planting suspicious bag") != std::string::npos;
    bool killer = brief.find("before he escape") != std::string::npos;
    EXPECT_EQ(l.IsBagPickLevel, bag);
    EXPECT_EQ(l.IsSuspiciousManGetLevel, !bag);
    EXPECT_EQ(l.IsAirplaneLevel, airplane);
    EXPECT_EQ(l.setting == "airplane", airplane);
    if (planting) {
      EXPECT_EQ(l.setting, "airport");
      EXPECT_FALSE(l.metalDetectors.empty());
    }
    // This holds one way only: a mission whose criminal may escape has to be a hit level, but
    // other missions may be one too.
    if (killer) {
      EXPECT_TRUE(l.IsHitLevel);
    }
    if (bag) {
      ASSERT_TRUE(l.bag && l.officer);
      EXPECT_FALSE(l.criminal.tagged) << "a bag mission does not end at a hiding point";
    } else {
      EXPECT_TRUE(l.criminal.tagged);
      // His loop leads into a hiding point: he switches waypoints half a
      // unit short of each, so the zone must reach well past that.
      bool escapes = false;
      // One waypoint well inside one zone is enough. With a zone 4 units wide the waypoint must
      // lie within 2 - 0.9 = 1.1 of its centre along x, and the same rule applies along z.
      for (glm::vec3 w : l.criminal.waypoints)
        for (const LayoutBox& h : l.hidingPoints)
          escapes = escapes || (std::abs(w.x - h.at.x) < h.size.x * 0.5f - 0.9f &&
                                std::abs(w.z - h.at.z) < h.size.z * 0.5f - 0.9f);
      EXPECT_TRUE(escapes);
    }
    EXPECT_EQ(l.IsPoliceManMoving, l.policeman.has_value());
    EXPECT_TRUE(l.criminalArea.has_value());
    EXPECT_FALSE(l.hidingPoints.empty());
    EXPECT_GE(l.criminal.waypoints.size(), 3u);
    EXPECT_FALSE(l.obstacles.empty());
    // Everyone stands on the ground and outside every obstacle.
    std::vector<glm::vec3> points = {l.dogStart.at, l.criminal.start.at};
    points.insert(points.end(), l.criminal.waypoints.begin(), l.criminal.waypoints.end());
    if (l.bag) points.push_back(l.bag->at);
    if (l.officer) points.push_back(l.officer->at);
    if (l.policeman) points.push_back(l.policeman->at);
    for (const LayoutBox& h : l.hidingPoints) points.push_back(h.at);
    for (glm::vec3 p : points) {
      // The ground is a flat size centred on the origin, with its y holding the extent along z. On
      // a ground of 80 by 80 a point must stay within 39.6 of the middle.
      EXPECT_LT(std::abs(p.x), l.ground.x * 0.5f - 0.4f) << p.x << "," << p.z;
      EXPECT_LT(std::abs(p.z), l.ground.y * 0.5f - 0.4f) << p.x << "," << p.z;
      for (const LayoutBox& o : l.obstacles) EXPECT_FALSE(Inside(p, o, 0.4f)) << p.x << "," << p.z << " in " << o.kind;
    }
  }
  EXPECT_TRUE(levels[0].IsHitLevel) << "the tutorial's criminal runs from the hand-over";
}

TEST(GamePlayLayoutReaderTest, BrokenInputIsReportedAndReplaced) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The errors are looked up as parts of the log, so a fragment will do. The two ten-digit mission
  // numbers equal 1 modulo 2^32 and would pass for mission 1 if cut to 32 bits. 1e39 fits a double
  // but not a float, where it would turn infinite.
  const Case cases[] = {
      {"{not json", "test: not valid JSON (line 1, column 3: syntax error"},
      {"{\"levels\": [\n  {\"mission\": 1,}\n]}", "test: not valid JSON (line 2, column 17: "},
      {R"({"levels": [{"mission": 4294967297}]})", "test: mission 4294967297 is outside 1 to 15; skipped"},
      {R"({"levels": [{"mission": -4294967295}]})", "test: mission -4294967295 is outside 1 to 15; skipped"},
      {R"({"levels": [{"mission": 3, "dogStart": {"at": [1e300, 0]}}]})",
       "test mission 3: dogStart.at[0] is 1e+300, outside [-1000, 1000]; using the default"},
      {R"({"levels": [{"mission": 3, "dogStart": {"at": [0, 0], "yaw": -1e9}}]})",
       "test mission 3: dogStart.yaw is -1000000000.0, outside [-360, 360]"},
      {R"({"levels": [{"mission": 3, "criminal": {"at": [0, 0], "speed": 0}}]})",
       "test mission 3: criminal: speed is 0, outside (0, 50]"},
      {R"({"levels": [{"mission": 3, "obstacles": [{"at": [0, 0], "size": [4, 1e39]}]}]})",
       "test mission 3: obstacles[0].size[1] is 1e+39, outside [-1000, 1000]"},
      {R"({"levels": [{"mission": 3, "ground": [1e39, 10]}]})",
       "test mission 3: ground[0] is 1e+39, outside [-1000, 1000]; it is fitted to the level"},
      {R"({"levels": [{"mission": 3, "criminal": {"at": [0, 0]}}]})", "test mission 3: ground is missing; it is fitted"},
      {"[1, 2]", "wants {\"levels\": [...]}"},
      {R"({"levels": [{"title": "x"}]})", "no whole-number \"mission\""},
      {R"({"levels": [{"mission": 16}]})", "outside 1 to 15"},
      {R"({"levels": [{"mission": 2, "criminal": {"at": [1, 2]}}, {"mission": 2}]})", "listed twice"},
      {R"({"levels": [{"mission": 3, "dogStart": {"at": [1]}}]})", "dogStart.at is not a point"},
      {R"({"levels": [{"mission": 3, "flags": {"IsFlying": true}}]})", "flags.IsFlying is not a level flag"},
      {R"({"levels": [{"mission": 3, "obstacles": [{"at": [0, 0], "size": [0, 2]}]}]})", "not above 0"},
      {R"({"levels": [{"mission": 4, "flags": {"IsBagPickLevel": true}, "criminal": {"at": [0, 0]}}]})",
       "wants a bag and an officer"},
  };
  for (const Case& c : cases) {
    Log::Clear();
    std::vector<LevelLayout> levels = GamePlayLayoutReader::Parse(c.text, "test");
    // Faults do not shorten the list: a mission that is skipped or unreadable gets a default, and
    // the order check below keeps index i for mission i + 1.
    EXPECT_EQ(levels.size(), 15u) << c.text;
    std::string logged;
    for (const LogLine& line : Log::Lines()) logged += line.text + "\n";
    EXPECT_TRUE(Log::Contains(c.error)) << c.text << "\n" << logged;
    for (int i = 0; i < 15; ++i) EXPECT_EQ(levels[static_cast<std::size_t>(i)].mission, i + 1);
    // No value out of range reaches the game.
    for (const LevelLayout& l : levels) {
      for (float v : {l.dogStart.at.x, l.dogStart.at.z, l.dogStart.yaw, l.criminal.speed, l.ground.x, l.ground.y})
        EXPECT_TRUE(std::isfinite(v) && std::abs(v) <= 1000.0f) << c.text;
      EXPECT_GT(l.criminal.speed, 0.0f) << c.text;
      // The second number of a two-number size is its z, so that is where the 1e39 case would
      // show.
      for (const LayoutBox& o : l.obstacles) EXPECT_LE(o.size.z, 1000.0f) << c.text;
    }
    // None of the cases gives a readable mission 1, so the first slot must hold the default
    // throughout.
    EXPECT_EQ(levels[0].title, GamePlayLayoutReader::Fallback(1).title) << "a number past the catalogue is not mission 1";
  }
  // A file that cannot be read ends the same way as bad text: a logged message and default levels,
  // sampled here at mission 7.
  Log::Clear();
  std::vector<LevelLayout> levels = GamePlayLayoutReader::ReadFile("/nonexistent/levels.json");
  EXPECT_TRUE(Log::Contains("cannot read the level file"));
  EXPECT_EQ(levels[6].title, GamePlayLayoutReader::Fallback(7).title);
}

// The ground is centred on the origin, so the farthest reach on either side sets both halves. The
// dog at x = -40 asks for a width above 82 and the officer at z = -90 for a depth above 182; the
// upper bounds of 100 and 200 keep the fit from growing far past that.
TEST(GamePlayLayoutReaderTest, AMissingGroundIsFittedToEverythingInTheLevel) {
  Log::Clear();
  auto levels = GamePlayLayoutReader::Parse(
      R"({"levels": [{"mission": 2, "dogStart": {"at": [-40, 0]},
          "criminal": {"at": [0, 0], "waypoints": [[0, 70], [3, 3]]},
          "obstacles": [{"kind": "wall", "at": [10, -20], "size": [6, 8]}],
          "bag": {"at": [1, 2]}, "officer": {"at": [0, -90]}}]})");
  const LevelLayout& l = levels[1];
  EXPECT_TRUE(Log::Contains("levels mission 2: ground is missing; it is fitted to the level"));
  // Everyone stands on it with room to spare, and it is no larger than that needs.
  for (glm::vec3 p : {l.dogStart.at, l.criminal.waypoints[0], l.officer->at}) {
    EXPECT_LT(std::abs(p.x), l.ground.x * 0.5f - 1.0f) << p.x;
    EXPECT_LT(std::abs(p.z), l.ground.y * 0.5f - 1.0f) << p.z;
  }
  EXPECT_GT(l.ground.x * 0.5f, 10.0f + 3.0f) << "the wall's far side is on the ground too";
  EXPECT_LT(l.ground.x, 2 * 40.0f + 20.0f);
  EXPECT_LT(l.ground.y, 2 * 90.0f + 20.0f);
}

// Two numbers are x and z with height 0, three are x, y and z: [3, 4] becomes (3, 0, 4) and [1, 2,
// 3] stays as written. A size given as two numbers gets a height of 1 here, so [4, 1] becomes (4,
// 1, 1).
TEST(GamePlayLayoutReaderTest, ReadsPointsOnTheGroundOrWithAHeight) {
  auto levels = GamePlayLayoutReader::Parse(
      R"({"levels": [{"mission": 1, "dogStart": {"at": [3, 4], "yaw": 90},
          "criminal": {"at": [1, 2, 3], "speed": 2.5, "waypoints": [[1, 1], [2, 2]]},
          "obstacles": [{"kind": "seat", "at": [0, 5], "size": [4, 1]}]}]})");
  const LevelLayout& l = levels[0];
  EXPECT_EQ(l.dogStart.at, glm::vec3(3, 0, 4));
  EXPECT_EQ(l.dogStart.yaw, 90.0f);
  EXPECT_EQ(l.criminal.start.at, glm::vec3(1, 2, 3));
  EXPECT_EQ(l.criminal.speed, 2.5f);
  ASSERT_EQ(l.criminal.waypoints.size(), 2u);
  EXPECT_EQ(l.obstacles[0].size, glm::vec3(4, 1, 1));
}

}  // namespace
}  // namespace hl
