// Every file name of the two caches, directly in the data folder, and the
// pictures that load from them.
#include <gtest/gtest.h>

#include "promo/SelfCrossPromoUtils.h"
#include "promo/SelfCrossPromotionHandler.h"
#include "promo/VideoCrossPromoUtils.h"
#include "promo/VideoCrossPromotionHandler.h"
#include "platform/core/Log.h"
#include "platform/image/RenderImageLoader.h"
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

// The handlers use the files an item was read with: those of its position,
// under the names that caches stored by earlier runs hold.
TEST(PromoCachePathsTest, ParsedItemsCarryTheFilesOfTheirPosition) {
  promotest::PromoWorld w;
  std::string list;
  for (int i = 0; i < 13; ++i) list += std::string(i ? "," : "") + R"({"Id": "com.a)" + std::to_string(i) + "\"}";
  const std::string json = R"({"Version": 1, "AppsList-Android": [)" + list + "]}";
  auto self = SelfCrossPromotionHandler::parseResponse(json);
  auto video = VideoCrossPromotionHandler::parseResponse(json);
  ASSERT_TRUE(self && video);
  using Media = VideoCrossPromotionHandler::Media;
  const std::pair<PromoCacheFile, std::string> rows[] = {
      {self->Items[0].IconFile, "SelfCrossPromo_0.png"},
      {self->Items[12].IconFile, "SelfCrossPromo_12.png"},
      {video->Items[0].File(Media::Video), "VideoCrossPromo_0.mp4"},
      {video->Items[3].File(Media::Icon), "Icon_3.png"},
      {video->Items[12].File(Media::Promo), "Promo_12.png"},
  };
  for (auto& [file, name] : rows) {
    EXPECT_EQ(file.name, name);
    EXPECT_EQ(file.path, w.data + "/" + name);
  }
}

// A PNG whose header claims `width` x `height` and which ends after it, as
// a bomb or a file cut short does.
std::string HugePngHeader(uint32_t width, uint32_t height) {
  std::string ihdr = promotest::Be32(width) + promotest::Be32(height) + std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + promotest::PngChunk("IHDR", ihdr) +
         promotest::PngChunk("IDAT", std::string(1 << 16, '\0'));
}

TEST(PromoCachePathsTest, CachedPicturesDecodeOffTheMainThreadAndFailuresAreRemembered) {
  promotest::PromoWorld w;
  EXPECT_FALSE(SelfCrossPromoUtils::LoadPNG(SelfCrossPromoUtils::GetImagePath(0)));  // missing
  EXPECT_TRUE(SelfCrossPromoUtils::GetSprite(0).empty());
  w.PutCache("SelfCrossPromo_0.png", promotest::PngBytes(w.site, 77));
  DataFiles::Write(SelfCrossPromoUtils::GetImagePath(1), "<html>not a picture</html>");
  DataFiles::Write(SelfCrossPromoUtils::GetImagePath(2), HugePngHeader(20000, 20000));

  // The texture comes at once and its pixels a frame or two later (asked
  // outside a frame as here; one frame when asked in a frame).
  RenderTexturePtr texture = SelfCrossPromoUtils::LoadPNG(SelfCrossPromoUtils::GetImagePath(0));
  ASSERT_TRUE(texture);
  PromoSprite sprite = SelfCrossPromoUtils::SpriteFromTex2d(texture);
  EXPECT_TRUE(texture->empty());
  w.Frames(2);
  ASSERT_FALSE(texture->empty());
  EXPECT_EQ(texture->width(), 8);
  EXPECT_EQ(sprite.texture, texture);  // filled in place, no copy
  EXPECT_EQ(sprite.pivot, glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(sprite.pixelsPerUnit, 40.0f);
  EXPECT_EQ(SelfCrossPromoUtils::SpriteFromTex2d(texture).rect, glm::vec4(0.0f, 0.0f, 8.0f, 8.0f));

  // A broken file and a 20000 x 20000 header: one line each, never inflated,
  // and not decoded again in this run.
  Log::Clear();
  int told = 0;
  RenderTexturePtr broken = SelfCrossPromoUtils::LoadPNG(SelfCrossPromoUtils::GetImagePath(1), [&](bool ok) { told += !ok; });
  RenderTexturePtr huge = SelfCrossPromoUtils::LoadPNG(SelfCrossPromoUtils::GetImagePath(2), [&](bool ok) { told += !ok; });
  w.Frames(2);
  EXPECT_EQ(told, 2);
  EXPECT_TRUE(broken->empty());
  EXPECT_TRUE(huge->empty());
  EXPECT_TRUE(Log::Contains("a picture of 20000 x 20000 is larger than 4096 x 4096"));
  EXPECT_EQ(Log::Lines().size(), 2u);
  for (int i = 0; i < 30; ++i) {
    EXPECT_FALSE(SelfCrossPromoUtils::LoadPNG(SelfCrossPromoUtils::GetImagePath(2)));
    w.Frames(1);
  }
  EXPECT_EQ(Log::Lines().size(), 2u);
  EXPECT_EQ(RenderImageLoader::Of(*w.world).decoded(), 1u);
  // A file replaced since is tried again.
  w.PutCache("SelfCrossPromo_2.png", promotest::PngBytes(w.site, 5));
  EXPECT_TRUE(SelfCrossPromoUtils::LoadPNG(SelfCrossPromoUtils::GetImagePath(2)));

  w.PutCache("Promo_4.png", promotest::PngBytes(w.site, 9));
  EXPECT_TRUE(VideoCrossPromoUtils::GetTexture(4, ImageType::Promo));
  EXPECT_FALSE(VideoCrossPromoUtils::GetTexture(4, ImageType::Icon));
}

}  // namespace
}  // namespace hl
