// Paths and cached pictures of the more-apps cache. Every file lies directly
// in the persistent data folder; an icon is tied to its item by the item's
// position in the cached descriptor.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/image/RenderTexture.h"
#include "promo/PromoCacheFile.h"
#include "promo/PromoSprite.h"

namespace hl::Velmora::SelfCrossPromo {

class SelfCrossPromoUtils {
 public:
  static constexpr const char* MORE_APPS_FILENAME = "Velmora_SelfCrossPromo.json";

  // The world's persistent data folder ("" when the world has none).
  static std::string PersistentDataPath();
  // Whether there is a folder to cache in. Without one every path is empty
  // and the handlers neither download nor write (one line says so).
  static bool HasDataFolder();
  static std::string GetSettingsFilePath();
  static bool ConfigFileExists();
  // The cache file of that name in the data folder.
  static PromoCacheFile CacheFile(std::string name);
  // The icon file of the item at `index` ("SelfCrossPromo_" + index + ".png").
  static PromoCacheFile ImageFile(int index);
  static std::string GetImagePath(int index);
  // The picture of a cached file: a texture that its pixels fill once
  // decoded (off the main thread, in a later frame); none when the file
  // does not exist or failed to decode before in this run. `done` hears
  // whether it decoded.
  static RenderTexturePtr LoadPNG(const std::string& filePath, std::function<void(bool)> done = nullptr);
  // A sprite over the whole texture, pivot at the centre, 40 pixels a
  // unit; an empty sprite for no texture. Its rectangle is the texture's
  // size when taken (zero while the picture is still being decoded).
  static PromoSprite SpriteFromTex2d(const RenderTexturePtr& texture);
  static PromoSprite GetSprite(int index);
};

// The file names of the native-ads cache, which shares the more-apps format
// and takes no part in the promotions of this game.
class NativeAdsUtils {
 public:
  static constexpr const char* MORE_APPS_FILENAME = "Velmora_NativeAds.json";
  static std::string GetSettingsFilePath();
  static std::string GetImagePath(int index);
};

}  // namespace hl::Velmora::SelfCrossPromo
