// How the ad subsystem plugs into the application and the scenario runner.
//
// Settings (command line, `setting NAME VALUE`):
//   ads.debug 0|1          the ad object's DebugPackage: its debug lines go
//                          to an on-screen panel
//   ads.id.NAME VALUE      an identifier of AdIds (AdmobAppId, AdmobBannerId,
//                          AdmobInterstitialId, AdmobRewardedVideoId,
//                          AdmobNativeId, TesselAdId, IronSourceAdId)
//   clock.now SECONDS|system   the calendar clock (seconds since 1970 UTC)
//
// Runner: the `clock` command and the ads.* readouts of the ad object
// (`houndline run --list`). Counters, sequences and play time read as
// AdsLoader.FIELD (for example AdsLoader.MainMenu_Ads_Counter); reward
// flags through `pref get FreeCash` and the like.
#pragma once

namespace hl {

class World;
class ScenarioRunner;
class AdsLoader;

// Registers the settings above on a new world.
void InstallAds(World& world);

// Makes the run-long ad objects in the scene being built (or the active one):
// the identifiers holder first (the adapters read it when they start), the
// ad object with the analytics object, the reward dispatcher, the four
// network adapters and, with ads.debug set, the debug panel. Copies that a later scene makes remove
// themselves, so every scene that needs ads may call it.
AdsLoader* CreateAdsObjects(World& world);
// What CreateAdsObjects makes besides the loader, for the live loader when
// it starts: whatever of it this world does not have yet (a scene that
// brings only an AdsLoader still gets the whole set).
void CreateAdsCompanions(World& world, AdsLoader& ads);

void ExtendRunnerWithAds(ScenarioRunner& runner);

}  // namespace hl
