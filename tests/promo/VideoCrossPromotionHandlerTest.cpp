// The video promotions: downloads by item flags, the version rule with
// pruning, stills that fail, the network switch, the three places with their
// built-in fallbacks, the bounded draw, and the full-screen skip and close.
#include "promo/VideoCrossPromotionHandler.h"

#include <gtest/gtest.h>

#include "tests/promo/PromoMedia.h"
#include "tests/promo/PromoTestKit.h"

namespace hl {
namespace {

using promotest::MakeVideoPromotion;
using promotest::PromoWorld;

struct Item {
  std::optional<std::string> full, loading;
  std::string still = "";  // "" : the site's still_N.png
  std::string id = "";
};

// A video descriptor whose media are the site's video_N.mp4, icon_N.png and
// still_N.png.
std::string Descriptor(PromoWorld& w, int version, const std::vector<Item>& items) {
  Json list = Json::array();
  for (size_t i = 0; i < items.size(); ++i) {
    std::string n = std::to_string(i);
    Json item = {{"AppTitle", "Video App " + n},
                 {"VideoURL", w.Url("video_" + n + ".mp4")},
                 {"IconURL", w.Url("icon_" + n + ".png")},
                 {"LoadingImageURL", items[i].still.empty() ? w.Url("still_" + n + ".png") : items[i].still},
                 {"Id", items[i].id.empty() ? "com.lbw.video" + n : items[i].id},
                 {"AccountName", "Lantern " + n}};
    if (items[i].full) item["IsFullScreen"] = *items[i].full;
    if (items[i].loading) item["IsLoading"] = *items[i].loading;
    list.push_back(item);
  }
  return Json{{"Version", version}, {"AppsList-Android", list}}.dump();
}

void PutMedia(PromoWorld& w, int count, const std::string& tag) {
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    w.Put("video_" + n + ".mp4", tag + "video" + n);
    w.Put("icon_" + n + ".png", tag + "icon" + n);
    w.Put("still_" + n + ".png", tag + "still" + n);
  }
}

// A media file an earlier run cached for item `index` of Descriptor(),
// bytes as given, with its record.
void PutCachedMedia(PromoWorld& w, const std::string& name, const std::string& bytes, int version = 1) {
  auto digit = name.find_first_of("0123456789");
  std::string n = name.substr(digit, name.find('.') - digit);
  std::string site = name.rfind("VideoCrossPromo_", 0) == 0 ? "video_" + n + ".mp4"
                     : name.rfind("Icon_", 0) == 0        ? "icon_" + n + ".png"
                                                           : "still_" + n + ".png";
  DataFiles::Write(DataFiles::Join(w.data, name), bytes);
  PromoCacheRecords r(DataFiles::Join(w.data, VideoCrossPromotionHandler::RECORDS_FILENAME));
  r.Load();
  r.Set(name, {version, "com.lbw.video" + n, w.Url(site), bytes.size()});
}

std::vector<std::string> MediaOf(PromoWorld& w, int index) {
  std::string n = std::to_string(index);
  std::vector<std::string> out;
  for (std::string name : {"VideoCrossPromo_" + n + ".mp4", "Icon_" + n + ".png", "Promo_" + n + ".png"})
    if (w.Cached(name)) out.push_back(w.CacheFile(name));
  return out;
}

TEST(VideoCrossPromotionHandlerTest, FirstLoadFetchesMediaByTheItemsFlags) {
  PromoWorld w;
  const std::vector<Item> items = {
      {"Yes", "Yes"}, {"Yes", "No"}, {"No", "Yes"}, {"No", "No"}, {std::nullopt, std::nullopt}, {"yes", "yes"}};
  PutMedia(w, 6, "");
  std::string text = Descriptor(w, 1, items);
  auto* h = MakeVideoPromotion(*w.world, w.Put("video.json", text));
  w.Frames(90);

  EXPECT_EQ(w.CacheFile("VideoCrossPromotion.json"), text);
  EXPECT_EQ(MediaOf(w, 0), (std::vector<std::string>{"video0", "icon0", "still0"}));
  EXPECT_EQ(MediaOf(w, 1), (std::vector<std::string>{"video1", "icon1", "still1"}));
  EXPECT_EQ(MediaOf(w, 2), (std::vector<std::string>{"video2", "icon2", "still2"}));
  EXPECT_EQ(MediaOf(w, 3), (std::vector<std::string>{"video3"}));
  EXPECT_EQ(MediaOf(w, 4), (std::vector<std::string>{"video4"}));
  EXPECT_EQ(MediaOf(w, 5), (std::vector<std::string>{"video5"}));
  EXPECT_EQ(w.Requests(), 1u + 6u + 3u * 2u);
  EXPECT_TRUE(h->_updatesChecked);
  EXPECT_EQ(w.LogCount("SelfCrossPromo: First time file load"), 1);
  EXPECT_EQ(w.LogCount("SelfCrossPromo: Descriptor downloaded"), 1);
  EXPECT_EQ(w.LogCount("SelfCrossPromo: data path: " + w.data + "/VideoCrossPromotion.json"), 1);
  // The home place was decided before anything was downloaded.
  EXPECT_EQ(h->HomeAdGameNameText->text, "Lantern Bay works");
}

// A newer descriptor that reorders the list while its media cannot be
// fetched: the files at each position are still the old apps', and none may
// be shown under the app that now holds that position. A later start at the
// same version completes the update.
TEST(VideoCrossPromotionHandlerTest, FilesOfAnotherAppAreNeverShownAndACutShortUpdateCompletesLater) {
  using Media = VideoCrossPromotionHandler::Media;
  PromoWorld w;
  PutMedia(w, 2, "");
  std::string v1 = Descriptor(w, 1, {{"Yes", "Yes"}, {"Yes", "Yes"}});
  MakeVideoPromotion(*w.world, w.Put("video.json", v1));
  w.Frames(90);
  ASSERT_EQ(MediaOf(w, 0), (std::vector<std::string>{"video0", "icon0", "still0"}));

  // Version 2 lists item 1 first and item 0 second; every media file fails.
  Json v2 = Json::parse(v1);
  std::swap(v2["AppsList-Android"][0], v2["AppsList-Android"][1]);
  v2["Version"] = 2;
  w.Put("video.json", v2.dump());
  for (std::string name : {"video_0.mp4", "video_1.mp4", "icon_0.png", "icon_1.png", "still_0.png", "still_1.png"})
    DataFiles::Remove(DataFiles::Join(w.site, name));
  w.Launch();
  w.world->app().SetSetting("identifier", "com.houndline.policedog");
  auto* h = MakeVideoPromotion(*w.world, w.Url("video.json"));
  w.Frames(90);
  ASSERT_EQ(h->_currentDesc->Version, 2);
  EXPECT_EQ(MediaOf(w, 0), (std::vector<std::string>{"video0", "icon0", "still0"}));  // left in place...
  for (int i = 0; i < 2; ++i)
    for (Media kind : {Media::Video, Media::Icon, Media::Promo}) EXPECT_FALSE(h->Cached(i, kind)) << i;  // ...never shown
  for (int i = 0; i < 20; ++i) {
    h->PlayLoadingCrossPromotion();
    EXPECT_EQ(h->LoadingGameNameText->text, "Lantern Bay Works");  // the built-in promotion, not a wrong app
  }

  // The media are back; the next start (same version, "not new") fetches
  // every file that is not recorded as its item's.
  PutMedia(w, 2, "v2-");
  w.Launch();
  h = MakeVideoPromotion(*w.world, w.Url("video.json"));
  w.Frames(120);
  EXPECT_EQ(w.LogCount("SelfCrossPromo: Downloaded version is not new."), 1);
  EXPECT_EQ(MediaOf(w, 0), (std::vector<std::string>{"v2-video1", "v2-icon1", "v2-still1"}));
  EXPECT_EQ(MediaOf(w, 1), (std::vector<std::string>{"v2-video0", "v2-icon0", "v2-still0"}));
  for (int i = 0; i < 2; ++i)
    for (Media kind : {Media::Video, Media::Icon, Media::Promo}) EXPECT_TRUE(h->Cached(i, kind)) << i;
}

// Many items naming large clips fill the cache up to its cap and no more,
// with one line however many files do not fit.
TEST(VideoCrossPromotionHandlerTest, TheCacheKeepsToItsSizeCapAndSaysSoOnce) {
  PromoWorld w;
  PutMedia(w, 6, "");
  uint64_t clip = DataFiles::Read(DataFiles::Join(w.site, "video_0.mp4"))->size();
  auto* h = MakeVideoPromotion(*w.world, w.Put("video.json", Descriptor(w, 1, std::vector<Item>(6, {"No", "No"}))));
  h->MaxCacheBytes = clip * 5 / 2;
  w.Frames(90);
  int kept = 0;
  for (int i = 0; i < 6; ++i) kept += w.Cached("VideoCrossPromo_" + std::to_string(i) + ".mp4");
  EXPECT_EQ(kept, 2);
  int full = 0;
  for (auto& line : Log::Lines()) full += line.text.find("the video promotion cache is full") != std::string::npos;
  EXPECT_EQ(full, 1);
}

TEST(VideoCrossPromotionHandlerTest, WithLoggingOffOnlyErrorsAreWritten) {
  PromoWorld w;
  PutMedia(w, 2, "");
  DataFiles::Remove(DataFiles::Join(w.site, "video_1.mp4"));
  MakeVideoPromotion(*w.world, w.Put("video.json", Descriptor(w, 1, {{"No", "No"}, {"No", "No"}})), /*logOn=*/false);
  w.Frames(40);
  EXPECT_TRUE(w.Cached("VideoCrossPromo_0.mp4"));
  EXPECT_FALSE(w.Cached("VideoCrossPromo_1.mp4"));
  EXPECT_EQ(w.LogCount("SelfCrossPromo: Failded to load videos"), 1);
  for (auto& line : Log::Lines())
    if (line.text.rfind("SelfCrossPromo: ", 0) == 0) EXPECT_EQ(line.level, LogLevel::Error) << line.text;
  EXPECT_FALSE(Log::Contains("First time file load"));
  EXPECT_FALSE(Log::Contains("Descriptor downloaded"));
  EXPECT_FALSE(Log::Contains("data path"));
}

TEST(VideoCrossPromotionHandlerTest, AFailedStillHoldsBackItsIconUntilALaterPass) {
  PromoWorld w;
  PutMedia(w, 2, "");
  DataFiles::Remove(DataFiles::Join(w.site, "still_0.png"));
  std::string url = w.Put("video.json", Descriptor(w, 1, {{"Yes", "Yes"}, {"Yes", "Yes", "-"}}));
  MakeVideoPromotion(*w.world, url);
  w.Frames(60);
  EXPECT_EQ(MediaOf(w, 0), (std::vector<std::string>{"video0"}));  // no icon request after the failed still
  EXPECT_EQ(MediaOf(w, 1), (std::vector<std::string>{"video1", "icon1"}));  // "-": no still, icon still fetched
  EXPECT_EQ(w.LogCount("SelfCrossPromo: Failded to load image"), 1);
  EXPECT_EQ(w.Requests(), 1u + 2u + 1u + 1u);

  // Next run, same version: the descriptor stays as it was and only the
  // missing still and icon of item 0 are asked for.
  w.Put("still_0.png", "still0");
  std::string cached = w.CacheFile("VideoCrossPromotion.json");
  w.Launch();
  MakeVideoPromotion(*w.world, url);
  w.Frames(60);
  EXPECT_EQ(MediaOf(w, 0), (std::vector<std::string>{"video0", "icon0", "still0"}));
  EXPECT_EQ(w.Requests(), 1u + 2u);
  EXPECT_EQ(w.CacheFile("VideoCrossPromotion.json"), cached);
  EXPECT_EQ(w.LogCount("SelfCrossPromo: Downloaded version is not new."), 1);
}

TEST(VideoCrossPromotionHandlerTest, ANewerVersionPrunesDroppedIndexesAndReplacesTheRest) {
  PromoWorld w;
  PutMedia(w, 3, "new");
  w.PutCache("VideoCrossPromotion.json", Descriptor(w, 4, {{"Yes", "Yes"}, {"Yes", "Yes"}, {"Yes", "Yes"}}));
  for (int i = 0; i < 3; ++i) {
    std::string n = std::to_string(i);
    w.PutCache("VideoCrossPromo_" + n + ".mp4", "old");
    w.PutCache("Icon_" + n + ".png", "old");
    w.PutCache("Promo_" + n + ".png", "old");
  }
  std::string text = Descriptor(w, 5, {{"Yes", "Yes"}});
  MakeVideoPromotion(*w.world, w.Put("video.json", text));
  w.Frames(60);
  EXPECT_EQ(MediaOf(w, 0), (std::vector<std::string>{"newvideo0", "newicon0", "newstill0"}));
  EXPECT_TRUE(MediaOf(w, 1).empty());
  EXPECT_TRUE(MediaOf(w, 2).empty());
  EXPECT_EQ(w.CacheFile("VideoCrossPromotion.json"), text);
  EXPECT_EQ(w.Requests(), 4u);
}

TEST(VideoCrossPromotionHandlerTest, NoNetworkOrNoAddressMeansNoRequest) {
  {
    SCOPED_TRACE("unreachable, no cache");
    PromoWorld w;
    w.world->app().SetSetting("reachable", "no");
    auto* h = MakeVideoPromotion(*w.world, w.Put("video.json", Descriptor(w, 1, {{}})));
    w.Frames(10);
    EXPECT_EQ(w.Requests(), 0u);
    EXPECT_FALSE(h->_updatesChecked);
    EXPECT_TRUE(w.Cache().empty());
  }
  {
    SCOPED_TRACE("unreachable, with cache");
    PromoWorld w;
    w.PutCache("VideoCrossPromotion.json", Descriptor(w, 1, {{"No", "No"}}));
    w.world->app().SetSetting("reachable", "no");
    auto* h = MakeVideoPromotion(*w.world, w.Url("video.json"));
    w.Frames(10);
    EXPECT_EQ(w.Requests(), 0u);
    EXPECT_TRUE(h->_currentDesc);
  }
  {
    SCOPED_TRACE("no address");
    PromoWorld w;
    w.PutCache("VideoCrossPromotion.json", Descriptor(w, 1, {{"No", "No"}}));
    auto* h = MakeVideoPromotion(*w.world, "");
    w.Frames(10);
    EXPECT_EQ(w.Requests(), 0u);
    EXPECT_FALSE(h->_currentDesc);  // the cache is not read either
    EXPECT_EQ(w.LogCount("VideoCrossPromotion Disabled......................................"), 1);
    EXPECT_EQ(h->HomeAdGameNameText->text, "Lantern Bay works");
    // The built-in clip plays on its own and the button opens the account page.
    EXPECT_EQ(h->CrossPromoVideoPlayer->source, VideoPlayback::Source::Clip);
    EXPECT_TRUE(h->CrossPromoVideoPlayer->isPlaying());
    h->HomePlayButton->Click();
    EXPECT_EQ(w.world->app().openedLinks().back(), h->AccountURL);
  }
}

TEST(VideoCrossPromotionHandlerTest, FailedAndMalformedDescriptorsLeaveTheCache) {
  PromoWorld w;
  std::string cached = Descriptor(w, 2, {{"No", "No"}});
  w.PutCache("VideoCrossPromotion.json", cached);
  w.PutCache("VideoCrossPromo_0.mp4", "kept");
  auto* h = MakeVideoPromotion(*w.world, w.Put("video.json", "{\"Version\": 7,"));
  w.Frames(20);
  EXPECT_EQ(w.CacheFile("VideoCrossPromotion.json"), cached);
  EXPECT_EQ(w.CacheFile("VideoCrossPromo_0.mp4"), "kept");
  EXPECT_EQ(h->_currentDesc->Version, 2);
  EXPECT_EQ(w.LogCount("SelfCrossPromo: Error parsing downloaded descriptor file"), 1);

  DataFiles::Remove(DataFiles::Join(w.site, "video.json"));
  w.Launch();
  MakeVideoPromotion(*w.world, w.Url("video.json"));
  w.Frames(20);
  EXPECT_TRUE(Log::Contains("SelfCrossPromo: WWW error: "));
  EXPECT_EQ(w.CacheFile("VideoCrossPromotion.json"), cached);

  // An unreadable cache: the built-in promotion and no download at all.
  w.PutCache("VideoCrossPromotion.json", "garbage");
  w.Put("video.json", Descriptor(w, 9, {{"No", "No"}}));
  w.Launch();
  auto* unreadable = MakeVideoPromotion(*w.world, w.Url("video.json"));
  w.Frames(20);
  EXPECT_EQ(w.LogCount("SelfCrossPromo: Json parse error"), 1);
  EXPECT_EQ(unreadable->HomeAdGameNameText->text, "Lantern Bay works");
  EXPECT_EQ(w.Requests(), 0u);
  EXPECT_EQ(w.CacheFile("VideoCrossPromotion.json"), "garbage");
}

// What the loading place shows for one cached item, by the files it has.
TEST(VideoCrossPromotionHandlerTest, LoadingPlaceShowsVideoStillOrTheBuiltInPromotion) {
  struct Row {
    const char* name;
    bool video, icon, still;
    const char* title;
    const char* account;
  };
  const Row rows[] = {
      {"video and pictures", true, true, true, "Video App 0", "Lantern 0"},
      {"video without icon", true, false, false, "Video App 0", "Lantern 0"},
      {"icon and still", false, true, true, "Video App 0", "Lantern 0"},
      {"only the icon", false, true, false, "Lantern Bay Works", "LBW"},
      {"only the still", false, false, true, "Lantern Bay Works", "LBW"},
      {"nothing", false, false, false, "Lantern Bay Works", "LBW"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PromoWorld w;
    w.PutCache("VideoCrossPromotion.json", Descriptor(w, 1, {{"Yes", "Yes"}}));
    if (row.video) PutCachedMedia(w, "VideoCrossPromo_0.mp4", promotest::ClipBytes(w.site, 4));
    if (row.icon) PutCachedMedia(w, "Icon_0.png", promotest::PngBytes(w.site, 10));
    if (row.still) PutCachedMedia(w, "Promo_0.png", promotest::PngBytes(w.site, 200));
    w.world->app().SetSetting("reachable", "no");
    auto* h = MakeVideoPromotion(*w.world, w.Url("video.json"));
    w.Frames(2);
    h->PlayLoadingCrossPromotion();
    w.Frames(3);
    EXPECT_EQ(h->LoadingGameNameText->text, row.title);
    EXPECT_EQ(h->AccountNameText->text, row.account);
    EXPECT_EQ(w.LogCount("video available"), row.video ? 1 : 0);
    bool builtIn = std::string(row.account) == "LBW";
    if (builtIn) {
      EXPECT_EQ(h->IconImage->texture, h->LbwIcon);
    } else {
      EXPECT_EQ(h->IconImage->texture != nullptr, row.icon);
    }
    if (row.video) {
      EXPECT_EQ(h->LoadingVideoImage->texture, h->LoadingPromoVideoPlayer->texture());
      EXPECT_TRUE(h->LoadingPromoVideoPlayer->isPlaying());
      EXPECT_TRUE(h->LoadingPromoVideoPlayer->isLooping);
    } else if (!builtIn) {
      ASSERT_TRUE(h->LoadingVideoImage->texture);
      EXPECT_EQ(h->LoadingVideoImage->texture->bitmap().rgba[0], 200);  // the still
    }
    h->LoadingPlayButton->Click();
    EXPECT_EQ(w.world->app().openedLinks().back(),
              builtIn ? "https://lanternbay.example/account" : "market://details?id=com.lbw.video0");
  }
}

TEST(VideoCrossPromotionHandlerTest, DrawsStayBoundedAndSkipIneligibleItems) {
  PromoWorld w;
  // Nothing may be shown at home (every item is a loading or full-screen
  // one) or on the loading screen (every item says "No" or is the game).
  w.PutCache("VideoCrossPromotion.json",
             Descriptor(w, 1, {{"Yes", "No"}, {"No", "No", "", "com.houndline.policedog"}, {"Yes", "No"}}));
  for (int i = 0; i < 3; ++i) w.PutCache("VideoCrossPromo_" + std::to_string(i) + ".mp4", "x");
  w.world->app().SetSetting("reachable", "no");
  auto* h = MakeVideoPromotion(*w.world, w.Url("video.json"));
  w.Frames(2);
  EXPECT_EQ(h->HomeAdGameNameText->text, "Lantern Bay works");
  for (int i = 0; i < 20; ++i) {
    h->PlayLoadingCrossPromotion();
    EXPECT_EQ(h->LoadingGameNameText->text, "Lantern Bay Works");
  }
  // The full screen may take the game's own entry and the "Yes" ones alike,
  // never one flagged "No".
  for (int i = 0; i < 30; ++i) {
    auto r = h->DrawIndex(VideoCrossPromotionHandler::Place::FullScreen);
    ASSERT_TRUE(r);
    EXPECT_NE(*r, 1);
  }
  auto home = h->DrawIndex(VideoCrossPromotionHandler::Place::Home);
  EXPECT_FALSE(home);
}

TEST(VideoCrossPromotionHandlerTest, HomePlaceLoopsAPickedVideoAndFallsBackFromABrokenOne) {
  PromoWorld w;
  w.PutCache("VideoCrossPromotion.json", Descriptor(w, 1, {{"No", "No"}, {"Yes", "Yes"}}));
  PutCachedMedia(w, "VideoCrossPromo_0.mp4", promotest::ClipBytes(w.site, 3));
  w.world->app().SetSetting("reachable", "no");
  auto* h = MakeVideoPromotion(*w.world, w.Url("video.json"));
  w.Frames(3);
  EXPECT_EQ(h->randomNumberofApps, 0);
  EXPECT_EQ(h->HomeAdGameNameText->text, "Video App 0");
  EXPECT_TRUE(h->CrossPromoVideoPlayer->isPlaying());
  w.Frames(60);  // past the clip's end: prepared again and playing
  EXPECT_TRUE(h->CrossPromoVideoPlayer->isPlaying());
  h->HomePlayButton->Click();
  EXPECT_EQ(w.world->app().openedLinks().back(), "market://details?id=com.lbw.video0");

  // A cached file that is no video: the built-in promotion instead.
  PutCachedMedia(w, "VideoCrossPromo_0.mp4", "not a video");
  w.Launch();
  w.world->app().SetSetting("reachable", "no");
  auto* broken = MakeVideoPromotion(*w.world, w.Url("video.json"));
  w.Frames(5);
  EXPECT_EQ(broken->HomeAdGameNameText->text, "Lantern Bay works");
  broken->HomePlayButton->Click();
  EXPECT_EQ(w.world->app().openedLinks().back(), "https://lanternbay.example/account");
}

TEST(VideoCrossPromotionHandlerTest, FullScreenSkipComesStrictlyAfterTheThresholdAndCloseAtTheEnd) {
  PromoWorld w;
  w.PutCache("VideoCrossPromotion.json", Descriptor(w, 1, {{"Yes", "No"}}));
  PutCachedMedia(w, "VideoCrossPromo_0.mp4", promotest::ClipBytes(w.site, 10, 10));  // 1 s
  PutCachedMedia(w, "Promo_0.png", promotest::PngBytes(w.site, 120));
  w.world->app().SetSetting("reachable", "no");
  auto* h = MakeVideoPromotion(*w.world, w.Url("video.json"));
  h->TimeToShowSkip = 0.5f;
  w.Frames(2, 0.25);
  GameObject* skip = h->FullScreenPromoSkipButton->gameObject();
  GameObject* close = h->FullScreenAdCloseButton->gameObject();

  h->PlayFullScreenPromoVideo();
  EXPECT_TRUE(h->FullScreenVideoPromoImage->gameObject()->activeSelf());
  EXPECT_EQ(h->FullScreenVideoPromoImage->texture, h->FullScreenPromoPlayer->texture());
  double last = -1;
  while (h->FullScreenPromoPlayer->time() <= 0.5 && h->isFullScreenPlaying) {
    last = h->FullScreenPromoPlayer->time();
    EXPECT_FALSE(skip->activeSelf()) << "at " << last;
    EXPECT_FALSE(close->activeSelf());
    w.Frames(1, 0.25);
  }
  EXPECT_EQ(last, 0.5);  // the threshold itself was seen without the skip
  EXPECT_TRUE(skip->activeSelf());
  EXPECT_FALSE(close->activeSelf());
  h->FullScreenVideoPromoImage->gameObject()->GetComponent<UiButton>()->Click();
  EXPECT_EQ(w.world->app().openedLinks().back(), "market://details?id=com.lbw.video0");

  w.Frames(8, 0.25);  // past the end
  EXPECT_FALSE(h->isFullScreenPlaying);
  EXPECT_FALSE(skip->activeSelf());
  EXPECT_TRUE(close->activeSelf());
  ASSERT_TRUE(h->FullScreenVideoPromoImage->texture);
  EXPECT_EQ(h->FullScreenVideoPromoImage->texture, h->FullScreenTexture);  // the still stays

  h->CloseFullScreenAd();
  EXPECT_FALSE(close->activeSelf());
  EXPECT_FALSE(h->FullScreenVideoPromoImage->gameObject()->activeSelf());

  // A stop ends it too: close shown, skip hidden.
  h->PlayFullScreenPromoVideo();
  EXPECT_FALSE(close->activeSelf());
  w.Frames(2, 0.25);
  h->StopFullScreenVideoPromo();
  EXPECT_TRUE(close->activeSelf());
  EXPECT_FALSE(skip->activeSelf());
  EXPECT_FALSE(h->FullScreenPromoPlayer->isPlaying());
}

}  // namespace
}  // namespace hl

