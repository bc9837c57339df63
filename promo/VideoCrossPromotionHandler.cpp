// The video promotions: descriptor and media downloads, and what the home,
// loading and full-screen places show and play.
#include "promo/VideoCrossPromotionHandler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/DataFiles.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/image/RenderImageHeader.h"
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoPlayback.h"
#include "promo/DescriptorReader.h"
#include "promo/PromoLinks.h"
#include "promo/SelfCrossPromoUtils.h"
#include "promo/VideoCrossPromoUtils.h"

namespace hl {

using Velmora::SelfCrossPromo::SelfCrossPromoUtils;
using Velmora::SelfCrossPromo::VideoCrossPromoUtils;
using ImageType = VideoCrossPromoUtils::ImageType;

// Keeps a cached list of promoted apps and picks entries from it for three screens. Start-up wires
// the player handlers, loads the records and the cached descriptor or requests one, then fills the
// home screen. A downloaded descriptor goes through updateMoreAppsPage, which stores it and starts
// the media passes. The places and the passes share _currentDesc and address items by index, while
// records_ ties each cached file to an item. Downloads are sequences, so _currentDesc may be
// replaced whenever one of them is suspended. This flag is static: once one instance has begun a
// check, the home screen starts no other.
bool VideoCrossPromotionHandler::_updatesChecked = false;

namespace {

// The match is exact, and an absent flag equals neither "Yes" nor "No". The tests in Eligible
// depend on that: a missing flag excludes an item from no place.
bool Is(const std::optional<std::string>& flag, const char* text) { return flag && *flag == text; }

// An unassigned image is skipped, but a null texture is passed on and clears what the image showed
// before.
void ShowTexture(UiImage* image, const RenderTexturePtr& texture) {
  if (image) image->texture = texture;
}

}  // namespace

// ---- Descriptor -----------------------------------------------------------

VideoCrossPromotionHandler::AppItem VideoCrossPromotionHandler::parseItem(const Json& node) {
  // Every field stays optional, so a key without a value can be told from an empty string. The
  // cache files are not set here, because they depend on the item's position, which only
  // parseResponse knows.
  AppItem item;
  item.AppTitle = DescriptorReader::ReadString(node, "AppTitle");
  item.VideoURL = DescriptorReader::ReadString(node, "VideoURL");
  item.IconURL = DescriptorReader::ReadString(node, "IconURL");
  item.LoadingImageURL = DescriptorReader::ReadString(node, "LoadingImageURL");
  item.Id = DescriptorReader::ReadString(node, "Id");
  item.AccountName = DescriptorReader::ReadString(node, "AccountName");
  item.IsFullScreen = DescriptorReader::ReadString(node, "IsFullScreen");
  item.IsLoading = DescriptorReader::ReadString(node, "IsLoading");
  return item;
}

std::optional<VideoCrossPromotionHandler::VideoCrossPromoDescriptor> VideoCrossPromotionHandler::parseResponse(
    const std::string& json) {
  // The two constants join into the key "AppsList-Android", the list for this platform.
  return DescriptorReader::ReadDescriptor<VideoCrossPromoDescriptor>(
      json, KEY_VERSION, std::string(KEY_APPLIST) + KEY_ANDROID, [](const Json& node, int index) {
        AppItem item = parseItem(node);
        // Cache files are named by position, not by item. When a newer list moves an item, the
        // file at its index may still hold another item's media, which is why Cached also asks the
        // records.
        item.VideoFile = VideoCrossPromoUtils::VideoFile(index);
        item.IconFile = VideoCrossPromoUtils::ImagesFile(index, ImageType::Icon).value();
        item.PromoFile = VideoCrossPromoUtils::ImagesFile(index, ImageType::Promo).value();
        return item;
      });
}

const PromoCacheFile& VideoCrossPromotionHandler::AppItem::File(Media kind) const {
  switch (kind) {
    case Media::Video: return VideoFile;
    case Media::Icon: return IconFile;
    case Media::Promo: return PromoFile;
  }
  return VideoFile;
}

std::string VideoCrossPromotionHandler::AppItem::Url(Media kind) const {
  switch (kind) {
    case Media::Video: return VideoURL.value_or("");
    case Media::Icon: return IconURL.value_or("");
    case Media::Promo: return LoadingImageURL.value_or("");
  }
  return "";
}

// An item with neither flag passes the flag tests of all three places. One with IsFullScreen "Yes"
// and IsLoading "No" fits the full-screen place alone. The application's own entry is ruled out at
// home and on the loading screen.
bool VideoCrossPromotionHandler::Eligible(const AppItem& item, Place place, const std::string& ownId) {
  bool own = item.Id && *item.Id == ownId;
  switch (place) {
    case Place::Home: return !Is(item.IsFullScreen, "Yes") && !Is(item.IsLoading, "Yes") && !own;
    case Place::Loading: return !Is(item.IsLoading, "No") && !own;
    case Place::FullScreen: return !Is(item.IsFullScreen, "No");
  }
  return false;
}

// Draws at random and rejects ineligible items, which leaves each eligible one equally likely. The
// result indexes _currentDesc->Items and holds only as long as that descriptor stays in place.
std::optional<int> VideoCrossPromotionHandler::DrawIndex(Place place) {
  if (!_currentDesc || _currentDesc->Items.empty()) return std::nullopt;
  const auto& items = _currentDesc->Items;
  const std::string& own = world().app().identifier();
  int count = static_cast<int>(items.size());
  // The limit keeps a list without eligible items from looping forever. With one eligible item in
  // ten, 64 draws all miss with a chance of 0.9^64, about 0.1 percent, and the scan below then
  // finds it.
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    int r = world().random().Range(0, count);
    if (Eligible(items[static_cast<size_t>(r)], place, own)) return r;
  }
  // A list with few or no eligible items: choose among those there are.
  std::vector<int> eligible;
  for (int i = 0; i < count; ++i)
    if (Eligible(items[static_cast<size_t>(i)], place, own)) eligible.push_back(i);
  if (eligible.empty()) return std::nullopt;
  return eligible[static_cast<size_t>(world().random().Range(0, static_cast<int>(eligible.size())))];
}

