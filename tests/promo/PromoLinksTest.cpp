// Media addresses in a descriptor: absolute ones as listed, relative ones
// resolved against the descriptor's own address as a browser resolves links.
#include "promo/PromoLinks.h"

#include <gtest/gtest.h>

namespace hl {
namespace {

TEST(PromoLinksTest, RelativeMediaAddressesResolveAgainstTheDescriptor) {
  struct Row {
    const char* descriptor;
    const char* media;
    const char* wanted;
  };
  const Row rows[] = {
      {"https://h.example:8080/promo/more_apps.json", "icon_0.png", "https://h.example:8080/promo/icon_0.png"},
      {"https://h.example/promo/more_apps.json?v=3#x", "icon_0.png", "https://h.example/promo/icon_0.png"},
      {"https://h.example/promo/more_apps.json", "./media/a.mp4", "https://h.example/promo/media/a.mp4"},
      {"https://h.example/promo/sub/more_apps.json", "../a.png?size=2", "https://h.example/promo/a.png?size=2"},
      {"https://h.example/promo/more_apps.json", "../../../a.png", "https://h.example/a.png"},
      {"https://h.example/promo/more_apps.json", "/media/a.png", "https://h.example/media/a.png"},
      {"https://h.example", "a.png", "https://h.example/a.png"},
      {"https://h.example/promo/more_apps.json", "//cdn.example/a.png", "https://cdn.example/a.png"},
      {"file:///data/promo/more_apps.json", "icon_1.png", "file:///data/promo/icon_1.png"},
      // Absolute and empty addresses stay as they are.
      {"https://h.example/promo/more_apps.json", "http://other.example/a.png", "http://other.example/a.png"},
      {"https://h.example/promo/more_apps.json", "file:///etc/passwd", "file:///etc/passwd"},
      {"https://h.example/promo/more_apps.json", "", ""},
      // A descriptor address without a scheme gives nothing to resolve against.
      {"/data/more_apps.json", "a.png", "a.png"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(PromoLinks::MediaAddress(r.descriptor, r.media), r.wanted) << r.descriptor << " + " << r.media;
  // A relative name from a served descriptor is a served file, never a local
  // one; an absolute file address from it is still refused.
  EXPECT_EQ(PromoLinks::WhyMediaRefused("https://h.example/d.json",
                                        PromoLinks::MediaAddress("https://h.example/d.json", "a.png")),
            "");
  EXPECT_NE(PromoLinks::WhyMediaRefused("https://h.example/d.json", "file:///etc/passwd"), "");
}

}  // namespace
}  // namespace hl
