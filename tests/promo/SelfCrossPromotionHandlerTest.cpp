// The more-apps page against descriptors and icons served from files: first
// load, the version rule with pruning, failed icons filled in later, failed
// and unreadable descriptors, the pick and the currency label.
#include "promo/SelfCrossPromotionHandler.h"

#include <gtest/gtest.h>

#include "promo/MoreAppsList.h"
#include "promo/SelfCrossPromoUtils.h"
#include "tests/promo/PromoTestKit.h"

namespace hl {
namespace {

using promotest::MakeMoreAppsPanel;
using promotest::PromoWorld;

// A more-apps descriptor whose items' icons are the site's icon_N.png.
std::string Descriptor(PromoWorld& w, int version, int count, const std::string& idPrefix = "com.lbw.app") {
  Json list = Json::array();
  for (int i = 0; i < count; ++i)
    list.push_back({{"AppTitle", "App " + std::to_string(i)}, {"IconUrl", w.Url("icon_" + std::to_string(i) + ".png")},
                    {"Id", idPrefix + std::to_string(i)}});
  return Json{{"Version", version}, {"AppsList-Android", list}}.dump();
}

void PutIcons(PromoWorld& w, int count, const std::string& content) {
  for (int i = 0; i < count; ++i) w.Put("icon_" + std::to_string(i) + ".png", content + std::to_string(i));
}

TEST(SelfCrossPromotionHandlerTest, FirstStartCachesTheDescriptorAndEveryIconThenShowsAPick) {
  PromoWorld w;
  PutIcons(w, 3, "icon");
  std::string text = Descriptor(w, 2, 3, "com.lbw/app ");
  auto* h = MakeMoreAppsPanel(*w.world, w.Put("more.json", text));
  w.Frames(60);

  EXPECT_EQ(w.CacheFile("Velmora_SelfCrossPromo.json"), text);  // byte for byte
  for (int i = 0; i < 3; ++i) EXPECT_EQ(w.CacheFile("SelfCrossPromo_" + std::to_string(i) + ".png"), "icon" + std::to_string(i));
  EXPECT_EQ(w.Requests(), 4u);
  EXPECT_TRUE(h->AdsCrossPro->activeSelf());
  ASSERT_TRUE(h->_currentDesc);
  EXPECT_EQ(h->_currentDesc->Version, 2);
  EXPECT_EQ(h->Description->text, "App " + std::to_string(h->randomNumberofApps));
  EXPECT_EQ(w.LogCount("SelfCrossPromo: First time file load"), 1);
  EXPECT_EQ(w.LogCount("SelfCrossPromo: Descriptor downloaded"), 1);
  EXPECT_EQ(w.LogCount("SelfCrossPromo: data path: " + w.data + "/Velmora_SelfCrossPromo.json"), 1);
  EXPECT_EQ(w.LogCount("0Xp"), 1);

  // The install control opens the store page with the id URL-encoded.
  h->PlayBtn->Click();
  h->PlayBtn->Click();
  ASSERT_EQ(w.world->app().openedLinks().size(), 2u);  // one action, however often the page refreshed
  EXPECT_EQ(w.world->app().openedLinks()[0],
            "market://details?id=com.lbw%2Fapp%20" + std::to_string(h->randomNumberofApps));
}

// A catalogue served beside its icons names them relative to itself; a
// second start finds them cached under the same addresses and asks again
// only for the descriptor.
TEST(SelfCrossPromotionHandlerTest, IconsNamedRelativeToTheDescriptorAreFetchedAndCached) {
  PromoWorld w;
  PutIcons(w, 2, "icon");
  Json list = Json::array({{{"AppTitle", "A"}, {"IconUrl", "icon_0.png"}, {"Id", "com.lbw.a"}},
                           {{"AppTitle", "B"}, {"IconUrl", "./icon_1.png"}, {"Id", "com.lbw.b"}}});
  std::string address = w.Put("more.json", Json{{"Version", 1}, {"AppsList-Android", list}}.dump());
  MakeMoreAppsPanel(*w.world, address);
  w.Frames(60);
  EXPECT_EQ(w.CacheFile("SelfCrossPromo_0.png"), "icon0");
  EXPECT_EQ(w.CacheFile("SelfCrossPromo_1.png"), "icon1");
  EXPECT_EQ(w.Requests(), 3u);
  auto* h = MakeMoreAppsPanel(*w.world, address);
  SelfCrossPromotionHandler::_updatesChecked = false;
  w.Frames(60);
  EXPECT_TRUE(h->IconCached(0));
  EXPECT_TRUE(h->IconCached(1));
  EXPECT_FALSE(h->IconNeedsFetch(1, false));
}

TEST(SelfCrossPromotionHandlerTest, VersionRuleKeepsPrunesOrReplaces) {
  struct Row {
    const char* name;
    int version, count;
    std::vector<std::string> files;  // icons afterwards, with their content
    uint64_t requests;
    bool notNewLine;
  };
  // Cached: version 4 with 5 items whose icons hold "old".
  const Row rows[] = {
      {"same version", 4, 5, {"old0", "old1", "old2", "old3", "old4"}, 1, true},
      {"older version", 3, 2, {"old0", "old1", "old2", "old3", "old4"}, 1, true},
      {"newer with fewer items", 5, 3, {"new0", "new1", "new2"}, 4, false},
      {"newer with more items", 5, 6, {"new0", "new1", "new2", "new3", "new4", "new5"}, 7, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PromoWorld w;
    std::string cached = Descriptor(w, 4, 5);
    w.PutCache("Velmora_SelfCrossPromo.json", cached);
    for (int i = 0; i < 5; ++i) {
      std::string n = std::to_string(i);
      w.PutCache("SelfCrossPromo_" + n + ".png", "old" + n, SelfCrossPromotionHandler::RECORDS_FILENAME, 4,
                 "com.lbw.app" + n, w.Url("icon_" + n + ".png"));
    }
    PutIcons(w, 6, "new");
    std::string text = Descriptor(w, row.version, row.count);
    auto* h = MakeMoreAppsPanel(*w.world, w.Put("more.json", text));
    w.Frames(60);

    std::vector<std::string> icons;
    for (int i = 0; i < 6; ++i)
      if (w.Cached("SelfCrossPromo_" + std::to_string(i) + ".png"))
        icons.push_back(w.CacheFile("SelfCrossPromo_" + std::to_string(i) + ".png"));
    EXPECT_EQ(icons, row.files);
    EXPECT_EQ(w.Requests(), row.requests);
    EXPECT_EQ(w.CacheFile("Velmora_SelfCrossPromo.json"), row.notNewLine ? cached : text);
    EXPECT_EQ(h->_currentDesc->Version, row.notNewLine ? 4 : row.version);
    EXPECT_EQ(w.LogCount("SelfCrossPromo: Downloaded version is not new."), row.notNewLine ? 1 : 0);
  }
}

TEST(SelfCrossPromotionHandlerTest, AFailedIconIsLoggedSkippedAndFetchedAtTheNextStart) {
  PromoWorld w;
  PutIcons(w, 3, "icon");
  DataFiles::Remove(DataFiles::Join(w.site, "icon_1.png"));
  std::string url = w.Put("more.json", Descriptor(w, 1, 3));
  MakeMoreAppsPanel(*w.world, url);
  w.Frames(60);
  EXPECT_TRUE(w.Cached("SelfCrossPromo_0.png"));
  EXPECT_FALSE(w.Cached("SelfCrossPromo_1.png"));
  EXPECT_TRUE(w.Cached("SelfCrossPromo_2.png"));
  EXPECT_EQ(w.LogCount("SelfCrossPromo: Failded to load image"), 1);

  // The next launch shows the cache, fills in the missing icon only, then
  // checks the descriptor once (same version: nothing more).
  w.Put("icon_1.png", "late");
  w.Launch();
  MakeMoreAppsPanel(*w.world, url);
  w.Frames(60);
  EXPECT_EQ(w.CacheFile("SelfCrossPromo_1.png"), "late");
  EXPECT_EQ(w.CacheFile("SelfCrossPromo_0.png"), "icon0");
  EXPECT_EQ(w.Requests(), 2u);  // the icon, then the descriptor

  // A later page in the same run starts no download.
  MakeMoreAppsPanel(*w.world, url);
  w.Frames(5);
  EXPECT_EQ(w.Requests(), 2u);
}

TEST(SelfCrossPromotionHandlerTest, FailedOrUnreadableDescriptorsChangeNothing) {
  {
    SCOPED_TRACE("offline first start");
    PromoWorld w;
    auto* h = MakeMoreAppsPanel(*w.world, w.Url("missing.json"));
    w.Frames(5);
    EXPECT_FALSE(h->AdsCrossPro->activeSelf());
    EXPECT_TRUE(w.Cache().empty());
    EXPECT_TRUE(Log::Contains("SelfCrossPromo: WWW error: "));
  }
  {
    SCOPED_TRACE("malformed download");
    PromoWorld w;
    std::string cached = Descriptor(w, 1, 1);
    w.PutCache("Velmora_SelfCrossPromo.json", cached);
    w.PutCache("SelfCrossPromo_0.png", "kept");
    MakeMoreAppsPanel(*w.world, w.Put("more.json", "{\"Version\": 9, \"AppsList-Android\": ["));
    w.Frames(30);
    EXPECT_EQ(w.CacheFile("Velmora_SelfCrossPromo.json"), cached);
    EXPECT_EQ(w.CacheFile("SelfCrossPromo_0.png"), "kept");
    EXPECT_EQ(w.LogCount("SelfCrossPromo: Json parse error"), 1);
    EXPECT_EQ(w.LogCount("SelfCrossPromo: Error parsing downloaded descriptor file"), 1);
  }
  {
    SCOPED_TRACE("unreadable cache");
    PromoWorld w;
    w.PutCache("Velmora_SelfCrossPromo.json", "not json");
    auto* h = MakeMoreAppsPanel(*w.world, w.Put("more.json", Descriptor(w, 3, 1)));
    w.Frames(5);
    EXPECT_FALSE(h->_currentDesc);
    EXPECT_EQ(w.LogCount("SelfCrossPromo: Json parse error"), 1);
    EXPECT_EQ(w.LogCount("SelfCrossPromo: desciptor is NULL"), 1);
    EXPECT_EQ(w.Requests(), 0u);
    EXPECT_EQ(w.CacheFile("Velmora_SelfCrossPromo.json"), "not json");
  }
}

TEST(SelfCrossPromotionHandlerTest, TheGameItselfIsNeverOfferedAndAnEmptyListShowsNothing) {
  {
    // With the game among others, every pick is another application.
    PromoWorld w;
    w.PutCache("Velmora_SelfCrossPromo.json",
               R"({"Version": 1, "AppsList-Android": [{"AppTitle": "Us", "Id": "com.houndline.policedog"},
                                                      {"AppTitle": "Them", "Id": "com.lbw.them"}]})");
    for (int run = 0; run < 12; ++run) {
      w.Launch();
      w.world->random().Seed(static_cast<uint64_t>(run));
      auto* h = MakeMoreAppsPanel(*w.world, "");
      w.Frames(10);
      EXPECT_EQ(h->randomNumberofApps, 1);
      EXPECT_EQ(h->Description->text, "Them");
      h->PlayBtn->Click();
      EXPECT_EQ(w.world->app().openedLinks().back(), "market://details?id=com.lbw.them");
    }
  }
  // Only the game itself: no title, no icon, no install control.
  PromoWorld w;
  w.PutCache("Velmora_SelfCrossPromo.json",
             R"({"Version": 1, "AppsList-Android": [{"AppTitle": "Us", "Id": "com.houndline.policedog"}]})");
  w.PutCache("SelfCrossPromo_0.png", "x");
  w.world->prefs().SetInt("FreeCash1", 250);
  auto* h = MakeMoreAppsPanel(*w.world, "");
  w.Frames(10);
  EXPECT_FALSE(h->PromoImage->gameObject()->activeSelf());
  EXPECT_EQ(h->Description->text, "");
  EXPECT_FALSE(h->PlayBtn->gameObject()->activeSelf());
  EXPECT_EQ(h->PlayBtn->listenerCount(), 0u);
  EXPECT_EQ(h->Coins->text, "250Xp");