// ---- Start-up and downloads -------------------------------------------------

void VideoCrossPromotionHandler::OnStart() {
  // The players may outlive this component: their handlers reach it
  // through a weak reference.
  Ref<VideoCrossPromotionHandler> self(this);
  // Wraps a handler so that it first looks the component up and does nothing once it is gone. The
  // handler gets the component as an argument and must not capture this, which would defeat the
  // weak reference.
  auto with = [self](auto fn) {
    return [self, fn](VideoPlayback& p, auto&&...) {
      if (auto* h = self.Get()) fn(*h, p);
    };
  };
  if (LoadingPromoVideoPlayer) {
    LoadingPromoVideoPlayer->OnEndOfClip(with([](auto& h, VideoPlayback& p) { h.LoadingVideoPlayerCompleted(p); }));
    LoadingPromoVideoPlayer->OnPrepared(with([](auto& h, VideoPlayback& p) { h.LoadingVideoPlayerPrepared(p); }));
    // A cached file that does not play: the publisher's own clip instead.
    LoadingPromoVideoPlayer->OnError(with([](auto& h, VideoPlayback& p) {
      // The built-in clip is itself the fallback. Without this return, a clip that fails would be
      // set and prepared again from its own error handler, over and over.
      if (p.source == VideoPlayback::Source::Clip) return;
      // The record goes before the built-in promotion is shown, so a later pick of the same item
      // no longer counts the broken file as cached.
      h.ForgetBroken(VideoPlayback::PathOf(p.url));
      h.ShowBuiltInLoading();
    }));
  }
  if (CrossPromoVideoPlayer) {
    CrossPromoVideoPlayer->OnEndOfClip(with([](auto& h, VideoPlayback& p) { h.HomeVideoPlayerCompleted(p); }));
    CrossPromoVideoPlayer->OnPrepared(with([](auto& h, VideoPlayback& p) { h.HomePlayerPrepared(p); }));
    CrossPromoVideoPlayer->OnError(with([](auto& h, VideoPlayback& p) {
      if (p.source == VideoPlayback::Source::Clip) return;
      h.ForgetBroken(VideoPlayback::PathOf(p.url));
      h.ShowBuiltInHome();
    }));
  }
  if (FullScreenPromoPlayer) {
    // The player keeps its last picture at the end instead of counting past
    // it, and a file that does not play never starts: both end the playback,
    // so the close button always comes.
    FullScreenPromoPlayer->OnEndOfClip(with([](auto& h, VideoPlayback&) { h.fullScreenEnded_ = true; }));
    FullScreenPromoPlayer->OnError(with([](auto& h, VideoPlayback& p) {
      if (p.source != VideoPlayback::Source::Clip) h.ForgetBroken(VideoPlayback::PathOf(p.url));
      h.fullScreenEnded_ = true;
    }));
  }
  if (SelfCrossPromoUtils::HasDataFolder()) {
    // The records must be loaded before the home screen is filled below, since Cached relies on
    // them to accept a file.
    records_ = PromoCacheRecords(DataFiles::Join(SelfCrossPromoUtils::PersistentDataPath(), RECORDS_FILENAME));
    records_.Load();
  }
  if (!SelfCrossPromoUtils::HasDataFolder()) {
    // Nothing to cache in: the built-in promotion only.
    Logger().Error("no data folder: the video promotions are neither downloaded nor cached");
  } else if (!configFileUrl.empty()) {
    // With a cached descriptor the media on disk can be used at once, and the check for a newer
    // one follows at the end of UpdateHomeCrossPromotion. Without one there is nothing to pick
    // from, so the request goes out here.
    if (VideoCrossPromoUtils::ConfigFileExists()) loadConfig();
    else checkForUpdates();
    if (logOn) Logger().Info("data path: " + VideoCrossPromoUtils::GetSettingsFilePath());
  } else {
    Log::Error("VideoCrossPromotion Disabled......................................");
  }
  UpdateHomeCrossPromotion();
}

