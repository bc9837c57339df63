// Store and account links of the promotions.
#include "promo/PromoLinks.h"

#include <cctype>

#include "platform/core/PercentEncode.h"
#include "platform/core/World.h"

namespace hl {

std::string PromoLinks::UrlEncode(const std::string& text) { return PercentEncode(text); }

namespace {

bool IsFileAddress(const std::string& url) {
  std::string head = url.substr(0, 5);
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return head == "file:";
}

}  // namespace

std::string PromoLinks::WhyMediaRefused(const std::string& descriptorUrl, const std::string& mediaUrl) {
  if (IsFileAddress(mediaUrl) && !IsFileAddress(descriptorUrl))
    return "a local file address listed by a remote descriptor is not fetched: " + mediaUrl;
  return "";
}

std::string PromoLinks::StoreLink(World& world, const std::string& appId) {
  return world.app().GetString(kStoreDetailsPrefix, kDefaultStoreDetailsPrefix) + UrlEncode(appId);
}

std::function<void()> PromoLinks::OpenStore(World& world, const std::string& appId) {
  World* w = &world;
  return [w, appId] { w->app().OpenURL(StoreLink(*w, appId)); };
}

}  // namespace hl
