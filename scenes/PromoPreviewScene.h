// "PromoPreview": every cross-promotion view in one scene, for looking at
// them and driving them without the menu and the loading window: the
// more-apps page, the home promotion, the loading promotion (started by
// "PreviewLoadingButton") and the full-screen promotion (started by
// "PreviewFullScreenButton"). The setting promo.preview (or the variable
// HOUNDLINE_PROMO_PREVIEW) set to loading or fullscreen presses that button
// 1 s after the start, for picture runs.
#pragma once

namespace hl {

class World;

constexpr const char* kPromoPreviewSceneName = "PromoPreview";

void RegisterPromoPreviewScene(World& world, int buildIndex);

}  // namespace hl
