// Consent read from the store and handed to the services that depend on it.
#include "state/ConsentState.h"

#include "platform/ads/AdServer.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"
#include "platform/storage/AnalyticsEvents.h"

namespace hl {

// Keeps the stored consent and the two services that depend on it in step. Withdraw changes the
// store first, because Apply takes its answer from there. Without the HasKey test an absent key
// would read as 0 and count as withdrawn.
bool ConsentState::Withdrawn(World& world) {
  PreferenceStore& prefs = world.prefs();
  return prefs.HasKey(kConsentKey) && prefs.GetInt(kConsentKey, 0) != 1;
}

void ConsentState::Apply(World& world) {
  const bool allowed = !Withdrawn(world);
  AnalyticsEvents::Of(world).SetConsented(allowed);
  AdServer::Of(world).SetPersonalised(allowed);
}

void ConsentState::Withdraw(World& world) {
  PreferenceStore& prefs = world.prefs();
  prefs.SetInt(kConsentKey, 0);
  prefs.SetInt(kMenuNoticeKey, 0);
  prefs.Save();
  Log::Info("ConsentState: consent withdrawn");
  Apply(world);
}

}  // namespace hl
