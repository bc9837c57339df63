// Creation of the four network adapters, long-lived objects of the run like
// the ad object: AdMob, AppLovin, the zone network and IronSource. Settings:
//   ads.testmode 0|1   the zone network's test mode (enableTestMode)
#pragma once

namespace hl {

class World;

// Registers the settings above.
void InstallAdNetworkAdapters(World& world);
// Makes the adapters' objects unless this world already has them; they
// start up in the next frame, after the identifiers holder exists.
void CreateAdNetworkAdapters(World& world);

}  // namespace hl
