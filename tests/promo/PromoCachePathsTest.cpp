// Every file name of the two caches, directly in the data folder, and the
// pictures that load from them.
#include <gtest/gtest.h>

#include "promo/SelfCrossPromoUtils.h"
#include "promo/SelfCrossPromotionHandler.h"
#include "promo/VideoCrossPromotionHandler.h"
#include "promo/VideoCrossPromoUtils.h"
#include "tests/promo/PromoMedia.h"
#include "tests/promo/PromoTestKit.h"

namespace hl {
namespace {

using namespace Velmora::SelfCrossPromo;
using ImageType = VideoCrossPromoUtils::ImageType;

TEST(PromoCachePathsTest, EveryCacheFileNameLiesInTheDataFolder) {
  promotest::PromoWorld w;
  const std::string d = w.data + "/";
  const std::pair<std::string, std::string> rows[] = {
      {SelfCrossPromoUtils::GetSettingsFilePath(), "Velmora_SelfCrossPromo.json"},
      {SelfCrossPromoUtils::GetImagePath(3), "SelfCrossPromo_3.png"},
      {SelfCrossPromoUtils::GetImagePath(12), "SelfCrossPromo_12.png"},
      {VideoCrossPromoUtils::GetSettingsFilePath(), "VideoCrossPromotion.json"},
      {VideoCrossPromoUtils::GetVideoPath(0), "VideoCrossPromo_0.mp4"},
      {*VideoCrossPromoUtils::GetImagesPath(7, ImageType::Icon), "Icon_7.png"},
      {*VideoCrossPromoUtils::GetImagesPath(7, ImageType::Promo), "Promo_7.png"},
      {NativeAdsUtils::GetSettingsFilePath(), "Velmora_NativeAds.json"},
      {NativeAdsUtils::GetImagePath(2), "NativeAds_2.png"},
  };
  for (auto& [path, name] : rows) EXPECT_EQ(path, d + name);
  EXPECT_FALSE(VideoCrossPromoUtils::GetImagesPath(7, static_cast<ImageType>(2)));
  EXPECT_FALSE(VideoCrossPromoUtils::GetTexture(7, static_cast<ImageType>(2)));

  EXPECT_FALSE(SelfCrossPromoUtils::ConfigFileExists());
  w.PutCache("Velmora_SelfCrossPromo.json", "{}");
  EXPECT_TRUE(SelfCrossPromoUtils::ConfigFileExists());
  EXPECT_FALSE(VideoCrossPromoUtils::ConfigFileExists());
}

// A read descriptor's items carry the files of their list position, which
// the handlers use from then on.
TEST(PromoCachePathsTest, ReadItemsCarryTheCacheFilesOfTheirPosition) {
  promotest::PromoWorld w;
  const std::string d = w.data + "/";
  const std::string json =
      R"({"Version": 2, "AppsList-Android": [{"Id": "com.a"}, {"Id": "com.b"}, {"Id": "com.c"}]})";
  auto more = SelfCrossPromotionHandler::parseResponse(json);
  auto video = VideoCrossPromotionHandler::parseResponse(json);
  ASSERT_TRUE(more && video);
  ASSERT_EQ(more->Items.size(), 3u);
  ASSERT_EQ(video->Items.size(), 3u);
  EXPECT_EQ(more->Items[2].IconFile, d + "SelfCrossPromo_2.png");
  const auto& files = video->Items[1].Files;
  EXPECT_EQ(files.Video, d + "VideoCrossPromo_1.mp4");
  EXPECT_EQ(files.Icon, d + "Icon_1.png");
  EXPECT_EQ(files.Promo, d + "Promo_1.png");
}

TEST(PromoCachePathsTest, CachedPicturesLoadAsTexturesAndSpritesOfTheirOwn) {
  promotest::PromoWorld w;
  EXPECT_FALSE(SelfCrossPromoUtils::LoadPNG(SelfCrossPromoUtils::GetImagePath(0)));  // missing
  EXPECT_TRUE(SelfCrossPromoUtils::GetSprite(0).empty());
  w.PutCache("SelfCrossPromo_0.png", promotest::PngBytes(w.site, 77));
  w.PutCache("SelfCrossPromo_1.png", "not a picture");
  EXPECT_FALSE(SelfCrossPromoUtils::LoadPNG(SelfCrossPromoUtils::GetImagePath(1)));

  RenderTexturePtr texture = SelfCrossPromoUtils::LoadPNG(SelfCrossPromoUtils::GetImagePath(0));
  ASSERT_TRUE(texture);
  PromoSprite sprite = SelfCrossPromoUtils::SpriteFromTex2d(texture);
  ASSERT_FALSE(sprite.empty());
  EXPECT_NE(sprite.texture, texture);  // a copy
  EXPECT_EQ(sprite.texture->bitmap().rgba, texture->bitmap().rgba);
  EXPECT_EQ(sprite.rect, glm::vec4(0.0f, 0.0f, 8.0f, 8.0f));
  EXPECT_EQ(sprite.pivot, glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(sprite.pixelsPerUnit, 40.0f);

  w.PutCache("Promo_4.png", promotest::PngBytes(w.site, 9));
  EXPECT_TRUE(VideoCrossPromoUtils::GetTexture(4, ImageType::Promo));
  EXPECT_FALSE(VideoCrossPromoUtils::GetTexture(4, ImageType::Icon));
}

}  // namespace
}  // namespace hl