// The flag is set only when a request is started. An offline call leaves it false, so a later
// visit to the home screen tries again; a request that fails after starting is not repeated from
// there.
void VideoCrossPromotionHandler::checkForUpdates() {
  if (!SelfCrossPromoUtils::HasDataFolder()) return;
  if (world().app().internetReachability() == NetworkReachability::NotReachable) return;
  StartSequence(DownloadJsonDescriptor(), "DownloadJsonDescriptor");
  _updatesChecked = true;
}

// A file that cannot be read or parsed leaves no descriptor, and each place then shows the
// built-in promotion.
void VideoCrossPromotionHandler::loadConfig() {
  std::optional<std::string> text = DescriptorReader::ReadCache(VideoCrossPromoUtils::GetSettingsFilePath());
  _currentDesc = text ? parseResponse(*text) : std::nullopt;
}

Sequence VideoCrossPromotionHandler::DownloadJsonDescriptor() {
  if (configFileUrl.empty()) co_return;
  auto download = HttpDownload::Start(world(), configFileUrl, DownloadOptions);
  co_await download;
  if (download->outcome() != Outcome::Succeeded) {
    Logger().Error("WWW error: " + download->error());
    co_return;
  }
  if (logOn) Logger().Info("Descriptor downloaded");
  updateMoreAppsPage(download->data());
}

// The two passes are separate sequences, so a slow video does not hold back the icons and stills.
// Either may still be under way when a newer descriptor starts another pair.
void VideoCrossPromotionHandler::RunDownloadPasses(bool isForceReplace) {
  StartSequence(DownloadImages(isForceReplace), "DownloadImages");
  StartSequence(DownloadVideos(isForceReplace), "DownloadVideos");
}

// Decides by version whether a downloaded descriptor replaces the current one. With version 7
// cached, a downloaded 7 or 6 only triggers a pass for missing media, while 8 is stored and has
// its media fetched anew. The home screen is not redrawn here; its next update picks from the new
// list.
void VideoCrossPromotionHandler::updateMoreAppsPage(const std::string& responseJson) {
  std::optional<VideoCrossPromoDescriptor> desc = parseResponse(responseJson);
  if (!desc) {
    Logger().Error("Error parsing downloaded descriptor file");
    return;
  }
  bool forceReplace = false;
  if (VideoCrossPromoUtils::ConfigFileExists()) {
    // A cached file that did not parse counts as version 0, so any descriptor from version 1 up
    // replaces it.
    int32_t cachedVersion = _currentDesc ? _currentDesc->Version : 0;
    if (desc->Version <= cachedVersion) {
      // Not new: the cached descriptor stays; fetch what earlier passes missed.
      RunDownloadPasses(false);
      if (logOn) Logger().Info("Downloaded version is not new.");
      return;
    }
    int32_t oldCount = _currentDesc ? _currentDesc->AppsCount : 0;
    // Indexes past the end of the shorter list will not be visited by the new passes, so their
    // files are removed now. Going from 5 items to 3 deletes the video, icon and still of indexes
    // 3 and 4, six files in all.
    for (int32_t i = desc->AppsCount; i < oldCount; ++i) {
      for (Media kind : {Media::Video, Media::Icon, Media::Promo})
        records_.Delete(_currentDesc->Items[static_cast<size_t>(i)].File(kind));
    }
    // A new version may list different media at the same positions, so files that already exist
    // are fetched again too.
    forceReplace = true;
  } else {
    if (logOn) Logger().Info("First time file load");
  }
  // Either the complete new descriptor is cached or the old one stays.
  if (!DataFiles::Write(VideoCrossPromoUtils::GetSettingsFilePath(), responseJson)) return;
  // Memory follows the disk: the new list becomes current only after it has been written. The
  // passes read _currentDesc, so they must start after this line.
  _currentDesc = std::move(desc);
  RunDownloadPasses(forceReplace);
}

