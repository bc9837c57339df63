// The video promotions: a small looping video on the home screen, a looping
// video (or still) on the loading screen and a full-screen video with skip
// and close. Keeps the video descriptor and every item's video, icon and
// still in the data folder, downloads a newer descriptor once a process run
// when the network is reachable, and falls back to the publisher's built-in
// promotion whenever nothing downloaded can be shown.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Json.h"
#include "platform/net/HttpDownload.h"
#include "platform/image/RenderTexture.h"
#include "platform/video/VideoClip.h"
#include "promo/PromoCacheFile.h"
#include "promo/PromoCacheRecords.h"
#include "promo/PromoLog.h"
#include "promo/SequenceWithResult.h"

namespace hl {

class GameObject;
class UiButton;
class UiImage;
class UiText;
class VideoPlayback;

class VideoCrossPromotionHandler : public Component {
  HL_COMPONENT_LOGGED_AS(VideoCrossPromotionHandler, kPromoLog)

 public:
  // The three media files of an item.
  enum class Media { Video, Icon, Promo };
  struct AppItem {
    std::optional<std::string> AppTitle;
    std::optional<std::string> VideoURL;
    std::optional<std::string> IconURL;
    std::optional<std::string> LoadingImageURL;
    std::optional<std::string> Id;
    std::optional<std::string> AccountName;
    std::optional<std::string> IsFullScreen;
    std::optional<std::string> IsLoading;
    // Where its media are cached, given when the item is read from its list.
    PromoCacheFile VideoFile;
    PromoCacheFile IconFile;
    PromoCacheFile PromoFile;

    const PromoCacheFile& File(Media kind) const;
    // The address that media is fetched from ("" when the item has none).
    std::string Url(Media kind) const;
  };
  struct VideoCrossPromoDescriptor {
    int32_t AppsCount = 0;
    int32_t Version = 0;
    std::vector<AppItem> Items;
  };
  using SequenceWithResult = hl::SequenceWithResult;
  enum class Place { Home, Loading, FullScreen };

  static constexpr const char* KEY_VERSION = "Version";
  static constexpr const char* KEY_APPLIST = "AppsList";
  static constexpr const char* KEY_ANDROID = "-Android";
  static constexpr const char* KEY_IOS = "-iOS";
  // The built-in promotion of the publisher's account.
  static constexpr const char* kBuiltInHomeTitle = "Lantern Bay works";
  static constexpr const char* kBuiltInLoadingTitle = "Lantern Bay Works";
  static constexpr const char* kBuiltInAccountName = "LBW";
  // How many draws a place makes before it gives up on a list with no
  // eligible item (then it shows the built-in promotion).
  static constexpr int kMaxDraws = 64;
  // The records of which item each cached file belongs to.
  static constexpr const char* RECORDS_FILENAME = "VideoCrossPromotion.records.json";
  // The most that this cache keeps: media beyond it are not written.
  static constexpr uint64_t kMaxCacheBytes = 160ull << 20;

  // Settings.
  bool logOn = false;
  std::string configFileUrl;  // empty: downloads off
  VideoPlayback* CrossPromoVideoPlayer = nullptr;
  VideoPlayback* LoadingPromoVideoPlayer = nullptr;
  VideoPlayback* FullScreenPromoPlayer = nullptr;
  UiImage* LoadingVideoImage = nullptr;
  UiImage* FullScreenVideoPromoImage = nullptr;  // its object carries a button
  UiImage* IconImage = nullptr;
  UiText* AccountNameText = nullptr;
  UiText* HomeAdGameNameText = nullptr;
  UiText* LoadingGameNameText = nullptr;
  UiButton* HomePlayButton = nullptr;
  UiButton* LoadingPlayButton = nullptr;
  float TimeToShowSkip = 5.0f;
  UiButton* FullScreenPromoSkipButton = nullptr;
  UiButton* FullScreenAdCloseButton = nullptr;
  std::string AccountURL;
  RenderTexturePtr LbwIcon;
  VideoClipPtr LbwVideo;
  // Timeouts and size cap of every request this component makes.
  HttpDownloadOptions DownloadOptions;
  // The most this cache keeps in all; media beyond it are not written.
  uint64_t MaxCacheBytes = kMaxCacheBytes;

