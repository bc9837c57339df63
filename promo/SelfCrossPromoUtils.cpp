// Paths of the more-apps cache and its pictures.
#include "promo/SelfCrossPromoUtils.h"

#include "platform/core/World.h"
#include "platform/image/RenderImageFile.h"
#include "platform/image/RenderImageLoader.h"
#include "platform/storage/DataFiles.h"

namespace hl::Velmora::SelfCrossPromo {

std::string SelfCrossPromoUtils::PersistentDataPath() {
  World* world = World::Current();
  return world ? world->options().dataFolder : "";
}

bool SelfCrossPromoUtils::HasDataFolder() { return !PersistentDataPath().empty(); }

std::string SelfCrossPromoUtils::GetSettingsFilePath() {
  return DataFiles::Join(PersistentDataPath(), MORE_APPS_FILENAME);
}

bool SelfCrossPromoUtils::ConfigFileExists() { return DataFiles::Exists(GetSettingsFilePath()); }

PromoCacheFile SelfCrossPromoUtils::CacheFile(std::string name) {
  std::string path = DataFiles::Join(PersistentDataPath(), name);
  return {std::move(name), std::move(path)};
}

PromoCacheFile SelfCrossPromoUtils::ImageFile(int index) {
  return CacheFile("SelfCrossPromo_" + std::to_string(index) + ".png");
}

std::string SelfCrossPromoUtils::GetImagePath(int index) { return ImageFile(index).path; }

RenderTexturePtr SelfCrossPromoUtils::LoadPNG(const std::string& filePath, std::function<void(bool)> done) {
  if (!DataFiles::Exists(filePath)) return nullptr;
  World* world = World::Current();
  if (!world) return RenderImageFile::LoadTexture(filePath);
  // Decoded off the main thread; the texture fills in a later frame. A
  // file that failed once in this run is not decoded again.
  return RenderImageLoader::Of(*world).Load(filePath, std::move(done));
}

PromoSprite SelfCrossPromoUtils::SpriteFromTex2d(const RenderTexturePtr& texture) {
  PromoSprite sprite;
  if (!texture) return sprite;
  // LoadPNG gives every caller a texture of its own, filled once when its
  // picture is decoded: the sprite shows that texture rather than a copy,
  // which would be taken before the pixels arrive (and double the memory).
  sprite.texture = texture;
  sprite.rect = {0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  sprite.pivot = {0.5f, 0.5f};
  sprite.pixelsPerUnit = 40.0f;
  return sprite;
}

PromoSprite SelfCrossPromoUtils::GetSprite(int index) { return SpriteFromTex2d(LoadPNG(GetImagePath(index))); }

std::string NativeAdsUtils::GetSettingsFilePath() {
  return DataFiles::Join(SelfCrossPromoUtils::PersistentDataPath(), MORE_APPS_FILENAME);
}

std::string NativeAdsUtils::GetImagePath(int index) {
  return DataFiles::Join(SelfCrossPromoUtils::PersistentDataPath(), "NativeAds_" + std::to_string(index) + ".png");
}

}  // namespace hl::Velmora::SelfCrossPromo