// The pointer leads into _currentDesc and dangles once that is replaced. A sequence must copy what
// it needs before it suspends, or ask again afterwards.
const VideoCrossPromotionHandler::AppItem* VideoCrossPromotionHandler::Item(int index) const {
  if (!_currentDesc || index < 0 || static_cast<size_t>(index) >= _currentDesc->Items.size()) return nullptr;
  return &_currentDesc->Items[static_cast<size_t>(index)];
}

std::string VideoCrossPromotionHandler::MediaAddress(const AppItem& item, Media kind) const {
  const std::string listed = item.Url(kind);
  // "-" is no still at all, not a file beside the descriptor.
  return listed == "-" ? listed : PromoLinks::MediaAddress(configFileUrl, listed);
}

// The version is not part of this test, unlike in NeedsFetch. After a step from version 4 to 5
// with the same id and address, the old file may go on being shown while the pass fetches it anew.
bool VideoCrossPromotionHandler::Cached(int index, Media kind) const {
  const AppItem* item = Item(index);
  if (!item) return false;
  const PromoCacheFile& file = item->File(kind);
  return DataFiles::Exists(file.path) && records_.BelongsTo(file, item->Id, MediaAddress(*item, kind));
}

bool VideoCrossPromotionHandler::NeedsFetch(int index, Media kind, bool force) const {
  if (force) return true;
  const AppItem* item = Item(index);
  if (!item) return false;
  const PromoCacheFile& file = item->File(kind);
  return !DataFiles::Exists(file.path) ||
         !records_.Current(file, item->Id, MediaAddress(*item, kind), _currentDesc->Version);
}

// Players and pictures report only a path, so the item is found by comparing it with the path of
// every listed file. A path that belongs to no listed item changes nothing.
void VideoCrossPromotionHandler::ForgetBroken(const std::string& filePath) {
  if (!_currentDesc) return;
  for (const AppItem& item : _currentDesc->Items)
    for (Media kind : {Media::Video, Media::Icon, Media::Promo})
      if (item.File(kind).path == filePath) records_.Forget(item.File(kind).name);
}

// Returns null without calling done when the picture is not cached, so callers need their own
// substitute for that case. For a picture that fails to decode, the record is dropped first and
// done(false) follows.
RenderTexturePtr VideoCrossPromotionHandler::LoadPicture(int index, Media kind, std::function<void(bool)> done) {
  if (!Cached(index, kind)) return nullptr;
  Ref<VideoCrossPromotionHandler> self(this);
  std::string path = Item(index)->File(kind).path;
  return VideoCrossPromoUtils::LoadPNG(path, [self, path, done](bool ok) {
    auto* h = self.Get();
    if (!h) return;  // the component is gone: nothing to tell
    if (!ok) h->ForgetBroken(path);
    if (done) done(ok);
  });
}

// Adds up the recorded sizes of the listed files that exist, leaving out the one about to be
// overwritten. With a cap of 160 MiB and 155 MiB in use, 8 of them in the file being replaced, a
// new file of 12 MiB fits: 147 + 12 = 159. Reaching the cap exactly is still allowed.
bool VideoCrossPromotionHandler::CacheHasRoomFor(const std::string& replacing, uint64_t bytes) {
  uint64_t used = 0;
  if (_currentDesc)
    for (const AppItem& item : _currentDesc->Items)
      for (Media kind : {Media::Video, Media::Icon, Media::Promo}) {
        const PromoCacheFile& file = item.File(kind);
        if (auto r = records_.Find(file.name); r && file.name != replacing && DataFiles::Exists(file.path))
          used += r->size;
      }
  if (used + bytes <= MaxCacheBytes) return true;
  if (!cacheFullSaid_) {
    cacheFullSaid_ = true;  // said once a run, however many files do not fit
    Logger().Error("the video promotion cache is full (" + std::to_string(used) + " of " +
               std::to_string(MaxCacheBytes) + " bytes); further media are not kept");
  }
  return false;
}

