// The native ad billboard over the simulated AdMob network: what it shows
// once an ad arrives, the star row, and a failed load.
#include "ads/AdmobNativeAd.h"

#include <gtest/gtest.h>

#include "ads/TestCalling.h"
#include "platform/ads/AdServer.h"
#include "platform/core/GameObject.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/UiText.h"
#include "tests/ads/AdsFixture.h"

namespace hl {
namespace {

// Runs the native ad billboard against a simulated AdMob server and checks what the player would
// see. The fixture puts the server's fill, its failure text and the rating in place before the
// world's first frame, then loads the scene and steps frames until the request has had time to
// come back. The tests read the result from the billboard's texts, renderers and star row, and
// from the debug panel or the engine log. A second request, a bare ad and a click then show which
// parts must stay as the scene had them.
struct Billboard {
  test::AdsWorld w;
  AdmobNativeAd* ad = nullptr;
  // A world whose AdMob network fills native ads (or not), with the rating
  // set, and the billboard's scene loaded and given a few seconds.
  Billboard(bool fill, const std::string& rating, bool debug = true)
      : w([&](World& world) {
          world.app().SetSetting("ads.debug", debug ? "1" : "0");
          AdServer& server = AdServer::Of(world);
          server.SetFill(AdNetwork::AdMob, AdFormat::Native, fill ? "yes" : "no");
          server.SetFailureMessage(AdNetwork::AdMob, AdFormat::Native, "No fill");
          world.app().SetSetting("ads.native.rating", rating);
        }) {
    w.world->scenes().LoadScene("BillboardPreview");
    w.Frames(2);
    ad = w.world->FindObjectOfType<AdmobNativeAd>();
    // At 60 frames a second this is three seconds of game time for the load at start to succeed or
    // fail.
    w.Frames(180);
  }
  // Gives one character per star, in row order: '-' for a hidden star, '*' for one whose first
  // part has the active colour, '.' for the rest. Hiding is tested first, so a hidden star's
  // colour does not matter.
  std::string Stars() const {
    std::string s;
    for (const ModelRenderer* star : ad->Stars)
      s += !star->gameObject()->activeInHierarchy() ? '-' : star->parts[0].colour == ad->StarActiveColor ? '*' : '.';
    return s;
  }
  // Without a panel or its text element the result is empty, so counting lines in it gives 0
  // instead of reading through null.
  std::string AdsLog() {
    TestCalling* panel = w.world->FindObjectOfType<TestCalling>();
    return panel && panel->DebugText ? panel->DebugText->text : "";
  }
};

TEST(AdmobNativeAdTest, FillsTextsPicturesAndRegistersTheImageObjects) {
  Billboard b(true, "4.5");
  ASSERT_NE(b.ad, nullptr);
  ASSERT_TRUE(b.ad->unifiedNativeAdLoaded);
  const NativeAd& served = AdServer::Of(*b.w.world).nativeAd();
  EXPECT_EQ(b.ad->Title->text, served.headline);
  EXPECT_EQ(b.ad->ButtonTitle->text, served.callToAction);
  EXPECT_EQ(b.ad->Store->text, served.store);
  // The icon must be in both texture slots of the renderer; filling one alone fails here.
  for (const std::string& slot : {b.ad->IconRenderer->mainTexture, b.ad->IconRenderer->emissionTexture})
    EXPECT_EQ(slot, served.icon);
  ModelRenderer* image = b.ad->ArrayTexture[0]->GetComponent<ModelRenderer>();
  EXPECT_EQ(image->mainTexture, served.images[0]);
  EXPECT_EQ(image->emissionTexture, served.images[0]);
  // The whole list of pictures is kept, although just the first is put on the image object checked
  // above.
  EXPECT_EQ(b.ad->LTextureImages, served.images);
  EXPECT_EQ(b.ad->adLoader->nativeImageObjects(), std::vector<std::string>{"NativeImage"});
}

// Star i (from 0) lights while i < rating; no rating or 0 hides the row.
TEST(AdmobNativeAdTest, StarRowFollowsTheRating) {
  struct Case { const char* rating; const char* stars; };
  // With "3.2", stars 0 to 3 are below the rating, so four light up; with "4.0", star 4 is not
  // below 4 and stays dark. "0.5" still lights star 0.
  for (const Case& c : {Case{"5", "*****"}, Case{"4.0", "****."}, Case{"3.2", "****."}, Case{"0.5", "*...."},
                        Case{"0", "-----"}, Case{"none", "-----"}}) {
    Billboard b(true, c.rating);
    EXPECT_EQ(b.Stars(), c.stars) << "rating " << c.rating;
  }
}

TEST(AdmobNativeAdTest, FailedLoadGoesToTheDebugLogOnlyWhenAsked) {
  // Counts failure lines by searching again from one character past the last hit. The first hit
  // must carry the server's message; later hits match on the shorter text.
  auto count = [](const std::string& log) {
    int n = 0;
    for (std::size_t at = log.find("Native ad failed to load: No fill"); at != std::string::npos;
         at = log.find("Native ad failed to load", at + 1))
      ++n;
    return n;
  };
  for (bool debug : {true, false}) {
    Billboard b(false, "4");
    EXPECT_EQ(count(b.AdsLog()), 1) << "the load at start failed, and said so";
    // The flag changes after the load at start has failed, so it can affect the second request
    // alone: two lines with it on, still one with it off.
    b.ad->isDebug = debug;
    b.ad->RequestNativeAd();
    b.w.Frames(600);  // past the network's wait after a failure
    EXPECT_FALSE(b.ad->unifiedNativeAdLoaded);
    EXPECT_EQ(b.ad->Title->text, "Your ad here") << "the scene's own text stays";
    EXPECT_EQ(count(b.AdsLog()), debug ? 2 : 1) << b.AdsLog();
  }
}

// An ad without pictures fills the texts and keeps the billboard's own
// pictures, with a line each.
TEST(AdmobNativeAdTest, AnAdWithoutIconOrImageKeepsTheBoardsOwnPictures) {
  test::AdsWorld w([](World& world) {
    AdServer& server = AdServer::Of(world);
    server.SetFill(AdNetwork::AdMob, AdFormat::Native, "yes");
    // This is a copy, so the server goes on holding its full ad until SetNativeAd replaces it.
    NativeAd bare = server.nativeAd();
    bare.icon.clear();
    bare.images.clear();
    server.SetNativeAd(bare);
  });
  w.world->scenes().LoadScene("BillboardPreview");
  w.Frames(180);
  auto* ad = w.world->FindObjectOfType<AdmobNativeAd>();
  ASSERT_TRUE(ad && ad->unifiedNativeAdLoaded);
  EXPECT_EQ(ad->Title->text, AdServer::Of(*w.world).nativeAd().headline);
  EXPECT_EQ(ad->Store->text, AdServer::Of(*w.world).nativeAd().store);
  // Matches on the end of the path, so whatever folder stands before it makes no difference.
  EXPECT_NE(ad->IconRenderer->mainTexture.find("billboard/icon.png"), std::string::npos);
  EXPECT_NE(ad->ArrayTexture[0]->GetComponent<ModelRenderer>()->mainTexture.find("billboard/image.png"),
            std::string::npos);
  EXPECT_TRUE(ad->adLoader->nativeImageObjects().empty()) << "nothing to register";
  EXPECT_EQ(test::CountLog("AdmobNativeAd: the ad has no icon; the billboard keeps its own"), 1);
  EXPECT_EQ(test::CountLog("AdmobNativeAd: the ad has no image; the billboard keeps its own"), 1);
}

TEST(AdmobNativeAdTest, ClickWritesItsLineAndChangesNothing) {
  Billboard b(true, "3");
  std::string before = b.ad->Title->text + b.Stars() + b.ad->Store->text;
  // Drops the lines written while loading, so the count below covers the click alone.
  Log::Clear();
  b.ad->CallOp("OnClick");
  EXPECT_EQ(test::CountLog("Bilboard Button Clicked"), 1);
  EXPECT_EQ(b.ad->Title->text + b.Stars() + b.ad->Store->text, before);
}

}  // namespace
}  // namespace hl
