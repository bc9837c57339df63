// How the cross-promotion plugs into a world and the scenario runner.
//
// Settings (`setting NAME VALUE`, or --set on the command line), read when a
// promotion component is built:
//   promo.moreapps ADDRESS   the more-apps descriptor (default: the sample
//                            catalogue of the build, through file://)
//   promo.video ADDRESS      the video descriptor (same default); "" or
//                            "off" switches the video downloads off
//   promo.account ADDRESS    the publisher's account page
//   promo.log yes|no         the components' information lines (default yes)
//   StoreDetailsPrefix TEXT  the store's details page up to "id="
//   promo.preview loading|fullscreen
//                            the PromoPreview scene presses that button 1 s
//                            after its start (scenes/PromoPreviewScene.h)
//
// Runner targets:
//   promo.files              the promotion files of the data folder (and any
//                            temporary file a write left behind), sorted
//   promo.current            "more-apps vV nN; video vV nN" ("none" for a
//                            handler without a descriptor or absent)
//   promo.home.title         the home promotion's title
//   promo.loading.title      the loading promotion's title
//   promo.player.OBJECT.state | .time | .frame | .frames
//                            the video player on OBJECT: state is stopped,
//                            preparing, prepared or playing
//   promo.requests           downloads started in this run
// Buttons are pressed with `tap OBJECT` (HomePromoInstall, LoadingPromoInstall,
// FullScreenPromo, FullScreenPromoSkip, FullScreenPromoClose, MoreAppsInstall,
// MoreAppsRowNInstall); operations with
// `call VideoCrossPromotionHandler.PlayFullScreenPromoVideo` and the like.
#pragma once

#include <string>

namespace hl {

class ScenarioRunner;
class World;

class PromoRunner {
 public:
  static constexpr const char* kMoreAppsAddress = "promo.moreapps";
  static constexpr const char* kVideoAddress = "promo.video";
  static constexpr const char* kAccountAddress = "promo.account";
  static constexpr const char* kLog = "promo.log";

  // Registers the settings and starts a process run: the handlers' "once
  // a run" flags are cleared.
  static void Install(World& world);
  static void Extend(ScenarioRunner& runner);

  // The configured addresses (the sample catalogue when nothing is set).
  static std::string MoreAppsAddress(World& world);
  static std::string VideoAddress(World& world);
  static std::string AccountAddress(World& world);
  static bool LogOn(World& world);
  static std::string CatalogueFolder();
};

}  // namespace hl