Sequence VideoCrossPromotionHandler::Fetch(int index, Media kind, SequenceWithResult::Slot out) {
  // This pointer is valid only up to the co_await below, as a newer descriptor may be accepted
  // during the download. The address, the file and the record are therefore copies, and nothing
  // after the wait goes back to the item.
  const AppItem* item = Item(index);
  if (!item) {
    *out = false;
    co_return;
  }
  // What the file is fetched for, taken now: the record names this item.
  std::string url = MediaAddress(*item, kind);
  PromoCacheFile file = item->File(kind);
  // The size is 0 for now and is filled in once the bytes have arrived; CacheHasRoomFor later sums
  // these sizes.
  PromoCacheRecords::Record record{_currentDesc->Version, item->Id.value_or(""), url, 0};
  if (std::string why = PromoLinks::WhyMediaRefused(configFileUrl, url); !why.empty()) {
    Logger().Error("WWW error: " + why);
    *out = false;
    co_return;
  }
  HttpDownloadOptions options = DownloadOptions;
  // Checked on the download's worker before anything is kept: a page of
  // HTML, a file cut short or a picture or video too large never enters
  // the cache.
  options.check = kind == Media::Video ? &VideoDecoder::CheckBytes : &RenderImageHeader::Check;
  auto download = HttpDownload::Start(world(), url, options);
  co_await download;
  if (download->outcome() != Outcome::Succeeded) {
    Logger().Error("WWW error: " + download->error());
    *out = false;
    co_return;
  }
  const std::string& bytes = download->data();
  // Room is judged after the download, when the real size is known, and by the state of the cache
  // at that moment, since the other pass may have stored files meanwhile.
  if (!CacheHasRoomFor(file.name, bytes.size())) {
    *out = false;
    co_return;
  }
  record.size = bytes.size();
  *out = records_.Store(file, bytes, record);
}

Sequence VideoCrossPromotionHandler::DownloadVideos(bool isForceReplace) {
  if (!_currentDesc) {
    Logger().Error("desciptor is NULL");
    co_return;
  }
  // Videos are fetched one after another, and a failure is logged without ending the pass. The
  // descriptor is tested on each round because it can change while a download is awaited.
  for (int32_t i = 0; _currentDesc && i < _currentDesc->AppsCount; ++i) {
    if (NeedsFetch(i, Media::Video, isForceReplace)) {
      SequenceWithResult step(*this, [this, i](SequenceWithResult::Slot out) { return DownloadVideo(i, out); });
      co_await step.runner();
      // The result has three states: true, false and none. Comparing with false reports only a
      // real failure, whereas a plain negation would test whether there is a result at all.
      if (step.result() == false) Logger().Error("Failded to load videos");
    }
  }
}

Sequence VideoCrossPromotionHandler::DownloadVideo(int index, SequenceWithResult::Slot out) {
  if (!Item(index)) {
    *out = false;
    co_return;
  }
  co_await Fetch(index, Media::Video, out);
}

Sequence VideoCrossPromotionHandler::DownloadImages(bool isForceReplace) {
  // The list is read afresh at every step: a newer descriptor accepted
  // meanwhile is what the remaining indexes belong to.
  for (int32_t u = 0; _currentDesc && u < _currentDesc->AppsCount; ++u) {
    // Use this reference only before the first co_await of the round; after it the list may have
    // been replaced, so the later steps go by index.
    const AppItem& item = _currentDesc->Items[static_cast<size_t>(u)];
    // Pictures are fetched only for items marked "Yes" for the full-screen or loading place. The
    // home screen excludes exactly those items and needs just a video and a title.
    if (!Is(item.IsFullScreen, "Yes") && !Is(item.IsLoading, "Yes")) continue;
    if (NeedsFetch(u, Media::Promo, isForceReplace)) {
      SequenceWithResult step(*this, [this, u](SequenceWithResult::Slot out) { return DownloadPromos(u, out); });
      co_await step.runner();
      if (step.result() == false) {
        Logger().Error("Failded to load image");
        continue;  // the icon waits for a pass in which the still arrives
      }
      // No outcome: the item has no still ("-"); its icon is still fetched.
    }
    if (NeedsFetch(u, Media::Icon, isForceReplace)) {
      SequenceWithResult step(*this, [this, u](SequenceWithResult::Slot out) { return DownloadIcons(u, out); });
      co_await step.runner();
      if (step.result() == false) Logger().Error("Failded to load image");
    }
  }
}

// Must leave the slot untouched for an item without a still. Writing false there would make
// DownloadImages log a failure and skip the icon.
Sequence VideoCrossPromotionHandler::DownloadPromos(int index, SequenceWithResult::Slot out) {
  if (!Item(index)) {
    *out = false;
    co_return;
  }
  std::string url = Item(index)->LoadingImageURL.value_or("");
  if (url == "-") co_return;  // no still: no request and no outcome
  co_await Fetch(index, Media::Promo, out);
}

Sequence VideoCrossPromotionHandler::DownloadIcons(int index, SequenceWithResult::Slot out) {
  if (!Item(index)) {
    *out = false;
    co_return;
  }
  co_await Fetch(index, Media::Icon, out);
}

// ---- Playback ----------------------------------------------------------------

void VideoCrossPromotionHandler::SetAction(UiButton* button, std::function<void()> action) {
  if (!button) return;
  // One promotion on screen, one page: a new pick replaces the earlier action.
  button->RemoveAllListeners();
  button->AddListener(std::move(action));
}

