// Both handlers against a local HTTP server with faults on demand, on the
// descriptor and on one media file: after every fault the cache holds
// exactly the old state or the complete new one, file by file, never a part
// of a file, and the next launch without the fault goes on from there.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "tests/platform/net/TestHttpServer.h"
#include "tests/promo/PromoTestKit.h"

namespace hl {
namespace {

using promotest::PromoWorld;
using test::HttpRoute;
using test::TestHttpServer;
using Files = std::map<std::string, std::string>;

constexpr std::size_t kCap = 64 << 10;

struct Fault {
  const char* name;
  bool refused;                             // the address is one where nothing listens
  std::function<HttpRoute(std::string)> route;  // given the good body
  bool arrives;                             // the resource still arrives whole
  bool descriptorOnly;
};

const std::vector<Fault>& Faults() {
  static const std::vector<Fault> faults = {
      {"404", false, [](std::string) { return HttpRoute::Status(404, "<html>not here</html>"); }, false, false},
      {"500", false, [](std::string) { return HttpRoute::Status(500, "{\"Version\": 99}"); }, false, false},
      {"refused", true, nullptr, false, false},
      {"stall", false, [](std::string b) { return HttpRoute::StallAfter(b, b.size() / 2, 3.0); }, false, false},
      {"cut body", false, [](std::string b) { return HttpRoute::CutShortBody(b, b.size() / 2); }, false, false},
      {"oversized", false, [](std::string) { return HttpRoute::Ok(std::string(kCap * 2, 'x')); }, false, false},
      {"oversized without length", false, [](std::string) { return HttpRoute::NoLengthBody(std::string(kCap * 2, 'x')); },
       false, false},
      {"malformed JSON", false, [](std::string b) { return HttpRoute::Ok(b.substr(0, b.size() - 3)); }, false, true},
      // A list that is missing or no list is a malformed descriptor, not an
      // empty one that would prune the whole cache.
      {"list key misspelt", false,
       [](std::string b) { return HttpRoute::Ok(b.replace(b.find("AppsList-Android"), 16, "AppList-Android!")); },
       false, true},
      {"list not an array", false,
       [](std::string) { return HttpRoute::Ok(R"({"Version": 9, "AppsList-Android": {"0": {}}})"); }, false, true},
      {"trickle", false, [](std::string b) { return HttpRoute::TrickleBody(b, b.size() / 4 + 1, 0.05); }, true, false},
      // Answers that arrive whole but are not the file: never cached.
      {"HTML page with 200", false, [](std::string) { return HttpRoute::Ok("<html><body>Sign in</body></html>", "text/html"); },
       false, false},
      {"file cut short at the source", false, [](std::string b) { return HttpRoute::Ok(b.substr(0, b.size() * 2 / 3)); },
       false, false},
  };
  return faults;
}

// Every file of the data folder, temporary ones included, media by their
// tags; the records of which item each file belongs to are left out.
Files Snapshot(const std::string& folder) {
  Files out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    std::string name = e.path().filename().string();
    if (name.find(".records.json") != std::string::npos) continue;
    out[name] = promotest::Tagged(DataFiles::Read(e.path().string()).value_or("<unreadable>"));
  }
  return out;
}

HttpDownloadOptions ShortTimeouts() {
  HttpDownloadOptions o;
  o.connectTimeout = 1.0;
  o.stallTimeout = 0.4;
  o.maxBytes = kCap;
  return o;
}

// One handler's old cache, new server state and expected new cache.
struct Case {
  std::string descriptorPath = "/promo.json";
  std::string mediaPath;  // the media file that gets the fault
  std::string mediaCacheName;
  std::function<std::string(const std::string& mediaUrl, const std::string& base, int version)> descriptor;
  struct Medium {
    std::string path, name, id;  // server path, cache name, the item's id
  };
  std::vector<Medium> media;
  std::string cacheDescriptorName;
  std::string recordsName;
  std::function<void(World&, const std::string& url)> make;
};

void RunMatrix(const Case& c) {
  for (const Fault& fault : Faults()) {
    for (bool onDescriptor : {true, false}) {
      if (fault.descriptorOnly && !onDescriptor) continue;
      SCOPED_TRACE(std::string(fault.name) + (onDescriptor ? " on the descriptor" : " on " + c.mediaPath));
      TestHttpServer server;
      ASSERT_TRUE(server.ok());
      PromoWorld w;
      std::string faultPath = onDescriptor ? c.descriptorPath : c.mediaPath;
      std::string faultUrl = fault.refused ? TestHttpServer::RefusedUrl(faultPath) : server.Url(faultPath);
      std::string mediaUrl = !onDescriptor ? faultUrl : server.Url(c.mediaPath);

      // The old state: version 1, every media file "old".
      Files old;
      old[c.cacheDescriptorName] = c.descriptor(mediaUrl, server.Url(""), 1);
      // A whole old cache: every file recorded as its item's.
      w.PutCache(c.cacheDescriptorName, old[c.cacheDescriptorName]);
      for (auto& [path, name, id] : c.media) {
        old[name] = "old " + name;
        w.PutCache(name, old[name], c.recordsName, 1, id, path == c.mediaPath ? mediaUrl : server.Url(path));
      }

      // The new state on the server: version 2, every file "new".
      Files fresh;
      std::string newDescriptor = c.descriptor(mediaUrl, server.Url(""), 2);
      fresh[c.cacheDescriptorName] = newDescriptor;
      server.Serve(c.descriptorPath, newDescriptor);
      for (auto& [path, name, id] : c.media) {
        fresh[name] = "new " + name;
        server.Serve(path, promotest::MediaFor(name, fresh[name]));
      }
      if (!fault.refused)
        server.Fault(faultPath, fault.route(onDescriptor ? newDescriptor
                                                         : promotest::MediaFor(c.mediaCacheName, fresh[c.mediaCacheName])));

      std::string descriptorUrl = onDescriptor ? faultUrl : server.Url(c.descriptorPath);
      c.make(*w.world, descriptorUrl);
      for (int i = 0; i < 120; ++i) w.Frames(1);

      Files after = Snapshot(w.data);
      for (auto& [name, bytes] : after) {
        EXPECT_FALSE(DataFiles::IsTemporaryName(name)) << name;
        bool whole = bytes == old[name] || bytes == fresh[name];
        EXPECT_TRUE(whole) << name << " holds " << bytes.substr(0, 40);
      }
      if (onDescriptor && !fault.arrives) {
        EXPECT_EQ(after, old);
      } else {
        // The new descriptor and every other file replaced; the faulty file
        // new when it arrived whole, else the earlier one left in place.
        Files expected = fresh;
        if (!fault.arrives) expected[c.mediaCacheName] = old[c.mediaCacheName];
        EXPECT_EQ(after, expected);
      }

      // The game goes on: a later launch without the fault accepts the new
      // descriptor when the first one could not, and completes an update
      // that a media fault cut short, though the version is the same.
      if (fault.refused && !onDescriptor) continue;  // the listed address itself is the fault
      server.Serve(c.descriptorPath, newDescriptor);
      for (auto& [path, name, id] : c.media) server.Serve(path, promotest::MediaFor(name, fresh[name]));
      w.Launch();
      c.make(*w.world, server.Url(c.descriptorPath));
      for (int i = 0; i < 90; ++i) w.Frames(1);
      EXPECT_EQ(Snapshot(w.data), fresh);
    }
  }
}

TEST(PromoFaultMatrixTest, MoreAppsPageKeepsAWholeCache) {
  Case c;
  c.mediaPath = "/icon0.png";
  c.mediaCacheName = "SelfCrossPromo_0.png";
  c.cacheDescriptorName = "Velmora_SelfCrossPromo.json";
  c.recordsName = SelfCrossPromotionHandler::RECORDS_FILENAME;
  c.media = {{"/icon0.png", "SelfCrossPromo_0.png", "com.a"}, {"/icon1.png", "SelfCrossPromo_1.png", "com.b"}};
  c.descriptor = [](const std::string& iconUrl, const std::string& base, int version) {
    Json list = Json::array({{{"AppTitle", "A"}, {"IconUrl", iconUrl}, {"Id", "com.a"}},
                             {{"AppTitle", "B"}, {"IconUrl", base + "/icon1.png"}, {"Id", "com.b"}}});
    return Json{{"Version", version}, {"AppsList-Android", list}}.dump();
  };
  c.make = [](World& world, const std::string& url) {
    promotest::MakeMoreAppsPanel(world, url)->DownloadOptions = ShortTimeouts();
  };
  RunMatrix(c);
}

TEST(PromoFaultMatrixTest, VideoPromotionKeepsAWholeCache) {
  Case c;
  c.mediaPath = "/video0.mp4";
  c.mediaCacheName = "VideoCrossPromo_0.mp4";
  c.cacheDescriptorName = "VideoCrossPromotion.json";
  c.recordsName = VideoCrossPromotionHandler::RECORDS_FILENAME;
  c.media = {{"/video0.mp4", "VideoCrossPromo_0.mp4", "com.a"}, {"/icon0.png", "Icon_0.png", "com.a"},
             {"/still0.png", "Promo_0.png", "com.a"}, {"/video1.mp4", "VideoCrossPromo_1.mp4", "com.b"}};
  c.descriptor = [](const std::string& videoUrl, const std::string& base, int version) {
    // The other addresses are on the test server whatever the fault.
    Json list = Json::array({{{"AppTitle", "A"}, {"VideoURL", videoUrl}, {"IconURL", "@/icon0.png"},
                              {"LoadingImageURL", "@/still0.png"}, {"Id", "com.a"}, {"IsFullScreen", "Yes"},
                              {"IsLoading", "Yes"}},
                             {{"AppTitle", "B"}, {"VideoURL", "@/video1.mp4"}, {"Id", "com.b"}}});
    std::string text = Json{{"Version", version}, {"AppsList-Android", list}}.dump();
    for (std::size_t at; (at = text.find("@/")) != std::string::npos;) text.replace(at, 1, base);
    return text;
  };
  c.make = [](World& world, const std::string& url) {
    auto* h = promotest::MakeVideoPromotion(world, url);
    h->DownloadOptions = ShortTimeouts();
  };
  RunMatrix(c);
}

TEST(PromoFaultMatrixTest, ARemoteDescriptorCannotMakeEitherHandlerReadLocalFiles) {
  TestHttpServer server;
  ASSERT_TRUE(server.ok());
  PromoWorld w;
  std::string local = w.Put("secret.txt", "local file");
  server.Serve("/icon.png", promotest::TaggedPng("icon"));
  Json list = Json::array({{{"AppTitle", "A"}, {"IconUrl", local}, {"IconURL", local}, {"VideoURL", local},
                            {"LoadingImageURL", local}, {"IsLoading", "Yes"}, {"Id", "com.a"}},
                           {{"AppTitle", "B"}, {"IconUrl", server.Url("/icon.png")}, {"Id", "com.b"}}});
  server.Serve("/promo.json", Json{{"Version", 1}, {"AppsList-Android", list}}.dump());
  promotest::MakeMoreAppsPanel(*w.world, server.Url("/promo.json"));
  promotest::MakeVideoPromotion(*w.world, server.Url("/promo.json"));
  w.Frames(60);
  for (auto& [name, bytes] : Snapshot(w.data)) EXPECT_NE(bytes, "local file") << name;
  EXPECT_EQ(w.CacheFile("SelfCrossPromo_1.png"), "icon");
  EXPECT_TRUE(Log::Contains("SelfCrossPromo: WWW error: a local file address listed by a remote descriptor"));
}

}  // namespace
}  // namespace hl
