// Paths of the video-promotion cache and its pictures.
#include "promo/VideoCrossPromoUtils.h"

#include "platform/storage/DataFiles.h"
#include "promo/SelfCrossPromoUtils.h"

namespace hl::Velmora::SelfCrossPromo {

// Builds the file paths of the video-promotion cache and loads its pictures. Files are named by
// item position and placed in the data folder that SelfCrossPromoUtils supplies, so the two caches
// share a folder and differ only in file names. Picture loading is passed on to
// SelfCrossPromoUtils too.
std::string VideoCrossPromoUtils::GetSettingsFilePath() {
  return DataFiles::Join(SelfCrossPromoUtils::PersistentDataPath(), MORE_APPS_FILENAME);
}

bool VideoCrossPromoUtils::ConfigFileExists() { return DataFiles::Exists(GetSettingsFilePath()); }

PromoCacheFile VideoCrossPromoUtils::VideoFile(int index) {
  return SelfCrossPromoUtils::CacheFile("VideoCrossPromo_" + std::to_string(index) + ".mp4");
}

std::string VideoCrossPromoUtils::GetVideoPath(int index) { return VideoFile(index).path; }

std::optional<PromoCacheFile> VideoCrossPromoUtils::ImagesFile(int index, ImageType imageType) {
  // Stays null for a value outside the enum, which the switch lets through without a case.
  const char* prefix = nullptr;
  switch (imageType) {
    case ImageType::Icon: prefix = "Icon_"; break;
    case ImageType::Promo: prefix = "Promo_"; break;
  }
  if (!prefix) return std::nullopt;
  return SelfCrossPromoUtils::CacheFile(prefix + std::to_string(index) + ".png");
}

std::optional<std::string> VideoCrossPromoUtils::GetImagesPath(int index, ImageType imageType) {
  std::optional<PromoCacheFile> file = ImagesFile(index, imageType);
  if (!file) return std::nullopt;
  return file->path;
}

RenderTexturePtr VideoCrossPromoUtils::LoadPNG(const std::string& filePath, std::function<void(bool)> done) {
  return SelfCrossPromoUtils::LoadPNG(filePath, std::move(done));
}

// For index 3 and Icon this loads Icon_3.png. No callback is passed, so the caller is not told
// when decoding fails.
RenderTexturePtr VideoCrossPromoUtils::GetTexture(int index, ImageType imageType) {
  std::optional<std::string> path = GetImagesPath(index, imageType);
  return path ? LoadPNG(*path) : nullptr;
}

}  // namespace hl::Velmora::SelfCrossPromo