std::function<void()> VideoCrossPromotionHandler::getBtnAction(const std::string& appId) {
  return PromoLinks::OpenStore(world(), appId);
}

std::function<void()> VideoCrossPromotionHandler::AccountLink() {
  // The address is read at the moment of the click.
  Ref<VideoCrossPromotionHandler> self(this);
  World* w = &world();
  return [self, w] {
    if (auto* h = self.Get()) w->app().OpenURL(h->AccountURL);
  };
}

// Preparing is enough to start the clip, because HomePlayerPrepared plays it. The title and the
// button change along with it, so that a broken download does not leave another app's name or
// store link beside the built-in clip.
void VideoCrossPromotionHandler::ShowBuiltInHome() {
  if (CrossPromoVideoPlayer) {
    CrossPromoVideoPlayer->SetClip(LbwVideo);
    CrossPromoVideoPlayer->Prepare();
  }
  if (HomeAdGameNameText) HomeAdGameNameText->SetText(kBuiltInHomeTitle);
  SetAction(HomePlayButton, AccountLink());
}

// Makes one pick and does not draw again if its video is not cached: the built-in promotion takes
// its place. A still is no substitute here, as the home screen has only a video.
void VideoCrossPromotionHandler::UpdateHomeCrossPromotion() {
  if (!_currentDesc) {
    ShowBuiltInHome();
    return;
  }
  std::optional<int> r = DrawIndex(Place::Home);
  if (r) {
    randomNumberofApps = *r;
    const AppItem& item = _currentDesc->Items[static_cast<size_t>(*r)];
    // This member is shared by all three places and holds the latest pick, even when the built-in
    // promotion ends up on screen. The button action gets the id as an argument when it is made.
    id = item.Id.value_or("");
    if (Cached(*r, Media::Video)) {
      if (CrossPromoVideoPlayer) {
        CrossPromoVideoPlayer->SetUrl(item.VideoFile.path);
        CrossPromoVideoPlayer->Prepare();
      }
      if (HomeAdGameNameText) HomeAdGameNameText->SetText(item.AppTitle.value_or(""));
      SetAction(HomePlayButton, getBtnAction(id));
    } else {
      ShowBuiltInHome();
    }
  } else {
    ShowBuiltInHome();  // no item may be shown at home
  }
  // Comes last, so the screen is filled from the cache without waiting for the network.
  if (!_updatesChecked) checkForUpdates();
}

void VideoCrossPromotionHandler::ShowBuiltInLoading() {
  if (LoadingGameNameText) LoadingGameNameText->SetText(kBuiltInLoadingTitle);
  if (AccountNameText) AccountNameText->SetText(kBuiltInAccountName);
  ShowTexture(IconImage, LbwIcon);
  SetAction(LoadingPlayButton, AccountLink());
  if (LoadingPromoVideoPlayer) {
    LoadingPromoVideoPlayer->SetClip(LbwVideo);
    LoadingPromoVideoPlayer->Prepare();
    LoadingPromoVideoPlayer->isLooping = true;
  }
}

// Tries three levels for the picked item: its video, then its icon together with its still, then
// the built-in promotion. The home player is stopped first, whichever of them is shown.
void VideoCrossPromotionHandler::PlayLoadingCrossPromotion() {
  if (CrossPromoVideoPlayer) CrossPromoVideoPlayer->Stop();
  std::optional<int> r = _currentDesc ? DrawIndex(Place::Loading) : std::nullopt;
  if (!r) {
    ShowBuiltInLoading();
    return;
  }
  const AppItem& item = _currentDesc->Items[static_cast<size_t>(*r)];
  id = item.Id.value_or("");
  RenderTexturePtr icon;
  if (Cached(*r, Media::Video)) {
    Log::Info("video available");
    // The image may still hold a still from an earlier call, so it is pointed back at the player's
    // output.
    if (LoadingPromoVideoPlayer) ShowTexture(LoadingVideoImage, LoadingPromoVideoPlayer->texture());
    // The icon is optional beside a video. If it is not cached this is null, and the icon image is
    // cleared below instead of keeping the previous app's icon.
    icon = LoadPicture(*r, Media::Icon);
    if (LoadingPromoVideoPlayer) {
      LoadingPromoVideoPlayer->SetUrl(item.VideoFile.path);
      LoadingPromoVideoPlayer->Prepare();
      LoadingPromoVideoPlayer->isLooping = true;
    }
  } else if (Cached(*r, Media::Icon) && Cached(*r, Media::Promo)) {
    icon = LoadPicture(*r, Media::Icon);
    ShowTexture(LoadingVideoImage, LoadPicture(*r, Media::Promo));
  } else {
    ShowBuiltInLoading();
    return;
  }
  if (LoadingGameNameText) LoadingGameNameText->SetText(item.AppTitle.value_or(""));
  ShowTexture(IconImage, icon);
  if (AccountNameText) AccountNameText->SetText(item.AccountName.value_or(""));
  SetAction(LoadingPlayButton, getBtnAction(id));
}

