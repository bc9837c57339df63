// `houndline notifications` end to end: a run schedules the reminders in a
// data folder, and the listing shows them in local time.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "platform/core/DataFolder.h"
#include "tests/app/RunCommand.h"

namespace hl {
namespace {

TEST(NotificationsCommandTest, ListsChannelsAndScheduledNotifications) {
  std::string folder = MakeTempFolder("hl-notifications-cmd-");
  int status = 0;
  std::string bin = HOUNDLINE_BIN;
  std::string out = test::RunCommand(bin + " -q --data " + folder + " notifications", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "no notifications in " + folder + "\n");
  test::RunCommand("printf 'setting clock.now 1800000000\\nstart EngineDemo\\nadvance 13\\n' | TZ=UTC " + bin +
                       " -q --data " + folder + " run - 2>&1",
                   status);
  ASSERT_EQ(status, 0);
  out = test::RunCommand("TZ=UTC " + bin + " -q --data " + folder + " notifications", status);
  EXPECT_EQ(status, 0);
  std::smatch m;
  int channels = 0, notes = 0;
  std::regex channel(R"(channel channel_[0-6] "Default Channel" high: Generic notifications)");
  // 1800000000 is 2027-01-15 08:00 UTC; reminders come 36 to 47 hours on.
  std::regex note(R"(notification channel_([0-6])#\1 at 2027-01-1[67] \d\d:00 UTC scheduled: Houndline: .+)");
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_match(line, channel)) ++channels;
    else if (std::regex_match(line, note)) ++notes;
    else ADD_FAILURE() << "unexpected line: " << line;
  }
  EXPECT_EQ(channels, 7);
  EXPECT_EQ(notes, 7);
  RemoveFolder(folder);
}

}  // namespace
}  // namespace hl
