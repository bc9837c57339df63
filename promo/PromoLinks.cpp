// Store and account links of the promotions.
#include "promo/PromoLinks.h"

#include <cctype>
#include <string>
#include <vector>

#include "platform/core/PercentEncode.h"
#include "platform/core/World.h"

namespace hl {

// Builds the store links behind the promotion buttons and works out the addresses of listed media.
// StoreLink joins the configured prefix to an encoded id, and OpenStore wraps that in a click
// action. MediaAddress resolves a listed address against its descriptor's, and WhyMediaRefused
// compares the kinds of the two; both work on text alone and fetch nothing.
std::string PromoLinks::UrlEncode(const std::string& text) { return PercentEncode(text); }

namespace {

// The case is folded first, so "FILE:" counts as a file address too.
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

namespace {

// A scheme is letters, digits, "+", "-" or "." after a first letter, then ':'.
bool HasScheme(const std::string& url) {
  std::size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    char c = url[i];
    // A slash before the colon ends the match, so "promo/a:b.png" is a relative path and not a
    // scheme.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// Drops "." and resolves ".." segments; never climbs above the root.
std::string NormalisePath(const std::string& path) {
  // "/promo/v1/../media/./icon.png" leaves the parts promo, media and icon.png. A ".." with no
  // parts left is ignored, and empty segments are dropped, so "a//b" becomes "/a/b".
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (part != "." && !part.empty()) {
      parts.push_back(part);
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += "/" + p;
  // A path ending in a dot segment names a folder and keeps its slash: "/a/b/.." becomes "/a/".
  bool trailing = !path.empty() && (path.back() == '/' || path.ends_with("/.") || path.ends_with("/.."));
  if (out.empty() || trailing) out += "/";
  return out;
}

}  // namespace

std::string PromoLinks::MediaAddress(const std::string& descriptorUrl, const std::string& mediaUrl) {
  if (mediaUrl.empty() || HasScheme(mediaUrl) || !HasScheme(descriptorUrl)) return mediaUrl;
  // The descriptor's address up to its path: "scheme://host" (or "file://").
  std::size_t authority = descriptorUrl.find("//");
  std::size_t pathStart = authority == std::string::npos ? descriptorUrl.find(':') + 1
                                                         : descriptorUrl.find('/', authority + 2);
  if (pathStart == std::string::npos) pathStart = descriptorUrl.size();
  std::string root = descriptorUrl.substr(0, pathStart);
  std::string base = descriptorUrl.substr(pathStart);
  // The query is cut off first, or a slash inside it would be taken for the last folder.
  base = base.substr(0, base.find_first_of("?#"));
  // Must come before the test for a single '/', which would also match and keep the descriptor's
  // host.
  if (mediaUrl.starts_with("//")) return descriptorUrl.substr(0, descriptorUrl.find(':') + 1) + mediaUrl;
  std::string path;
  if (mediaUrl.front() == '/') {
    path = mediaUrl;
  } else {
    std::size_t lastSlash = base.rfind('/');
    path = (lastSlash == std::string::npos ? std::string("/") : base.substr(0, lastSlash + 1)) + mediaUrl;
  }
  // The query is set aside so that dots and slashes in it survive: "../media/a.png?v=1/2" listed
  // by "/promo/list.json" gives "/media/a.png?v=1/2".
  std::size_t tail = path.find_first_of("?#");
  std::string suffix = tail == std::string::npos ? "" : path.substr(tail);
  return root + NormalisePath(path.substr(0, tail)) + suffix;
}

std::string PromoLinks::StoreLink(World& world, const std::string& appId) {
  return world.app().GetString(kStoreDetailsPrefix, kDefaultStoreDetailsPrefix) + UrlEncode(appId);
}

std::function<void()> PromoLinks::OpenStore(World& world, const std::string& appId) {
  World* w = &world;
  // The id is copied but the world is held by pointer, so the world must outlive the action. The
  // link is built at the click and uses the prefix set at that time.
  return [w, appId] { w->app().OpenURL(StoreLink(*w, appId)); };
}

}  // namespace hl
