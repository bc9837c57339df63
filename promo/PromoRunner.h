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
// Runner readouts: promo.* (`houndline run --list` describes each).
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

  // The configured addresses (the sample catalogue when nothing is set).
  static std::string MoreAppsAddress(World& world);
  static std::string VideoAddress(World& world);
  static std::string AccountAddress(World& world);
  static bool LogOn(World& world);
  static std::string CatalogueFolder();
};

void ExtendRunnerWithPromo(ScenarioRunner& runner);

}  // namespace hl
