// Links the application may open, and the settings that configure it.
#include "platform/core/Application.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace hl {
namespace {

class CountingOpener : public LinkOpener {
 public:
  explicit CountingOpener(int* opened) : opened_(opened) {}
  bool Open(const std::string&) override {
    ++*opened_;
    return true;
  }

 private:
  int* opened_;
};

TEST(ApplicationTest, OnlyWebAndStoreLinksOpen) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://play.example.com/store/apps/details?id=com.example.game", true},
      {"http://example.com", true},
      {"HTTPS://example.com/x", true},
      {"market://details?id=com.example.game", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.com/a b", false},           // a space would split an argument
      {"https://example.com/\n--help", false},
      {"--version", false},
      {"", false},
      {"https:", false},
      {"market:", false},
  };
  for (const auto& c : cases) {
    Application app;
    int opened = 0;
    app.SetLinkOpener(std::make_unique<CountingOpener>(&opened));
    Log::Clear();
    EXPECT_EQ(app.OpenURL(c.url), c.opens) << c.url;
    EXPECT_EQ(opened, c.opens ? 1 : 0) << c.url;
    EXPECT_EQ(app.openedLinks().size(), c.opens ? 1u : 0u) << c.url;
    if (!c.opens) {
      EXPECT_TRUE(Log::Contains("refused to open link")) << c.url;
    }
  }
}

TEST(ApplicationTest, SettingsConfigureTheApplicationAndRefuseBadValues) {
  Application app;
  EXPECT_EQ(app.platform(), RuntimePlatform::Android);
  EXPECT_TRUE(app.SetSetting("platform", "ios"));
  EXPECT_EQ(app.platform(), RuntimePlatform::IPhonePlayer);
  EXPECT_FALSE(app.SetSetting("platform", "amiga"));
  EXPECT_EQ(app.platform(), RuntimePlatform::IPhonePlayer);

  EXPECT_TRUE(app.SetSetting("reachable", "no"));
  EXPECT_EQ(app.internetReachability(), NetworkReachability::NotReachable);
  EXPECT_TRUE(app.SetSetting("reachable", "yes"));
  EXPECT_NE(app.internetReachability(), NetworkReachability::NotReachable);

  EXPECT_TRUE(app.SetSetting("quality", "9"));
  EXPECT_EQ(app.qualityLevel(), static_cast<int>(app.qualityNames().size()) - 1);
  EXPECT_FALSE(app.SetSetting("quality", "high"));

  Log::Clear();
  EXPECT_FALSE(app.SetSetting("no-such-setting", "1"));
  EXPECT_TRUE(Log::Contains("no-such-setting"));
}

}  // namespace
}  // namespace hl