void VideoCrossPromotionHandler::StopLoadingCrossPromotion() {
  if (LoadingPromoVideoPlayer) LoadingPromoVideoPlayer->Stop();
}

// Sets up the button, the picture and the final still before preparing the player, then resets the
// state that OnLateUpdate works from. Without a cached video the built-in clip plays, even if the
// item's still is cached.
void VideoCrossPromotionHandler::PlayFullScreenPromoVideo() {
  std::optional<int> r = _currentDesc ? DrawIndex(Place::FullScreen) : std::nullopt;
  const AppItem* item = r ? Item(*r) : nullptr;
  std::string video = item ? item->VideoFile.path : "";
  bool downloaded = item && Cached(*r, Media::Video);
  if (item) id = item->Id.value_or("");
  UiButton* pictureButton = FullScreenVideoPromoImage ? FullScreenVideoPromoImage->gameObject()->GetComponent<UiButton>() : nullptr;
  // Nothing downloaded to show: the publisher's own clip plays instead, and
  // the picture opens the account page.
  SetAction(pictureButton, downloaded ? getBtnAction(id) : AccountLink());
  SetActive(FullScreenVideoPromoImage ? FullScreenVideoPromoImage->gameObject() : nullptr, true);
  // Both buttons start hidden: skip appears after TimeToShowSkip seconds, close when playback
  // ends.
  SetActive(FullScreenAdCloseButton ? FullScreenAdCloseButton->gameObject() : nullptr, false);
  SetActive(FullScreenPromoSkipButton ? FullScreenPromoSkipButton->gameObject() : nullptr, false);
  if (FullScreenPromoPlayer) {
    if (downloaded) FullScreenPromoPlayer->SetUrl(video);
    else FullScreenPromoPlayer->SetClip(LbwVideo);
    ShowTexture(FullScreenVideoPromoImage, FullScreenPromoPlayer->texture());
  }
  // The still the clip ends on: the item's own, else the built-in
  // promotion's picture, never an empty page.
  FullScreenTexture = downloaded ? LoadPicture(*r, Media::Promo, [this](bool ok) {
    if (ok) return;
    // Has to be worked out before FullScreenTexture changes, since it compares the image with the
    // old still. If the clip is still playing, the image shows the player's output and is left
    // alone; StopFullScreenVideoPromo then puts up the replacement.
    bool shown = FullScreenVideoPromoImage && FullScreenVideoPromoImage->texture == FullScreenTexture;
    FullScreenTexture = LbwIcon;
    if (shown) ShowTexture(FullScreenVideoPromoImage, FullScreenTexture);
  })
                                 : nullptr;
  if (!FullScreenTexture) FullScreenTexture = LbwIcon;
  if (FullScreenPromoPlayer) {
    // Looping is turned off so that the clip comes to an end, which is what brings the close
    // button.
    FullScreenPromoPlayer->isLooping = false;
    // The full-screen player has no prepared handler: it plays as soon as
    // it is prepared.
    FullScreenPromoPlayer->playOnPrepared = true;
    FullScreenPromoPlayer->Prepare();
  }
  fullScreenEnded_ = false;
  isSkipEnable = false;
  isFullScreenPlaying = true;
}

// After the players' updates, so the step sees this frame's playback time.
void VideoCrossPromotionHandler::OnLateUpdate() {
  if (!isFullScreenPlaying || !FullScreenPromoPlayer) return;
  // With the default of 5 seconds, skip appears on the first frame whose time is beyond 5.0. The
  // flag makes this happen once per playback.
  if (FullScreenPromoPlayer->time() > static_cast<double>(TimeToShowSkip) && !isSkipEnable) {
    isSkipEnable = true;
    SetActive(FullScreenPromoSkipButton ? FullScreenPromoSkipButton->gameObject() : nullptr, true);
  }
  // Either condition ends the playback. VideoCompleted clears isFullScreenPlaying, so the next
  // frame returns at the top and the end is handled once.
  if (FullScreenPromoPlayer->frame() > static_cast<int64_t>(FullScreenPromoPlayer->frameCount()) ||
      fullScreenEnded_) {
    VideoCompleted();
  }
}

void VideoCrossPromotionHandler::VideoCompleted() {
  isSkipEnable = false;
  isFullScreenPlaying = false;
  SetActive(FullScreenPromoSkipButton ? FullScreenPromoSkipButton->gameObject() : nullptr, false);
  SetActive(FullScreenAdCloseButton ? FullScreenAdCloseButton->gameObject() : nullptr, true);
  StopFullScreenVideoPromo();
}

