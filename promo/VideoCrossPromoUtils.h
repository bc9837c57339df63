// Paths and cached pictures of the video-promotion cache: the descriptor,
// each item's video, icon and promotion still, by item position.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/image/RenderTexture.h"
#include "promo/PromoCacheFile.h"

namespace hl::Velmora::SelfCrossPromo {

class VideoCrossPromoUtils {
 public:
  enum class ImageType { Icon = 0, Promo = 1 };

  static constexpr const char* MORE_APPS_FILENAME = "VideoCrossPromotion.json";

  static std::string GetSettingsFilePath();
  static bool ConfigFileExists();
  // The video file of the item at `index` ("VideoCrossPromo_" + index + ".mp4").
  static PromoCacheFile VideoFile(int index);
  static std::string GetVideoPath(int index);
  // Its icon ("Icon_" + index + ".png") or still ("Promo_" + index +
  // ".png"); none for a value that is neither Icon nor Promo.
  static std::optional<PromoCacheFile> ImagesFile(int index, ImageType imageType);
  static std::optional<std::string> GetImagesPath(int index, ImageType imageType);
  // As SelfCrossPromoUtils::LoadPNG (decoded off the main thread).
  static RenderTexturePtr LoadPNG(const std::string& filePath, std::function<void(bool)> done = nullptr);
  static RenderTexturePtr GetTexture(int index, ImageType imageType);
};

}  // namespace hl::Velmora::SelfCrossPromo
