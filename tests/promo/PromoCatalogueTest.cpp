// The sample catalogue the build renders: both descriptors read by the
// handlers' rules, every address a file of the catalogue, and the media
// real pictures and clips of the sizes the renderer draws.
#include <gtest/gtest.h>

#include "platform/image/RenderImageFile.h"
#include "platform/storage/DataFiles.h"
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoPlayback.h"
#include "promo/PromoRunner.h"
#include "promo/SelfCrossPromotionHandler.h"
#include "promo/VideoCrossPromotionHandler.h"

namespace hl {
namespace {

std::string Catalogue(const std::string& name) {
  return DataFiles::Read(DataFiles::Join(PromoRunner::CatalogueFolder(), name)).value_or("");
}

TEST(PromoCatalogueTest, DescriptorsListDecodableMediaWithTheCataloguesFlags) {
  auto more = SelfCrossPromotionHandler::parseResponse(Catalogue("more_apps.json"));
  auto video = VideoCrossPromotionHandler::parseResponse(Catalogue("video_promo.json"));
  ASSERT_TRUE(more && video);
  EXPECT_EQ(more->AppsCount, 5);
  ASSERT_EQ(video->AppsCount, 5);

  for (const auto& item : more->Items) {
    SCOPED_TRACE(item.AppTitle.value_or("?"));
    auto icon = RenderImageFile::LoadTexture(VideoPlayback::PathOf(item.IconUrl.value_or("")));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 128);
  }
  // Full screen, loading: the catalogue's flags as written, one item without any.
  const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> flags = {
      {"Yes", "Yes"}, {"No", "Yes"}, {"No", "No"}, {std::nullopt, std::nullopt}, {"Yes", "No"}};
  for (size_t i = 0; i < video->Items.size(); ++i) {
    const auto& item = video->Items[i];
    SCOPED_TRACE(item.AppTitle.value_or("?"));
    EXPECT_EQ(item.IsFullScreen, flags[i].first);
    EXPECT_EQ(item.IsLoading, flags[i].second);
    std::string error;
    auto clip = VideoDecoder::Open(VideoPlayback::PathOf(item.VideoURL.value_or("")), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->info().width, 160);
    EXPECT_EQ(clip->info().height, 90);
    EXPECT_EQ(clip->info().frameCount, 90u);
    if (item.LoadingImageURL != "-") {
      auto still = RenderImageFile::LoadTexture(VideoPlayback::PathOf(item.LoadingImageURL.value_or("")));
      ASSERT_TRUE(still);
      EXPECT_EQ(still->width(), 320);
    }
  }
  EXPECT_EQ(video->Items[3].LoadingImageURL, "-");
}

}  // namespace
}  // namespace hl
