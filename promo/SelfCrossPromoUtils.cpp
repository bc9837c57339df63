// Paths of the more-apps cache and its pictures.
#include "promo/SelfCrossPromoUtils.h"

#include "platform/core/World.h"
#include "platform/image/RenderImageFile.h"
#include "platform/storage/DataFiles.h"

namespace hl::Velmora::SelfCrossPromo {

std::string SelfCrossPromoUtils::PersistentDataPath() {
  World* world = World::Current();
  return world ? world->options().dataFolder : "";
}

std::string SelfCrossPromoUtils::GetSettingsFilePath() {
  return DataFiles::Join(PersistentDataPath(), MORE_APPS_FILENAME);
}

bool SelfCrossPromoUtils::ConfigFileExists() { return DataFiles::Exists(GetSettingsFilePath()); }

std::string SelfCrossPromoUtils::GetImagePath(int index) {
  return DataFiles::Join(PersistentDataPath(), "SelfCrossPromo_" + std::to_string(index) + ".png");
}

RenderTexturePtr SelfCrossPromoUtils::LoadPNG(const std::string& filePath) {
  if (!DataFiles::Exists(filePath)) return nullptr;
  std::optional<std::string> bytes = DataFiles::Read(filePath);
  if (!bytes) return nullptr;
  // A cached file that is not a picture decodes to nothing (with an error
  // line) and is shown as no picture.
  return RenderImageFile::DecodeTexture(*bytes, filePath);
}

PromoSprite SelfCrossPromoUtils::SpriteFromTex2d(const RenderTexturePtr& texture) {
  PromoSprite sprite;
  if (!texture || texture->empty()) return sprite;
  // A texture of the sprite's own, so later changes of the source do not show.
  sprite.texture = std::make_shared<RenderTexture>(texture->bitmap());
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
