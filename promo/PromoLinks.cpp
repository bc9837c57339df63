// Store and account links of the promotions.
#include "promo/PromoLinks.h"

#include "platform/core/World.h"

namespace hl {

std::string PromoLinks::UrlEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string PromoLinks::StoreLink(World& world, const std::string& appId) {
  return world.app().GetString(kStoreDetailsPrefix, kDefaultStoreDetailsPrefix) + UrlEncode(appId);
}

std::function<void()> PromoLinks::OpenStore(World& world, const std::string& appId) {
  World* w = &world;
  return [w, appId] { w->app().OpenURL(StoreLink(*w, appId)); };
}

}  // namespace hl
