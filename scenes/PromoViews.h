// Scene builders of the cross-promotion views. Each fills a place (a UI
// object whose rectangle the scene laid out) with its views and wires them
// into the promotion component, whose settings come from the application's
// promo.* settings (see promo/PromoRunner.h). Object names are what `tap`
// and the runner use:
//
//   home:        HomePromo, HomePromoVideo (player; a tap plays the
//                full-screen promotion), HomePromoTitle, HomePromoInstall
//   loading:     LoadingPromo, LoadingPromoVideo (player and picture),
//                LoadingPromoIcon, LoadingPromoTitle, LoadingPromoAccount,
//                LoadingPromoInstall
//   full screen: FullScreenPromo (picture and button), FullScreenPromoPlayer,
//                FullScreenPromoSkip, FullScreenPromoClose
//   more apps:   MoreAppsPage, MoreAppsCoins, MoreAppsFeatured,
//                MoreAppsIcon, MoreAppsTitle, MoreAppsInstall, MoreAppsList
//                with rows MoreAppsRowN (Icon, Title, Install)
#pragma once

namespace hl {

class GameObject;
class LoadingManager;
class Scene;
class SelfCrossPromotionHandler;
class VideoCrossPromotionHandler;

// The video promotion component on its own object, with the built-in
// promotion's clip and icon and the configured addresses. Its views are
// added by the builders below; it starts with the scene.
VideoCrossPromotionHandler* CreateVideoPromotion(Scene& scene, GameObject* parent);

// The looping home video with its title and install control.
GameObject* BuildHomePromotion(Scene& scene, GameObject* place, VideoCrossPromotionHandler* handler);
// The loading window's promotion: video or still, icon, title, account name
// and an install control.
GameObject* BuildLoadingPromotion(Scene& scene, GameObject* place, VideoCrossPromotionHandler* handler);
// The full-screen promotion on a canvas of its own over everything, hidden
// until played, with its skip and close controls.
GameObject* BuildFullScreenPromotion(Scene& scene, GameObject* parent, VideoCrossPromotionHandler* handler);
// The more-apps page: heading, currency, the featured pick and the list of
// the publisher's applications, `rows` of them at most.
SelfCrossPromotionHandler* BuildMoreAppsPage(Scene& scene, GameObject* place, int rows);

// What a scene with a menu and a loading window carries: the home
// promotion in `homePlace`, the more-apps page in `moreAppsPlace`, the
// loading promotion in `loadingPlace` (handed to `loader`) and the
// full-screen promotion. Any place may be null.
VideoCrossPromotionHandler* AttachPromotions(Scene& scene, GameObject* homePlace, GameObject* moreAppsPlace,
                                             GameObject* loadingPlace, LoadingManager* loader);

}  // namespace hl
