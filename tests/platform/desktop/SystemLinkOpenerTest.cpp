// The desktop's link opener: started and never waited for, the link passed
// as one argument, and an opener that fails reported with its real reason.
#include "platform/desktop/SystemLinkOpener.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

class SystemLinkOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("houndline-opener-test-");
    Log::Clear();
  }
  void TearDown() override { RemoveFolder(folder_); }

  // A stand-in opener program: a shell script in the test folder.
  std::string Script(const std::string& name, const std::string& body) {
    const std::string path = folder_ + "/" + name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }

  // Polls `until` for up to a few seconds (processes finish on their own time).
  static bool Eventually(const std::function<bool()>& until) {
    for (int i = 0; i < 500; ++i) {
      if (until()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return until();
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static std::string LogText() {
    std::string text;
    for (const LogLine& line : Log::Lines()) text += line.text + "\n";
    return text;
  }

  std::string folder_;
};

TEST_F(SystemLinkOpenerTest, OpenReturnsWhileTheOpenerStillRunsAndGetsTheLinkAsOneArgument) {
  // The opener records its arguments, then takes its time, as a browser start
  // does: until released, or a few seconds, so a blocking Open fails, not hangs.
  const std::string release = folder_ + "/release";
  const std::string program = Script("slow-opener", "printf '%s|' \"$@\" > \"" + folder_ + "/args\"\n" +
                                                        "i=0; while [ ! -e \"" + release + "\" ] && [ $i -lt 300 ]; do sleep 0.01; i=$((i+1)); done\n" +
                                                        "touch \"" + folder_ + "/done\"");
  Application app;
  app.SetLinkOpener(MakeSystemLinkOpener(program));
  const std::string link = "https://example.com/x?a=1&b=$(touch${IFS}pwned);c&d=`id`";
  EXPECT_TRUE(app.OpenURL(link)) << LogText();
  EXPECT_FALSE(fs::exists(folder_ + "/done")) << "OpenURL waited for the opener to finish";
  ASSERT_TRUE(Eventually([&] { return Read(folder_ + "/args").size() > 0; }));
  EXPECT_EQ(Read(folder_ + "/args"), link + "|");
  EXPECT_FALSE(fs::exists(folder_ + "/pwned"));
  std::ofstream(release) << "go";
  ASSERT_TRUE(Eventually([&] { return fs::exists(folder_ + "/done"); }));
}

TEST_F(SystemLinkOpenerTest, FailuresNameTheirRealReason) {
  {
    Application app;
    app.SetLinkOpener(MakeSystemLinkOpener(folder_ + "/no-such-opener"));
    EXPECT_FALSE(app.OpenURL("https://example.com/"));
    EXPECT_TRUE(Log::Contains("Application: the system could not open https://example.com/ (cannot start " + folder_ +
                              "/no-such-opener: No such file or directory)"));
  }
  // An opener that starts but fails is collected later, without waiting.
  const std::string program = Script("failing-opener", "exit 3");
  auto opener = MakeSystemLinkOpener(program);
  ASSERT_TRUE(opener->Open("https://example.com/a"));
  EXPECT_TRUE(Eventually([&] {
    opener->Poll();
    return Log::Contains("the system could not open https://example.com/a (" + program + " exited with status 3)");
  }));
}

}  // namespace
}  // namespace hl