// Serves both a natural end and a stop before it. Clearing isFullScreenPlaying keeps OnLateUpdate
// from completing the same playback again, and the still replaces the player's output so that the
// page remains filled until it is closed.
void VideoCrossPromotionHandler::StopFullScreenVideoPromo() {
  if (FullScreenPromoPlayer) FullScreenPromoPlayer->Stop();
  isFullScreenPlaying = false;
  SetActive(FullScreenPromoSkipButton ? FullScreenPromoSkipButton->gameObject() : nullptr, false);
  SetActive(FullScreenAdCloseButton ? FullScreenAdCloseButton->gameObject() : nullptr, true);
  ShowTexture(FullScreenVideoPromoImage, FullScreenTexture);
}

// Only hides the picture and the close button. It does not stop the player, so
// StopFullScreenVideoPromo or the end of the clip has to come first.
void VideoCrossPromotionHandler::CloseFullScreenAd() {
  SetActive(FullScreenVideoPromoImage ? FullScreenVideoPromoImage->gameObject() : nullptr, false);
  SetActive(FullScreenAdCloseButton ? FullScreenAdCloseButton->gameObject() : nullptr, false);
}

// Restarts the clip from the beginning: stopping and preparing again leads to the prepared
// handler, which calls Play. The home player repeats in the same way.
void VideoCrossPromotionHandler::LoadingVideoPlayerCompleted(VideoPlayback& player) {
  player.Stop();
  player.Prepare();
}
void VideoCrossPromotionHandler::LoadingVideoPlayerPrepared(VideoPlayback& player) { player.Play(); }
void VideoCrossPromotionHandler::HomeVideoPlayerCompleted(VideoPlayback& player) {
  player.Stop();
  player.Prepare();
}
void VideoCrossPromotionHandler::HomePlayerPrepared(VideoPlayback& player) { player.Play(); }

// Binds the operations to names that callers outside the class use, so renaming a method here need
// not change its string, while changing a string breaks those callers.
void VideoCrossPromotionHandler::Describe(OpBinder& ops) {
  ops.Op("PlayLoadingCrossPromotion", &VideoCrossPromotionHandler::PlayLoadingCrossPromotion);
  ops.Op("StopLoadingCrossPromotion", &VideoCrossPromotionHandler::StopLoadingCrossPromotion);
  ops.Op("PlayFullScreenPromoVideo", &VideoCrossPromotionHandler::PlayFullScreenPromoVideo);
  ops.Op("StopFullScreenVideoPromo", &VideoCrossPromotionHandler::StopFullScreenVideoPromo);
  ops.Op("CloseFullScreenAd", &VideoCrossPromotionHandler::CloseFullScreenAd);
  ops.Op("UpdateHomeCrossPromotion", &VideoCrossPromotionHandler::UpdateHomeCrossPromotion);
  ops.Op("checkForUpdates", &VideoCrossPromotionHandler::checkForUpdates);
  ops.Op("loadConfig", &VideoCrossPromotionHandler::loadConfig);
  ops.Op("updateMoreAppsPage", &VideoCrossPromotionHandler::updateMoreAppsPage, {"responseJson"});
  // The sequences start as they would from their callers.
  ops.Func("DownloadJsonDescriptor", [this] { StartSequence(DownloadJsonDescriptor(), "DownloadJsonDescriptor"); });
  ops.Func(
      "DownloadVideos", [this](bool force) { StartSequence(DownloadVideos(force), "DownloadVideos"); },
      {"isForceReplace"});
  ops.Func(
      "DownloadImages", [this](bool force) { StartSequence(DownloadImages(force), "DownloadImages"); },
      {"isForceReplace"});
}

void VideoCrossPromotionHandler::Inspect(Inspector& in) {
  in.Field("configFileUrl", configFileUrl);
  in.Field("logOn", logOn);
  in.Field("TimeToShowSkip", TimeToShowSkip);
  in.Field("randomNumberofApps", randomNumberofApps);
  in.Field("id", id);
  in.Field("isSkipEnable", isSkipEnable);
  in.Field("isFullScreenPlaying", isFullScreenPlaying);
  // Without a descriptor the version and the count both read 0, which a real descriptor could also
  // hold; HasDescriptor tells the two cases apart.
  in.Field("Version", _currentDesc ? _currentDesc->Version : 0);
  in.Field("AppsCount", _currentDesc ? _currentDesc->AppsCount : 0);
  in.Field("HasDescriptor", _currentDesc.has_value());
  in.Field("_updatesChecked", _updatesChecked);
}

}  // namespace hl
