// The more-apps page: shows one of the publisher's applications picked at
// random from the cached more-apps descriptor (its icon, its title and a
// button to its store page), keeps the descriptor and the icons of every
// listed application in the data folder, downloads a newer descriptor once a
// process run, and shows the player's currency.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Json.h"
#include "platform/net/HttpDownload.h"
#include "platform/image/RenderTexture.h"
#include "promo/PromoCacheFile.h"
#include "promo/PromoCacheRecords.h"
#include "promo/PromoLog.h"
#include "promo/SequenceWithResult.h"

namespace hl {

class GameObject;
class UiButton;
class UiImage;
class UiText;

class SelfCrossPromotionHandler : public Component {
  HL_COMPONENT_LOGGED_AS(SelfCrossPromotionHandler, kPromoLog)

 public:
  struct AppItem {
    std::optional<std::string> AppTitle;
    std::optional<std::string> IconUrl;
    std::optional<std::string> Id;
    // Where its icon is cached, given when the item is read from its list.
    PromoCacheFile IconFile;
  };
  struct CrossPromoDescriptor {
    int32_t AppsCount = 0;
    int32_t Version = 0;
    std::vector<AppItem> Items;
  };
  using SequenceWithResult = hl::SequenceWithResult;

  static constexpr const char* KEY_VERSION = "Version";
  static constexpr const char* KEY_APPLIST = "AppsList";
  static constexpr const char* KEY_ANDROID = "-Android";
  static constexpr const char* KEY_IOS = "-iOS";
  // The records of which item each cached icon belongs to.
  static constexpr const char* RECORDS_FILENAME = "Velmora_SelfCrossPromo.records.json";

  // Settings.
  UiText* Coins = nullptr;
  GameObject* AdsCrossPro = nullptr;
  bool logOn = false;
  std::string configFileUrl;
  UiImage* PromoImage = nullptr;
  UiButton* PlayBtn = nullptr;
  UiText* Description = nullptr;  // may be absent
  // Timeouts and size cap of every request this page makes.
  HttpDownloadOptions DownloadOptions;

  // State.
  std::optional<CrossPromoDescriptor> _currentDesc;
  static bool _updatesChecked;  // one value for the whole process run
  int32_t randomNumberofApps = 0;
  std::string id;

  static std::optional<CrossPromoDescriptor> parseResponse(const std::string& json);
  static AppItem parseItem(const Json& node);

  void checkForUpdates();
  void loadConfig();
  Sequence DownloadJsonDescriptor();
  Sequence updateMoreAppsPage(std::string responseJson);
  Sequence updateUI(bool forceReplace);
  Sequence downloadImage(int index, SequenceWithResult::Slot out);
  // Opens the store's details page of `appId` (URL-encoded).
  std::function<void()> getBtnAction(const std::string& appId);

  // Whether the cached icon at `index` is the current item's own, so it may
  // be shown under it; and whether a pass must fetch it.
  // The item's icon address, resolved against the descriptor's (see
  // PromoLinks::MediaAddress).
  std::string IconAddress(const AppItem& item) const;
  bool IconCached(int index) const;
  bool IconNeedsFetch(int index, bool force) const;
  // The cached icon of `index` (decoded off the main thread), none when it
  // is not the item's own; an icon that fails to decode is forgotten, so
  // the next start fetches it again.
  RenderTexturePtr LoadIcon(int index, std::function<void(bool)> done = nullptr);

  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void Describe(OpBinder& ops) override;
  void Inspect(Inspector& in) override;

 private:
  void ShowCurrency();
  // The item at `index` of the current descriptor; none out of range.
  const AppItem* Item(int index) const;
  // Picks one of `others` (indexes of applications other than the game)
  // and shows its icon, title and store action.
  void ShowPick(const std::vector<AppItem>& items, const std::vector<int>& others);

  PromoCacheRecords records_;
};

}  // namespace hl
