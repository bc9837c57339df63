// The executable's exit statuses: an internal error that reaches main has a
// status of its own, apart from "no window", and scripts/play.sh falls back
// to the headless game only for "no window".
#include "app/ExitStatus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/RunCommand.h"
#include "platform/core/DataFolder.h"

namespace hl {
namespace {

TEST(ExitStatusTest, AnEscapedErrorIsAnInternalErrorWithOneLine) {
  struct Case {
    std::function<int()> body;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {[] { return 0; }, 0, ""},
      {[] { return kExitNoWindow; }, kExitNoWindow, ""},
      {[]() -> int { throw std::runtime_error("bad state"); }, kExitInternalError,
       "houndline: internal error: bad state\n"},
      {[]() -> int { throw 7; }, kExitInternalError, "houndline: internal error (unknown exception)\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    EXPECT_EQ(RunGuarded(c.body, err), c.status);
    EXPECT_EQ(err.str(), c.err);
  }
  EXPECT_NE(kExitInternalError, kExitNoWindow);
}

// The process ends with main's status and with what it printed, even from
// a fully buffered stream (a pipe's), though no exit handler runs.
TEST(ExitStatusTest, EndingTheProcessKeepsItsStatusAndItsOutput) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static char buffer[256];
        std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
        std::fputs("the last line\n", stderr);
        // A sanitizer build ends normally, through exit.
        std::exit(EndProcess(kExitRefused));
      },
      testing::ExitedWithCode(kExitRefused), "the last line");
}

// play.sh over a stand-in executable that exits with a chosen status.
TEST(ExitStatusTest, PlayFallsBackToHeadlessOnlyWhenNoWindowOpens) {
  std::string folder = MakeTempFolder("hl-playsh-");
  struct Case {
    int status;
    int want;
    bool headless;
  };
  for (Case c : {Case{kExitNoWindow, 0, true}, Case{kExitInternalError, kExitInternalError, false}, Case{0, 0, false}}) {
    SCOPED_TRACE(c.status);
    std::string exe = folder + "/houndline";
    {
      std::ofstream f(exe);
      f << "#!/bin/sh\n"
        << "case \"$*\" in *autoplay*--help*) echo '--from-start'; exit 0;; *autoplay*) echo HEADLESS; exit 0;; esac\n"
        << "echo 'houndline: internal error: bad state' >&2\n"
        << "exit " << c.status << "\n";
    }
    std::filesystem::permissions(exe, std::filesystem::perms::owner_all);
    int status = -1;
    std::string out = test::RunCommand("DISPLAY=:99 " + std::string(HOUNDLINE_SOURCE_DIR) + "/scripts/play.sh " +
                                           folder + " 2>&1",
                                       status);
    EXPECT_EQ(status, c.want) << out;
    EXPECT_EQ(out.find("HEADLESS") != std::string::npos, c.headless) << out;
    if (c.status == kExitInternalError) {
      EXPECT_NE(out.find("stopped on an internal error"), std::string::npos) << out;
    }
  }
  RemoveFolder(folder);
}

}  // namespace
}  // namespace hl