  // State.
  std::optional<VideoCrossPromoDescriptor> _currentDesc;
  static bool _updatesChecked;  // one value for the whole process run
  int32_t randomNumberofApps = 0;
  std::string id;
  bool isSkipEnable = false;
  bool isFullScreenPlaying = false;
  RenderTexturePtr FullScreenTexture;

  static std::optional<VideoCrossPromoDescriptor> parseResponse(const std::string& json);
  static AppItem parseItem(const Json& node);
  // Whether `item` may be picked in `place` by an application whose own
  // identifier is `ownId`.
  static bool Eligible(const AppItem& item, Place place, const std::string& ownId);

  // Downloads.
  void checkForUpdates();
  void loadConfig();
  Sequence DownloadJsonDescriptor();
  void updateMoreAppsPage(const std::string& responseJson);
  Sequence DownloadVideos(bool isForceReplace);
  Sequence DownloadVideo(int index, SequenceWithResult::Slot out);
  Sequence DownloadImages(bool isForceReplace);
  Sequence DownloadPromos(int index, SequenceWithResult::Slot out);
  Sequence DownloadIcons(int index, SequenceWithResult::Slot out);

  // Playback.
  void UpdateHomeCrossPromotion();
  void PlayLoadingCrossPromotion();
  void StopLoadingCrossPromotion();
  void PlayFullScreenPromoVideo();
  void StopFullScreenVideoPromo();
  void CloseFullScreenAd();
  void VideoCompleted();
  std::function<void()> getBtnAction(const std::string& appId);
  std::function<void()> AccountLink();
  void LoadingVideoPlayerCompleted(VideoPlayback& player);
  void LoadingVideoPlayerPrepared(VideoPlayback& player);
  void HomeVideoPlayerCompleted(VideoPlayback& player);
  void HomePlayerPrepared(VideoPlayback& player);

  // An eligible index for `place`, drawn uniformly; none when the list holds
  // no eligible item (found within kMaxDraws draws, else by a scan).
  std::optional<int> DrawIndex(Place place);

  // The item at `index` of the current descriptor; none out of range.
  const AppItem* Item(int index) const;
  // The address of an item's media, resolved against the descriptor's (see
  // PromoLinks::MediaAddress).
  std::string MediaAddress(const AppItem& item, Media kind) const;
  // Whether the cached file of that media is the current item's own (so it
  // may be shown under it).
  bool Cached(int index, Media kind) const;
  // Whether a pass must fetch it: forced, missing, or not recorded as what
  // the current descriptor lists there.
  bool NeedsFetch(int index, Media kind, bool force) const;
  const PromoCacheRecords& records() const { return records_; }

  void OnStart() override;
  void OnLateUpdate() override;
  void Describe(OpBinder& ops) override;
  void Inspect(Inspector& in) override;

 private:
  void ShowBuiltInHome();
  void ShowBuiltInLoading();
  static void SetAction(UiButton* button, std::function<void()> action);
  void RunDownloadPasses(bool isForceReplace);
  Sequence Fetch(int index, Media kind, SequenceWithResult::Slot out);
  // A cached file that turned out broken is no longer shown, and is
  // fetched again by the next pass (at the next start).
  void ForgetBroken(const std::string& filePath);
  // A cached picture of the item (decoded off the main thread); `done`
  // runs only while this component lives.
  RenderTexturePtr LoadPicture(int index, Media kind, std::function<void(bool)> done = nullptr);
  // Whether `bytes` more fit under kMaxCacheBytes when they replace the
  // file `replacing`; says once a run when they do not.
  bool CacheHasRoomFor(const std::string& replacing, uint64_t bytes);

  PromoCacheRecords records_;
  bool fullScreenEnded_ = false;
  bool cacheFullSaid_ = false;
};

}  // namespace hl
