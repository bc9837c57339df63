// The native ad billboard. Pictures go into both texture slots, so the
// billboard reads as lit in the scene and still glows in its shade.
#include "ads/AdmobNativeAd.h"

#include "ads/AdIds.h"
#include "ads/AdsLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/TextMesh.h"

namespace hl {

namespace {

void ShowPicture(ModelRenderer* renderer, const std::string& picture) {
  if (!renderer) return;
  renderer->SetTexture(ModelRenderer::kMainTextureSlot, picture);
  renderer->SetTexture(ModelRenderer::kEmissionSlot, picture);
}

void SetText(TextMesh* field, const std::string& text) {
  if (field) field->SetText(text);
}

}  // namespace

void AdmobNativeAd::OnStart() {
  AdIds* ids = AdIds::_instance();
  if (!ids) {
    Logger().Error("no AdIds; the billboard asks for no ad");
    return;
  }
  AdNetworkSdk::Of(world(), AdNetwork::AdMob).Initialize(ids->AdmobAppId);
  RequestNativeAd();
}

void AdmobNativeAd::RequestNativeAd() {
  AdIds* ids = AdIds::_instance();
  adLoader = &AdNetworkSdk::Of(world(), AdNetwork::AdMob);
  Ref<AdmobNativeAd> self(this);
  adLoader->LoadNativeAd(ids ? ids->AdmobNativeId : std::string(), AdRequest{}, [self](const AdEvent& e) {
    AdmobNativeAd* panel = self.Get();
    if (!panel) return;  // the billboard's scene is gone
    if (e.kind == AdEventKind::Loaded && e.native) panel->HandleUnifiedNativeAdLoaded(e);
    else panel->HandleNativeAdFailedToLoad(e);
  });
}

void AdmobNativeAd::HandleUnifiedNativeAdLoaded(const AdEvent& args) {
  unifiedNativeAdLoaded = true;
  nativeAd = args.native;
  const NativeAd& ad = *nativeAd;
  SetText(Title, ad.headline);
  if (ad.icon.empty()) Logger().Warning("the ad has no icon; the billboard keeps its own");
  else ShowPicture(IconRenderer, ad.icon);
  SetText(ButtonTitle, ad.callToAction);
  SetStars(ad.starRating.value_or(0.0));
  SetText(Store, ad.store);
  LTextureImages = ad.images;
  // With no image, or no object to show it on, the billboard keeps what its
  // scene gave it there, and nothing is registered.
  if (LTextureImages.empty() || LTextureImages[0].empty() || ArrayTexture.empty() || !ArrayTexture[0]) {
    if (LTextureImages.empty() || LTextureImages[0].empty())
      Logger().Warning("the ad has no image; the billboard keeps its own");
    return;
  }
  ShowPicture(ArrayTexture[0]->GetComponent<ModelRenderer>(), LTextureImages[0]);
  std::vector<std::string> names;
  for (GameObject* o : ArrayTexture)
    if (o) names.push_back(o->name);
  if (adLoader) adLoader->RegisterNativeImageObjects(std::move(names));
}

void AdmobNativeAd::HandleNativeAdFailedToLoad(const AdEvent& args) {
  if (!isDebug) return;
  if (AdsLoader* ads = AdsLoader::instance()) ads->Log("Native ad failed to load: " + args.message);
}

// Star i (from 0) is lit while i < rating: a 4.0 ad lights four stars of
// five, a 3.2 ad four (a begun star counts), a 0.5 ad one. No rating, or 0,
// hides the row for good.
void AdmobNativeAd::SetStars(double num) {
  if (num > 0) {
    for (std::size_t i = 0; i < Stars.size(); ++i)
      if (Stars[i]) Stars[i]->SetColor(static_cast<double>(i) < num ? StarActiveColor : StarInactiveColor);
    return;
  }
  for (ModelRenderer* star : Stars)
    if (star) star->gameObject()->SetActive(false);
}

void AdmobNativeAd::OnClick() { Log::Info("Bilboard Button Clicked"); }

void AdmobNativeAd::Describe(OpBinder& b) { b.Op("OnClick", &AdmobNativeAd::OnClick); }

void AdmobNativeAd::Inspect(Inspector& in) {
  in.Field("unifiedNativeAdLoaded", unifiedNativeAdLoaded);
  in.Field("isDebug", isDebug);
}

}  // namespace hl
