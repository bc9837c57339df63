// Installation of the engine services on a new world.
#include "platform/services/Services.h"

#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/core/DataFolder.h"
#include "platform/core/World.h"
#include "platform/i18n/Localization.h"
#include "platform/storage/AnalyticsEvents.h"
#include "platform/storage/RemoteConfig.h"
#include "platform/ui/Toasts.h"
#include "platform/ui/TweenService.h"
#include "platform/ui/UiSystem.h"

namespace hl {

void InstallServices(World& world) {
  UiSystem::Of(world);
  TweenService::Of(world);
  AudioSystem::Of(world).GameMixer();
  RemoteConfig& remote = RemoteConfig::Of(world);
  AnalyticsEvents::Of(world);
  Toasts::Of(world);
  // A link the system cannot open (no browser, no store app) is told to the
  // player, not only to the log.
  world.app().SetLinkFailedHandler(
      [&world](const std::string&) { Toasts::Of(world).Show("The link could not be opened", false); });
  // A run that saves nothing says so at the start and at every save it
  // would have made (not stacked while the notice is still up).
  auto notSaving = [&world] {
    const std::string holder = FolderLock::holderElsewhere();
    const std::string text = !world.prefs().HeldByAnotherGame() ? "Progress is not being saved: the data folder cannot be written"
                             : holder.empty() ? "Progress is not being saved: another game uses this data folder"
                                              : "Progress is not being saved: " + holder;
    Toasts& toasts = Toasts::Of(world);
    const Toasts::Toast* up = toasts.Visible();
    if (up && up->text == text) return;
    toasts.Show(text, true);
  };
  world.prefs().SetNotSavedHandler(notSaving);
  if (!world.prefs().WhyNotSaving().empty()) notSaving();
  InstallLocalization(world);
  world.app().RegisterSetting(
      "remote.address",
      [&remote](const std::string& value) {
        // Set at launch, so the copy fetched now is the one the next start uses.
        remote.SetAddress(value);
        remote.Fetch();
        return true;
      },
      "fetch remote settings for the next start from this http, https or file:// address or file path");
  world.app().RegisterSetting(
      "remote.minFetchInterval",
      [&remote](const std::string& value) {
        try {
          std::size_t used = 0;
          double seconds = std::stod(value, &used);
          if (used != value.size() || !(seconds >= 0)) return false;
          remote.SetMinimumFetchInterval(seconds);
          return true;
        } catch (...) {
          return false;
        }
      },
      "seconds of real time between two fetches of remote settings");
}

}  // namespace hl
