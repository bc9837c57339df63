// The more-apps page: descriptor download, version rule, icon cache and the
// random pick shown on the panel.
#include "promo/SelfCrossPromotionHandler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/HttpDownload.h"
#include "platform/storage/DataFiles.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "promo/DescriptorReader.h"
#include "promo/PromoLinks.h"
#include "promo/SelfCrossPromoUtils.h"
#include "state/PreferenceKeys.h"

namespace hl {

using Velmora::SelfCrossPromo::kModuleLog;
using Velmora::SelfCrossPromo::SelfCrossPromoUtils;

bool SelfCrossPromotionHandler::_updatesChecked = false;

SelfCrossPromotionHandler::AppItem SelfCrossPromotionHandler::parseItem(const Json& node) {
  AppItem item;
  item.AppTitle = DescriptorReader::ReadString(node, "AppTitle");
  item.IconUrl = DescriptorReader::ReadString(node, "IconUrl");
  item.Id = DescriptorReader::ReadString(node, "Id");
  return item;
}

std::optional<SelfCrossPromotionHandler::CrossPromoDescriptor> SelfCrossPromotionHandler::parseResponse(
    const std::string& json) {
  return DescriptorReader::ReadDescriptor<CrossPromoDescriptor>(
      json, KEY_VERSION, std::string(KEY_APPLIST) + KEY_ANDROID, [](const Json& node, int position) {
        AppItem item = parseItem(node);
        item.IconFile = SelfCrossPromoUtils::GetImagePath(position);
        return item;
      });
}

void SelfCrossPromotionHandler::ShowCurrency() {
  if (!Coins) return;
  Coins->SetText(std::to_string(PreferenceKeys::Currency.Read(world().prefs())) + "Xp");
}

void SelfCrossPromotionHandler::OnEnable() { ShowCurrency(); }
void SelfCrossPromotionHandler::OnUpdate() { ShowCurrency(); }

void SelfCrossPromotionHandler::OnStart() {
  ShowCurrency();
  Log::Info(Coins ? Coins->text : std::to_string(PreferenceKeys::Currency.Read(world().prefs())) + "Xp");
  SetActive(AdsCrossPro, false);
  if (SelfCrossPromoUtils::ConfigFileExists()) {
    loadConfig();
    StartSequence(updateUI(false), "updateUI");
  } else {
    checkForUpdates();
  }
  if (logOn) kModuleLog.Info("data path: " + SelfCrossPromoUtils::GetSettingsFilePath());
}

void SelfCrossPromotionHandler::checkForUpdates() {
  _updatesChecked = true;
  StartSequence(DownloadJsonDescriptor(), "DownloadJsonDescriptor");
}

void SelfCrossPromotionHandler::loadConfig() {
  std::string error;
  std::optional<std::string> text = DataFiles::Read(SelfCrossPromoUtils::GetSettingsFilePath(), &error);
  if (!text) {
    // The file went away between the existence test and the read.
    kModuleLog.Error("cannot read the cached descriptor: " + error);
    _currentDesc.reset();
    return;
  }
  _currentDesc = parseResponse(*text);
}

Sequence SelfCrossPromotionHandler::DownloadJsonDescriptor() {
  auto download = HttpDownload::Start(world(), configFileUrl, DownloadOptions);
  co_await download;
  if (download->outcome() != Outcome::Succeeded) {
    SetActive(AdsCrossPro, false);
    kModuleLog.Error("WWW error: " + download->error());
    co_return;
  }
  if (logOn) kModuleLog.Info("Descriptor downloaded");
  SetActive(AdsCrossPro, true);
  co_await updateMoreAppsPage(download->data());
}

Sequence SelfCrossPromotionHandler::updateMoreAppsPage(std::string responseJson) {
  std::optional<CrossPromoDescriptor> desc = parseResponse(responseJson);
  if (!desc) {
    kModuleLog.Error("Error parsing downloaded descriptor file");
    co_return;
  }
  bool forceReplace = false;
  if (SelfCrossPromoUtils::ConfigFileExists()) {
    int32_t cachedVersion = _currentDesc ? _currentDesc->Version : 0;
    if (desc->Version <= cachedVersion) {
      if (logOn) kModuleLog.Info("Downloaded version is not new.");
      co_return;
    }
    int32_t oldCount = _currentDesc ? _currentDesc->AppsCount : 0;
    for (int32_t i = desc->AppsCount; i < oldCount; ++i) {
      const std::string& path = _currentDesc->Items[static_cast<size_t>(i)].IconFile;
      if (DataFiles::Exists(path)) DataFiles::Remove(path);
    }
    forceReplace = true;
  } else {
    if (logOn) kModuleLog.Info("First time file load");
  }
  // The cache is the complete new descriptor or, when writing fails, still
  // the old one; the page then keeps showing what it has.
  if (!DataFiles::Write(SelfCrossPromoUtils::GetSettingsFilePath(), responseJson)) co_return;
  _currentDesc = std::move(desc);
  co_await updateUI(forceReplace);
}

Sequence SelfCrossPromotionHandler::updateUI(bool forceReplace) {
  if (!_currentDesc) {
    kModuleLog.Error("desciptor is NULL");
    co_return;
  }
  for (int32_t i = 0; i < _currentDesc->AppsCount; ++i) {
    if (forceReplace || !DataFiles::Exists(_currentDesc->Items[static_cast<size_t>(i)].IconFile)) {
      SequenceWithResult step(*this, [this, i](SequenceWithResult::Slot out) { return downloadImage(i, out); });
      co_await step.runner();
      if (step.result() == false) kModuleLog.Error("Failded to load image");
    }
  }
  if (!_currentDesc) co_return;  // dropped while the icons were fetched
  const auto& items = _currentDesc->Items;
  if (items.empty()) {
    // Nothing to promote: the page shows no application, and the check for
    // a newer descriptor below still runs (an empty list must not stick).
    SetActive(PromoImage ? PromoImage->gameObject() : nullptr, false);
    if (Description) Description->SetText("");
  } else {
    ShowPick(items);
  }
  if (!forceReplace && !_updatesChecked) checkForUpdates();
}

void SelfCrossPromotionHandler::ShowPick(const std::vector<AppItem>& items) {
  randomNumberofApps = world().random().Range(0, static_cast<int>(items.size()));
  const AppItem& item = items[static_cast<size_t>(randomNumberofApps)];
  id = item.Id.value_or("");
  if (PromoImage) {
    bool own = item.Id && *item.Id == world().app().identifier();
    PromoSprite sprite =
        own ? PromoSprite{} : SelfCrossPromoUtils::SpriteFromTex2d(SelfCrossPromoUtils::LoadPNG(item.IconFile));
    PromoImage->texture = sprite.texture;
    // The game's own entry, and an icon that never arrived, show no picture.
    PromoImage->gameObject()->SetActive(!own && !sprite.empty());
  }
  if (PlayBtn) {
    // One pick, one page: a newer pick replaces the earlier action.
    PlayBtn->RemoveAllListeners();
    PlayBtn->AddListener(getBtnAction(id));
  }
  if (Description) Description->SetText(item.AppTitle.value_or(""));
}

Sequence SelfCrossPromotionHandler::downloadImage(int index, SequenceWithResult::Slot out) {
  if (!_currentDesc || index < 0 || static_cast<size_t>(index) >= _currentDesc->Items.size()) {
    *out = false;
    co_return;
  }
  const AppItem& item = _currentDesc->Items[static_cast<size_t>(index)];
  std::string url = item.IconUrl.value_or("");
  std::string file = item.IconFile;  // the list may be replaced while this waits
  if (std::string why = PromoLinks::WhyMediaRefused(configFileUrl, url); !why.empty()) {
    kModuleLog.Error("WWW error: " + why);
    *out = false;
    co_return;
  }
  auto download = HttpDownload::Start(world(), url, DownloadOptions);
  co_await download;
  if (download->outcome() != Outcome::Succeeded) {
    kModuleLog.Error("WWW error: " + download->error());
    *out = false;
    co_return;
  }
  *out = DataFiles::Write(file, download->data());
}

std::function<void()> SelfCrossPromotionHandler::getBtnAction(const std::string& appId) {
  return PromoLinks::OpenStore(world(), appId);
}

void SelfCrossPromotionHandler::Describe(OpBinder& ops) {
  ops.Op("checkForUpdates", &SelfCrossPromotionHandler::checkForUpdates);
  ops.Op("loadConfig", &SelfCrossPromotionHandler::loadConfig);
  // The sequences start as they would from their callers.
  ops.Func("DownloadJsonDescriptor", [this] { StartSequence(DownloadJsonDescriptor(), "DownloadJsonDescriptor"); });
  ops.Func(
      "updateMoreAppsPage",
      [this](std::string responseJson) {
        StartSequence(updateMoreAppsPage(std::move(responseJson)), "updateMoreAppsPage");
      },
      {"responseJson"});
  ops.Func(
      "updateUI", [this](bool forceReplace) { StartSequence(updateUI(forceReplace), "updateUI"); }, {"forceReplace"});
}

void SelfCrossPromotionHandler::Inspect(Inspector& in) {
  in.Field("configFileUrl", configFileUrl);
  in.Field("logOn", logOn);
  in.Field("randomNumberofApps", randomNumberofApps);
  in.Field("id", id);
  in.Field("Version", _currentDesc ? _currentDesc->Version : 0);
  in.Field("AppsCount", _currentDesc ? _currentDesc->AppsCount : 0);
  in.Field("HasDescriptor", _currentDesc.has_value());
  in.Field("_updatesChecked", _updatesChecked);
}

}  // namespace hl
