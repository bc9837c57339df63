// Links the application may open, and the settings that configure it.
#include "platform/core/Application.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace hl {
namespace {

// Checks which links an Application hands to its LinkOpener and how settings given as text change
// its state. CountingOpener reports success and raises a counter owned by the test, so a refused
// link shows as a count of 0. Every row of the link table gets a new Application and a cleared
// Log, which keeps counts and messages of one row out of the next. The settings test keeps a
// single Application, because it also checks that a refused value leaves the earlier one standing.
class CountingOpener : public LinkOpener {
 public:
  explicit CountingOpener(int* opened) : opened_(opened) {}
  bool Open(const std::string&) override {
    ++*opened_;
    return true;
  }

 private:
  // Not owned: it points at a local of the test, which must be alive whenever Open runs.
  int* opened_;
};

TEST(ApplicationTest, OnlyWebAndStoreLinksWithAHostOpenAndARefusalSaysWhy) {
  struct Case {
    const char* url;
    const char* refusal;  // null: it opens
  };
  const Case cases[] = {
      {"https://play.example.com/store/apps/details?id=com.example.game", nullptr},
      {"http://example.com", nullptr},
      {"HTTPS://example.com/x", nullptr},
      {"https://user@example.com:8443/x", nullptr},
      {"http://[::1]:8080/", nullptr},
      {"market://details?id=com.example.game", nullptr},
      {"file:///etc/passwd", "the scheme \"file\" is not http, https or market"},
      {"javascript:alert(1)", "the scheme \"javascript\" is not http, https or market"},
      {"https://example.com/a b", "it holds a space or a control character"},  // a space would split an argument
      {"https://example.com/\n--help", "it holds a space or a control character"},
      {"--version", "it has no scheme"},
      {"", "it is empty"},
      {"https:", "it has no host"},
      {"market:", "it has no host"},
      {"market:details?id=x", "it has no host"},
      {"https://", "it has no host"},
      {"https:///path", "it has no host"},
      {"http://?q=1", "it has no host"},
      {"https://user@:443/", "it has no host"},
  };
  for (const auto& c : cases) {
    Application app;
    int opened = 0;
    app.SetLinkOpener(std::make_unique<CountingOpener>(&opened));
    Log::Clear();
    EXPECT_EQ(app.OpenURL(c.url), c.refusal == nullptr) << c.url;
    // A count of 0 proves that the refusal came before the opener was called, not from its result.
    EXPECT_EQ(opened, c.refusal ? 0 : 1) << c.url;
    EXPECT_EQ(app.openedLinks().size(), c.refusal ? 0u : 1u) << c.url;
    if (c.refusal) {
      EXPECT_TRUE(Log::Contains("Application: refused to open link \"" + std::string(c.url) + "\" (" + c.refusal + ")"))
          << c.url;
    }
  }
}

TEST(ApplicationTest, SettingsConfigureTheApplicationAndRefuseBadValues) {
  Application app;
  EXPECT_EQ(app.platform(), RuntimePlatform::Android);
  EXPECT_TRUE(app.SetSetting("platform", "ios"));
  EXPECT_EQ(app.platform(), RuntimePlatform::IPhonePlayer);
  // Set to ios first, so that keeping the old value can be told from falling back to the Android
  // default.
  EXPECT_FALSE(app.SetSetting("platform", "amiga"));
  EXPECT_EQ(app.platform(), RuntimePlatform::IPhonePlayer);

  EXPECT_TRUE(app.SetSetting("reachable", "no"));
  EXPECT_EQ(app.internetReachability(), NetworkReachability::NotReachable);
  EXPECT_TRUE(app.SetSetting("reachable", "yes"));
  EXPECT_NE(app.internetReachability(), NetworkReachability::NotReachable);

  // An index past the end is accepted and clamped to the last level: with six names, 9 would
  // become 5. Text that is not a number is refused.
  EXPECT_TRUE(app.SetSetting("quality", "9"));
  EXPECT_EQ(app.qualityLevel(), static_cast<int>(app.qualityNames().size()) - 1);
  EXPECT_FALSE(app.SetSetting("quality", "high"));

  Log::Clear();
  EXPECT_FALSE(app.SetSetting("no-such-setting", "1"));
  EXPECT_TRUE(Log::Contains("no-such-setting"));
}

}  // namespace
}  // namespace hl
