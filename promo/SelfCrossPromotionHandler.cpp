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

namespace hl {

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
  std::optional<Json> root = DescriptorReader::ParseObject(json);
  if (!root) {
    Log::Error("SelfCrossPromo: Json parse error");
    return std::nullopt;
  }
  CrossPromoDescriptor desc;
  desc.Version = DescriptorReader::ReadVersion(*root, KEY_VERSION);
  const Json& list = DescriptorReader::ReadList(*root, std::string(KEY_APPLIST) + KEY_ANDROID);
  desc.AppsCount = static_cast<int32_t>(list.size());
  for (const Json& node : list) desc.Items.push_back(parseItem(node));
  return desc;
}

void SelfCrossPromotionHandler::ShowCurrency() {
  if (!Coins) return;
  Coins->SetText(std::to_string(world().prefs().GetInt("FreeCash1", 0)) + "Xp");
}

void SelfCrossPromotionHandler::OnEnable() { ShowCurrency(); }
void SelfCrossPromotionHandler::OnUpdate() { ShowCurrency(); }

void SelfCrossPromotionHandler::OnStart() {
  ShowCurrency();
  Log::Info(Coins ? Coins->text : std::to_string(world().prefs().GetInt("FreeCash1", 0)) + "Xp");
  SetActive(AdsCrossPro, false);
  if (SelfCrossPromoUtils::ConfigFileExists()) {
    loadConfig();
    StartSequence(updateUI(false), "updateUI");
  } else {
    checkForUpdates();
  }
  if (logOn) Log::Info("SelfCrossPromo: data path: " + SelfCrossPromoUtils::GetSettingsFilePath());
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
    Log::Error("SelfCrossPromo: cannot read the cached descriptor: " + error);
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
    Log::Error("SelfCrossPromo: WWW error: " + download->error());
    co_return;
  }
  if (logOn) Log::Info("SelfCrossPromo: Descriptor downloaded");
  SetActive(AdsCrossPro, true);
  co_await updateMoreAppsPage(download->data());
}

Sequence SelfCrossPromotionHandler::updateMoreAppsPage(std::string responseJson) {
  std::optional<CrossPromoDescriptor> desc = parseResponse(responseJson);
  if (!desc) {
    Log::Error("SelfCrossPromo: Error parsing downloaded descriptor file");
    co_return;
  }
  bool forceReplace = false;
  if (SelfCrossPromoUtils::ConfigFileExists()) {
    int32_t cachedVersion = _currentDesc ? _currentDesc->Version : 0;
    if (desc->Version <= cachedVersion) {
      if (logOn) Log::Info("SelfCrossPromo: Downloaded version is not new.");
      co_return;
    }
    int32_t oldCount = _currentDesc ? _currentDesc->AppsCount : 0;
    for (int32_t i = desc->AppsCount; i < oldCount; ++i) {
      std::string path = SelfCrossPromoUtils::GetImagePath(i);
      if (DataFiles::Exists(path)) DataFiles::Remove(path);
    }
    forceReplace = true;
  } else {
    if (logOn) Log::Info("SelfCrossPromo: First time file load");
  }
  // The cache is the complete new descriptor or, when writing fails, still
  // the old one; the page then keeps showing what it has.
  if (!DataFiles::Write(SelfCrossPromoUtils::GetSettingsFilePath(), responseJson)) co_return;
  _currentDesc = std::move(desc);
  co_await updateUI(forceReplace);
}

Sequence SelfCrossPromotionHandler::updateUI(bool forceReplace) {
  if (!_currentDesc) {
    Log::Error("SelfCrossPromo: desciptor is NULL");
    co_return;
  }
  for (int32_t i = 0; i < _currentDesc->AppsCount; ++i) {
    if (forceReplace || !DataFiles::Exists(SelfCrossPromoUtils::GetImagePath(i))) {
      SequenceWithResult step(*this, [this, i](SequenceWithResult::Slot out) { return downloadImage(i, out); });
      co_await step.runner();
      if (step.result() == false) Log::Error("SelfCrossPromo: Failded to load image");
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
    PromoSprite sprite = own ? PromoSprite{} : SelfCrossPromoUtils::GetSprite(randomNumberofApps);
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
  std::string url = _currentDesc->Items[static_cast<size_t>(index)].IconUrl.value_or("");
  if (std::string why = PromoLinks::WhyMediaRefused(configFileUrl, url); !why.empty()) {
    Log::Error("SelfCrossPromo: WWW error: " + why);
    *out = false;
    co_return;
  }
  auto download = HttpDownload::Start(world(), url, DownloadOptions);
  co_await download;
  if (download->outcome() != Outcome::Succeeded) {
    Log::Error("SelfCrossPromo: WWW error: " + download->error());
    *out = false;
    co_return;
  }
  *out = DataFiles::Write(SelfCrossPromoUtils::GetImagePath(index), download->data());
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
