// The addresses that the promotions' buttons open: another application's
// store page (the build's store-details prefix followed by the application's
// id, URL-encoded) and the publisher's account page.
#pragma once

#include <functional>
#include <string>

namespace hl {

class World;

class PromoLinks {
 public:
  // The application setting holding the details-page prefix, and its value
  // when nothing set it.
  static constexpr const char* kStoreDetailsPrefix = "StoreDetailsPrefix";
  static constexpr const char* kDefaultStoreDetailsPrefix = "market://details?id=";
  static constexpr const char* kDefaultAccountUrl = "market://search?q=pub:Lantern%20Bay%20Works";

  // Percent-encodes everything but letters, digits and "-._~".
  static std::string UrlEncode(const std::string& text);
  static std::string StoreLink(World& world, const std::string& appId);
  // Whether a media address listed by the descriptor from `descriptorUrl`
  // may be fetched: a descriptor from a server may not make the game read
  // local files, so file addresses are only taken from a local descriptor.
  // Empty when allowed, else why not.
  static std::string WhyMediaRefused(const std::string& descriptorUrl, const std::string& mediaUrl);
  // The address a media address listed by the descriptor from
  // `descriptorUrl` stands for: an absolute one (it has a scheme) as it is;
  // a relative one ("video_0.mp4", "../media/icon.png", "/promo/icon.png")
  // resolved against the descriptor's address as a browser resolves a link,
  // so a catalogue served beside its media names them without knowing the
  // host it is served from. An empty one stays empty.
  static std::string MediaAddress(const std::string& descriptorUrl, const std::string& mediaUrl);
  // A click action that opens the store page of `appId` in `world`.
  static std::function<void()> OpenStore(World& world, const std::string& appId);
};

}  // namespace hl
