// Scene builders of the cross-promotion views. Each builds its views under
// a parent UI object and wires them into the promotion component, whose
// settings come from the application's promo.* settings (see
// promo/PromoRunner.h). Object names are what `tap` and the runner use:
//
//   home:        HomePromo, HomePromoVideo (player), HomePromoTitle, HomePromoInstall
//   loading:     LoadingPromo, LoadingPromoVideo (player and picture),
//                LoadingPromoIcon, LoadingPromoTitle, LoadingPromoAccount,
//                LoadingPromoInstall
//   full screen: FullScreenPromo (picture and button), FullScreenPromoPlayer,
//                FullScreenPromoSkip, FullScreenPromoClose
//   more apps:   MoreAppsPage, MoreAppsCoins, MoreAppsFeatured,
//                MoreAppsIcon, MoreAppsTitle, MoreAppsInstall, MoreAppsList
//                with rows MoreAppsRowN (Icon, Title, Install)
#pragma once

#include <glm/vec2.hpp>

namespace hl {

class GameObject;
class Scene;
class SelfCrossPromotionHandler;
class VideoCrossPromotionHandler;

// The video promotion component on its own object, with the built-in
// promotion's clip and icon and the configured addresses. Its views are
// added by the builders below; it starts with the scene.
VideoCrossPromotionHandler* CreateVideoPromotion(Scene& scene, GameObject* parent);

// A small panel: the looping video, the title and an install control.
GameObject* BuildHomePromotion(Scene& scene, GameObject* parent, VideoCrossPromotionHandler* handler,
                               glm::vec2 anchor = {1.0f, 0.0f}, glm::vec2 position = {-260.0f, 230.0f});
// The loading window's promotion: video or still, icon, title, account name
// and an install control.
GameObject* BuildLoadingPromotion(Scene& scene, GameObject* parent, VideoCrossPromotionHandler* handler,
                                  glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 position = {0.0f, 60.0f});
// The full-screen promotion over everything (hidden until played), with its
// skip and close controls.
GameObject* BuildFullScreenPromotion(Scene& scene, GameObject* canvasParent, VideoCrossPromotionHandler* handler);

// The more-apps page: the featured pick with the currency label, and the
// list of every application.
SelfCrossPromotionHandler* BuildMoreAppsPage(Scene& scene, GameObject* parent, glm::vec2 anchor = {0.0f, 0.5f},
                                             glm::vec2 position = {420.0f, 0.0f});

}  // namespace hl