  PromoWorld empty;
  empty.PutCache("Velmora_SelfCrossPromo.json", R"({"Version": 1, "AppsList-Android": []})");
  auto* e = MakeMoreAppsPanel(*empty.world, "");
  empty.Frames(3);  // no item is read past the end of the list
  EXPECT_FALSE(e->PromoImage->gameObject()->activeSelf());
  EXPECT_EQ(e->PlayBtn->listenerCount(), 0u);
}

// Broken icons in the list are decoded once a run, with one line each, not
// again at every check; a refused picture header is never inflated.
TEST(SelfCrossPromotionHandlerTest, TheListTriesABrokenIconOnceARun) {
  PromoWorld w;
  std::string text = Descriptor(w, 1, 3);
  w.PutCache("Velmora_SelfCrossPromo.json", text);
  for (int i = 0; i < 3; ++i) {
    std::string n = std::to_string(i), name = "SelfCrossPromo_" + n + ".png";
    DataFiles::Write(DataFiles::Join(w.data, name), "<html>cut</html>");
    PromoCacheRecords r(DataFiles::Join(w.data, SelfCrossPromotionHandler::RECORDS_FILENAME));
    r.Load();
    r.Set(name, {1, "com.lbw.app" + n, w.Url("icon_" + n + ".png"), 16});
  }
  w.world->app().SetSetting("reachable", "no");
  auto* h = MakeMoreAppsPanel(*w.world, "");
  SelfCrossPromotionHandler::_updatesChecked = true;
  auto* list = w.world->CreateObject("List")->AddComponent<MoreAppsList>();
  list->Source = h;
  w.Frames(300);  // 5 s: ten checks of the list
  int lines = 0;
  for (auto& line : Log::Lines()) lines += line.text.find("RenderImageFile: cannot decode") != std::string::npos;
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(list->rowCount(), 3);
  // Forgotten, so the next start fetches them again.
  PromoCacheRecords r(DataFiles::Join(w.data, SelfCrossPromotionHandler::RECORDS_FILENAME));
  r.Load();
  EXPECT_EQ(r.size(), 0u);
}

}  // namespace
}  // namespace hl
