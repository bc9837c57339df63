// The reading rules of both descriptor formats, as one table: versions,
// the list key, each format's spelling of the icon key and the two flags.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "promo/SelfCrossPromotionHandler.h"
#include "promo/VideoCrossPromotionHandler.h"

namespace hl {
namespace {

using Self = SelfCrossPromotionHandler;
using Video = VideoCrossPromotionHandler;

TEST(DescriptorParseTest, VersionAndListAreReadByTheRules) {
  struct Row {
    const char* json;
    int version;
    int count;  // -1: malformed, no descriptor
  };
  const std::string many = [] {
    std::string list;
    for (int i = 0; i < 40; ++i) list += std::string(i ? "," : "") + "{}";
    return R"({"Version": 9, "AppsList-Android": [)" + list + "]}";
  }();
  const Row rows[] = {
      {R"({"Version": 7, "AppsList-Android": [{}, {}]})", 7, 2},
      {R"({"Version": "7", "AppsList-Android": [{}]})", 7, 1},
      {R"({"Version": " 12 ", "AppsList-Android": []})", 12, 0},  // only an explicit empty list is empty
      {R"({"Version": 2.5, "AppsList-Android": [{}]})", 0, 1},
      {R"({"Version": "2.5", "AppsList-Android": []})", 0, 0},
      {R"({"Version": "7a", "AppsList-Android": []})", 0, 0},
      {R"({"Version": 4294967296, "AppsList-Android": []})", 0, 0},  // does not fit 32 bits
      {R"({"Version": true, "AppsList-Android": []})", 0, 0},
      {R"({"AppsList-Android": [{}, {}, {}]})", 0, 3},  // no version
      {many.c_str(), 9, 32},  // a long list is read up to the cap
      // A missing or mistyped list would read as empty and empty the cache.
      {R"({"Version": "2.5"})", 0, -1},
      {R"({"Version": 3, "AppsList-iOS": [{}, {}]})", 3, -1},  // only the other platform's list
      {R"({"Version": 3, "appslist-android": [{}]})", 3, -1},  // keys match case-sensitively
      {R"({"Version": 3, "AppsList-Android": {"0": {}}})", 3, -1},  // not a list
      {R"({"Version": 3, "AppsList-Android": null})", 3, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.json);
    Log::Clear();
    auto self = Self::parseResponse(row.json);
    auto video = Video::parseResponse(row.json);
    if (row.count < 0) {
      EXPECT_FALSE(self);
      EXPECT_FALSE(video);
      EXPECT_TRUE(Log::Contains("SelfCrossPromo: Json parse error"));
      continue;
    }
    ASSERT_TRUE(self && video);
    EXPECT_EQ(self->Version, row.version);
    EXPECT_EQ(video->Version, row.version);
    EXPECT_EQ(self->AppsCount, row.count);
    EXPECT_EQ(static_cast<int>(self->Items.size()), row.count);
    EXPECT_EQ(video->AppsCount, row.count);
    EXPECT_EQ(static_cast<int>(video->Items.size()), row.count);
    EXPECT_EQ(Log::Contains("only the first 32 are used"), row.count == 32);
  }
}

TEST(DescriptorParseTest, MalformedTextIsNoDescriptorWithOneErrorLine) {
  for (const char* json : {"", "{", "[1, 2]", "\"text\"", R"({"Version": 1,})", "<html>404</html>"}) {
    SCOPED_TRACE(json);
    Log::Clear();
    EXPECT_FALSE(Self::parseResponse(json));
    EXPECT_FALSE(Video::parseResponse(json));
    auto lines = Log::Lines();
    ASSERT_EQ(lines.size(), 2u);
    for (auto& line : lines) {
      EXPECT_EQ(line.level, LogLevel::Error);
      EXPECT_EQ(line.text, "SelfCrossPromo: Json parse error");
    }
  }
}

TEST(DescriptorParseTest, ItemFieldsKeepTheirFormatsSpelling) {
  const char* json = R"({"Version": 1, "AppsList-Android": [
    {"AppTitle": "Harbour Run", "IconUrl": "self-icon", "IconURL": "video-icon", "Id": "com.a",
     "VideoURL": "v.mp4", "LoadingImageURL": "-", "AccountName": "LBW", "IsFullScreen": "Yes", "IsLoading": "No"},
    {"AppTitle": "Only Upper", "IconURL": "upper", "IsFullScreen": "yes", "IsLoading": ""},
    {"AppTitle": "Only Lower", "IconUrl": "lower", "Id": 42},
    "not an object"
  ]})";
  auto self = Self::parseResponse(json);
  auto video = Video::parseResponse(json);
  ASSERT_TRUE(self && video);
  ASSERT_EQ(self->AppsCount, 4);
  ASSERT_EQ(video->AppsCount, 4);

  EXPECT_EQ(self->Items[0].IconUrl, "self-icon");
  EXPECT_EQ(video->Items[0].IconURL, "video-icon");
  EXPECT_EQ(self->Items[1].IconUrl, std::nullopt);  // "IconURL" is the other format's key
  EXPECT_EQ(video->Items[2].IconURL, std::nullopt);  // and "IconUrl" this one's
  EXPECT_EQ(self->Items[2].Id, std::nullopt);         // not a string
  EXPECT_EQ(self->Items[3].AppTitle, std::nullopt);   // an element that is no object keeps its place

  const auto& v = video->Items[0];
  EXPECT_EQ(v.AppTitle, "Harbour Run");
  EXPECT_EQ(v.VideoURL, "v.mp4");
  EXPECT_EQ(v.LoadingImageURL, "-");
  EXPECT_EQ(v.Id, "com.a");
  EXPECT_EQ(v.AccountName, "LBW");
  EXPECT_EQ(v.IsFullScreen, "Yes");
  EXPECT_EQ(v.IsLoading, "No");
  EXPECT_EQ(video->Items[1].IsLoading, "");
  EXPECT_EQ(video->Items[2].IsLoading, std::nullopt);
}

TEST(DescriptorParseTest, FlagsDecideEachPlaceCaseSensitively) {
  // IsFullScreen, IsLoading, Id -> home, loading, full screen.
  struct Row {
    std::optional<std::string> full, loading, id;
    bool home, load, fullScreen;
  };
  const std::string own = "com.houndline.policedog";
  const Row rows[] = {
      {"Yes", "Yes", "com.b", false, true, true},
      {"Yes", "No", "com.b", false, false, true},
      {"No", "Yes", "com.b", false, true, false},
      {"No", "No", "com.b", true, false, false},
      {std::nullopt, std::nullopt, "com.b", true, true, true},
      {"yes", "yes", "com.b", true, true, true},  // neither "Yes" nor "No"
      {"", "NO", "com.b", true, true, true},
      {std::nullopt, std::nullopt, own, false, false, true},  // the game itself only full screen
      {"No", "No", std::nullopt, true, false, false},         // no id is never the game's own
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.full.value_or("<none>") + "/" + row.loading.value_or("<none>") + "/" + row.id.value_or("<none>"));
    Video::AppItem item;
    item.IsFullScreen = row.full;
    item.IsLoading = row.loading;
    item.Id = row.id;
    EXPECT_EQ(Video::Eligible(item, Video::Place::Home, own), row.home);
    EXPECT_EQ(Video::Eligible(item, Video::Place::Loading, own), row.load);
    EXPECT_EQ(Video::Eligible(item, Video::Place::FullScreen, own), row.fullScreen);
  }
}

}  // namespace
}  // namespace hl
