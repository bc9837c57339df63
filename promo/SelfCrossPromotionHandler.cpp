// The more-apps page: descriptor download, version rule, icon cache and the
// random pick shown on the panel.
#include "promo/SelfCrossPromotionHandler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/HttpDownload.h"
#include "platform/image/RenderImageHeader.h"
#include "platform/storage/DataFiles.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "promo/DescriptorReader.h"
#include "promo/PromoLinks.h"
#include "promo/SelfCrossPromoUtils.h"
#include "state/PreferenceKeys.h"

namespace hl {

using Velmora::SelfCrossPromo::SelfCrossPromoUtils;

// Shows one random application from a cached descriptor and keeps that cache fresh. OnStart either
// loads the cached file and runs updateUI, or, with no file, goes straight to the download. A
// download passes through updateMoreAppsPage, which accepts only a newer version over an existing
// cache, writes it and runs updateUI again to fetch icons and draw the pick. Icon files are named
// by list position, so records_ holds which item and address each one was fetched for. The flag
// defined here is shared by all instances and keeps updateUI from starting a second check.
bool SelfCrossPromotionHandler::_updatesChecked = false;

// Leaves IconFile unset, since the node does not know its position; parseResponse fills it in.
SelfCrossPromotionHandler::AppItem SelfCrossPromotionHandler::parseItem(const Json& node) {
  AppItem item;
  item.AppTitle = DescriptorReader::ReadString(node, "AppTitle");
  item.IconUrl = DescriptorReader::ReadString(node, "IconUrl");
  item.Id = DescriptorReader::ReadString(node, "Id");
  return item;
}

// Reads the list under "AppsList-Android". The position in that list names the icon file, so the
// item at index 2 gets SelfCrossPromo_2.png whatever its Id.
std::optional<SelfCrossPromotionHandler::CrossPromoDescriptor> SelfCrossPromotionHandler::parseResponse(
    const std::string& json) {
  return DescriptorReader::ReadDescriptor<CrossPromoDescriptor>(
      json, KEY_VERSION, std::string(KEY_APPLIST) + KEY_ANDROID, [](const Json& node, int index) {
        AppItem item = parseItem(node);
        item.IconFile = SelfCrossPromoUtils::ImageFile(index);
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
  // Stays hidden until DownloadJsonDescriptor succeeds, even when the cached page is filled in
  // before that.
  SetActive(AdsCrossPro, false);
  if (!SelfCrossPromoUtils::HasDataFolder()) {
    Logger().Error("no data folder: the more-apps page is neither downloaded nor cached");
    return;
  }
  // Loaded before either branch below, because both lead to icon checks that consult records_.
  records_ = PromoCacheRecords(DataFiles::Join(SelfCrossPromoUtils::PersistentDataPath(), RECORDS_FILENAME));
  records_.Load();
  // With a cache the page is filled without waiting for the network, and updateUI starts the
  // version check at its end.
  if (SelfCrossPromoUtils::ConfigFileExists()) {
    loadConfig();
    StartSequence(updateUI(false), "updateUI");
  } else {
    checkForUpdates();
  }
  if (logOn) Logger().Info("data path: " + SelfCrossPromoUtils::GetSettingsFilePath());
}

void SelfCrossPromotionHandler::checkForUpdates() {
  if (!SelfCrossPromoUtils::HasDataFolder()) return;
  // Set when the request starts, not when it succeeds: updateUI does not retry a failed check, and
  // the updateUI that follows a first download does not start another.
  _updatesChecked = true;
  StartSequence(DownloadJsonDescriptor(), "DownloadJsonDescriptor");
}

// A cache that cannot be read or parsed leaves _currentDesc empty, which updateMoreAppsPage counts
// as version 0 with no items.
void SelfCrossPromotionHandler::loadConfig() {
  std::optional<std::string> text = DescriptorReader::ReadCache(SelfCrossPromoUtils::GetSettingsFilePath());
  _currentDesc = text ? parseResponse(*text) : std::nullopt;
}

Sequence SelfCrossPromotionHandler::DownloadJsonDescriptor() {
  auto download = HttpDownload::Start(world(), configFileUrl, DownloadOptions);
  co_await download;
  if (download->outcome() != Outcome::Succeeded) {
    SetActive(AdsCrossPro, false);
    Logger().Error("WWW error: " + download->error());
    co_return;
  }
  if (logOn) Logger().Info("Descriptor downloaded");
  SetActive(AdsCrossPro, true);
  co_await updateMoreAppsPage(download->data());
}

// The text is taken by value because the sequence can outlive its caller's string while it waits
// for icons.
Sequence SelfCrossPromotionHandler::updateMoreAppsPage(std::string responseJson) {
  std::optional<CrossPromoDescriptor> desc = parseResponse(responseJson);
  if (!desc) {
    Logger().Error("Error parsing downloaded descriptor file");
    co_return;
  }
  bool forceReplace = false;
  if (SelfCrossPromoUtils::ConfigFileExists()) {
    int32_t cachedVersion = _currentDesc ? _currentDesc->Version : 0;
    // Only a strictly higher version replaces the cache: with 5 cached, a downloaded 5 or 4 stops
    // here and 6 goes on.
    if (desc->Version <= cachedVersion) {
      if (logOn) Logger().Info("Downloaded version is not new.");
      co_return;
    }
    int32_t oldCount = _currentDesc ? _currentDesc->AppsCount : 0;
    // Removes icons at positions the new list no longer has: going from 5 items to 3 deletes those
    // at 3 and 4. This needs the old descriptor, so it comes before _currentDesc is replaced.
    for (int32_t i = desc->AppsCount; i < oldCount; ++i) {
      records_.Delete(_currentDesc->Items[static_cast<size_t>(i)].IconFile);
    }
    // The same position may now hold another application, so every remaining icon is fetched
    // again.
    forceReplace = true;
  } else {
    if (logOn) Logger().Info("First time file load");
  }
  // The cache is the complete new descriptor or, when writing fails, still
  // the old one; the page then keeps showing what it has.
  if (!DataFiles::Write(SelfCrossPromoUtils::GetSettingsFilePath(), responseJson)) co_return;
  _currentDesc = std::move(desc);
  co_await updateUI(forceReplace);
}

// Fetches the icons one after another, then draws the pick. A failed icon is only logged, so the
// rest of the page still appears.
Sequence SelfCrossPromotionHandler::updateUI(bool forceReplace) {
  if (!_currentDesc) {
    Logger().Error("desciptor is NULL");
    co_return;
  }
  for (int32_t i = 0; i < _currentDesc->AppsCount; ++i) {
    if (IconNeedsFetch(i, forceReplace)) {
      SequenceWithResult step(*this, [this, i](SequenceWithResult::Slot out) { return downloadImage(i, out); });
      co_await step.runner();
      // Only an explicit false is logged; a step that ended without a value compares unequal to
      // false and passes silently.
      if (step.result() == false) Logger().Error("Failded to load image");
    }
  }
  if (!_currentDesc) co_return;  // dropped while the icons were fetched
  // Taken after the last wait, since a descriptor accepted during a wait would replace the list
  // this refers to.
  const auto& items = _currentDesc->Items;
  // The page never offers the running game itself: the pick is drawn among
  // the other applications only.
  const std::string& own = world().app().identifier();
  // Holds positions in items, because icon files go by position: with the game itself at 1 of
  // three items, this is {0, 2}. An item without an Id counts as another application.
  std::vector<int> others;
  for (int i = 0; i < static_cast<int>(items.size()); ++i)
    if (!(items[static_cast<size_t>(i)].Id && *items[static_cast<size_t>(i)].Id == own)) others.push_back(i);
  if (others.empty()) {
    // Nothing to promote: the page shows no application and no install,
    // and the check for a newer descriptor below still runs (an empty list
    // must not stick).
    SetActive(PromoImage ? PromoImage->gameObject() : nullptr, false);
    if (Description) Description->SetText("");
    if (PlayBtn) {
      PlayBtn->RemoveAllListeners();
      PlayBtn->gameObject()->SetActive(false);
    }
  } else {
    ShowPick(items, others);
  }
  // True for a start from the cache, which gets its one check here. A forced pass has just come
  // from a newer descriptor and needs none.
  if (!forceReplace && !_updatesChecked) checkForUpdates();
}

// Needs a non-empty others; updateUI handles the empty case itself. With others {0, 2}, drawing
// the second entry selects item 2 and its icon file.
void SelfCrossPromotionHandler::ShowPick(const std::vector<AppItem>& items, const std::vector<int>& others) {
  randomNumberofApps = others[static_cast<size_t>(world().random().Range(0, static_cast<int>(others.size())))];
  const AppItem& item = items[static_cast<size_t>(randomNumberofApps)];
  id = item.Id.value_or("");
  if (PromoImage) {
    // Only the item's own icon: a file left by another item at this
    // position is never shown under this one.
    Ref<UiImage> image(PromoImage);
    // Decoding ends in a later frame, when the image may be gone, so the callback goes through a
    // Ref and tests it before hiding the picture.
    PromoSprite sprite = SelfCrossPromoUtils::SpriteFromTex2d(LoadIcon(randomNumberofApps, [image](bool ok) {
      if (auto* i = image.Get(); i && !ok) i->gameObject()->SetActive(false);
    }));
    PromoImage->texture = sprite.texture;
    // An icon that never arrived shows no picture.
    PromoImage->gameObject()->SetActive(sprite.texture != nullptr);
  }
  // An earlier pass with nothing to promote may have hidden the button.
  if (PlayBtn) PlayBtn->gameObject()->SetActive(true);
  if (PlayBtn) {
    // One pick, one page: a newer pick replaces the earlier action.
    PlayBtn->RemoveAllListeners();
    PlayBtn->AddListener(getBtnAction(id));
  }
  if (Description) Description->SetText(item.AppTitle.value_or(""));
}

// The pointer leads into _currentDesc and is valid only until that is replaced, so it must not be
// used after a wait.
const SelfCrossPromotionHandler::AppItem* SelfCrossPromotionHandler::Item(int index) const {
  if (!_currentDesc || index < 0 || static_cast<size_t>(index) >= _currentDesc->Items.size()) return nullptr;
  return &_currentDesc->Items[static_cast<size_t>(index)];
}

// Fetching, recording and checking an icon all use this address; a change to how it is built makes
// existing records stop matching.
std::string SelfCrossPromotionHandler::IconAddress(const AppItem& item) const {
  return PromoLinks::MediaAddress(configFileUrl, item.IconUrl.value_or(""));
}

// Leaves out the descriptor version that IconNeedsFetch compares, so an icon due for a new fetch
// can still be shown if that fetch fails.
bool SelfCrossPromotionHandler::IconCached(int index) const {
  const AppItem* item = Item(index);
  if (!item) return false;
  const PromoCacheFile& icon = item->IconFile;
  return DataFiles::Exists(icon.path) && records_.BelongsTo(icon, item->Id, IconAddress(*item));
}

bool SelfCrossPromotionHandler::IconNeedsFetch(int index, bool force) const {
  // Comes before the range check, so a bad index can pass when forced; downloadImage then reports
  // false.
  if (force) return true;
  const AppItem* item = Item(index);
  if (!item) return false;
  const PromoCacheFile& icon = item->IconFile;
  return !DataFiles::Exists(icon.path) ||
         !records_.Current(icon, item->Id, IconAddress(*item), _currentDesc->Version);
}

RenderTexturePtr SelfCrossPromotionHandler::LoadIcon(int index, std::function<void(bool)> done) {
  if (!IconCached(index)) return nullptr;
  Ref<SelfCrossPromotionHandler> self(this);
  const PromoCacheFile& icon = Item(index)->IconFile;
  // The name is copied because the descriptor holding icon may be replaced before decoding ends.
  // The caller's done is called even if this handler is gone by then.
  return SelfCrossPromoUtils::LoadPNG(icon.path, [self, name = icon.name, done](bool ok) {
    if (auto* h = self.Get(); h && !ok) h->records_.Forget(name);  // fetched again at the next start
    if (done) done(ok);
  });
}

Sequence SelfCrossPromotionHandler::downloadImage(int index, SequenceWithResult::Slot out) {
  const AppItem* item = Item(index);
  if (!item) {
    *out = false;
    co_return;
  }
  // What the icon is fetched for, taken now: a newer descriptor accepted
  // while it downloads does not change which item the file is recorded for.
  std::string url = IconAddress(*item);
  PromoCacheFile icon = item->IconFile;
  // The size stays 0 until the data has arrived and is filled in just before Store.
  PromoCacheRecords::Record record{_currentDesc->Version, item->Id.value_or(""), url, 0};
  // A refused address ends the step before any request is made.
  if (std::string why = PromoLinks::WhyMediaRefused(configFileUrl, url); !why.empty()) {
    Logger().Error("WWW error: " + why);
    *out = false;
    co_return;
  }
  // A copy, so the picture check below does not apply to descriptor downloads, which use
  // DownloadOptions directly.
  HttpDownloadOptions options = DownloadOptions;
  // Checked on the download's worker: only a whole picture within the size
  // limit enters the cache.
  options.check = &RenderImageHeader::Check;
  auto download = HttpDownload::Start(world(), url, options);
  co_await download;
  // Returning before Store leaves an earlier icon file and its record as they were.
  if (download->outcome() != Outcome::Succeeded) {
    Logger().Error("WWW error: " + download->error());
    *out = false;
    co_return;
  }
  record.size = download->data().size();
  *out = records_.Store(icon, download->data(), record);
}

std::function<void()> SelfCrossPromotionHandler::getBtnAction(const std::string& appId) {
  return PromoLinks::OpenStore(world(), appId);
}

void SelfCrossPromotionHandler::Describe(OpBinder& ops) {
  ops.Op("checkForUpdates", &SelfCrossPromotionHandler::checkForUpdates);
  ops.Op("loadConfig", &SelfCrossPromotionHandler::loadConfig);
  // The sequences start as they would from their callers.
  ops.Func("DownloadJsonDescriptor", [this] { StartSequence(DownloadJsonDescriptor(), "DownloadJsonDescriptor"); });
  // Takes the descriptor text directly, so the version rule and cache update can be run without a
  // download.
  ops.Func(
      "updateMoreAppsPage",
      [this](std::string responseJson) {
        StartSequence(updateMoreAppsPage(std::move(responseJson)), "updateMoreAppsPage");
      },
      {"responseJson"});
  ops.Func(
      "updateUI", [this](bool forceReplace) { StartSequence(updateUI(forceReplace), "updateUI"); }, {"forceReplace"});
}

// Version and AppsCount read 0 without a descriptor; HasDescriptor tells that apart from a
// descriptor whose values really are 0.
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