namespace hl {
namespace {

TEST(VideoCrossPromotionHandlerTest, FullScreenWithoutADownloadedVideoStillEndsWithItsCloseControl) {
  struct Row {
    const char* name;
    bool descriptor;
    const char* video;  // cached file content; null: none
  };
  const Row rows[] = {{"no descriptor", false, nullptr}, {"video missing", true, nullptr}, {"not a video", true, "junk"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PromoWorld w;
    if (row.descriptor) w.PutCache("VideoCrossPromotion.json", Descriptor(w, 1, {{"Yes", "No"}}));
    if (row.video) w.PutCache("VideoCrossPromo_0.mp4", row.video);
    w.world->app().SetSetting("reachable", "no");
    auto* h = MakeVideoPromotion(*w.world, w.Url("video.json"));
    w.Frames(2);
    h->PlayFullScreenPromoVideo();
    w.Frames(6 * 60, 1.0 / 60.0);  // longer than the built-in clip
    EXPECT_FALSE(h->isFullScreenPlaying);
    EXPECT_TRUE(h->FullScreenAdCloseButton->gameObject()->activeSelf());
    h->FullScreenVideoPromoImage->gameObject()->GetComponent<UiButton>()->Click();
    if (!row.video) {
      // Nothing downloaded: the publisher's own clip, whose picture opens the account page.
      EXPECT_EQ(h->FullScreenPromoPlayer->source, VideoPlayback::Source::Clip);
      EXPECT_EQ(w.world->app().openedLinks().back(), h->AccountURL);
    }
  }
}

// A clip whose item has no still (or a broken one) ends on the built-in
// promotion's picture, never on an empty page.
TEST(VideoCrossPromotionHandlerTest, AFullScreenClipWithoutAStillEndsOnTheBuiltInPicture) {
  for (bool brokenStill : {false, true}) {
    SCOPED_TRACE(brokenStill ? "broken still" : "no still");
    PromoWorld w;
    w.PutCache("VideoCrossPromotion.json", Descriptor(w, 1, {{"Yes", "No", brokenStill ? "" : "-"}}));
    PutCachedMedia(w, "VideoCrossPromo_0.mp4", promotest::ClipBytes(w.site, 4, 10));
    if (brokenStill) PutCachedMedia(w, "Promo_0.png", "<html>not a picture</html>");
    w.world->app().SetSetting("reachable", "no");
    auto* h = MakeVideoPromotion(*w.world, w.Url("video.json"));
    h->LbwIcon = std::make_shared<RenderTexture>(promotest::Solid(4, 4, 1, 2, 3));
    w.Frames(2);
    h->PlayFullScreenPromoVideo();
    w.Frames(20, 0.1);  // past the end
    EXPECT_FALSE(h->isFullScreenPlaying);
    EXPECT_TRUE(h->FullScreenAdCloseButton->gameObject()->activeSelf());
    EXPECT_EQ(h->FullScreenVideoPromoImage->texture, h->LbwIcon);
    // A broken still is forgotten, so the next start fetches it again.
    EXPECT_FALSE(h->records().Find("Promo_0.png"));
  }
}

}  // namespace
}  // namespace hl
