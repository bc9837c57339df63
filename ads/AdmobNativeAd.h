// A billboard in the 3D scene filled with one native ad of the AdMob
// network: headline, call to action and store name on its text fields, the
// ad's icon and first image as the textures (base and emission) of two
// meshes, the star rating on a row of stars. One request when it starts, no
// refresh; the billboard keeps the first ad it gets.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/ads/AdNetworkSdk.h"
#include "platform/core/Component.h"

namespace hl {

class ModelRenderer;
class TextMesh;

class AdmobNativeAd : public Component {
  HL_COMPONENT(AdmobNativeAd)
 public:
  ModelRenderer* IconRenderer = nullptr;
  std::vector<GameObject*> ArrayTexture;
  TextMesh* Title = nullptr;
  TextMesh* ButtonTitle = nullptr;
  std::vector<ModelRenderer*> Stars;
  TextMesh* Store = nullptr;
  glm::vec4 StarActiveColor{1.0f, 0.8f, 0.1f, 1.0f};
  glm::vec4 StarInactiveColor{0.35f, 0.35f, 0.4f, 1.0f};
  bool isDebug = true;
  AdNetworkSdk* adLoader = nullptr;
  std::optional<NativeAd> nativeAd;
  bool unifiedNativeAdLoaded = false;
  std::vector<std::string> LTextureImages;

  void OnStart() override;
  void RequestNativeAd();
  void HandleUnifiedNativeAdLoaded(const AdEvent& args);
  void HandleNativeAdFailedToLoad(const AdEvent& args);
  void SetStars(double num);
  void OnClick();

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;
};

}  // namespace hl
