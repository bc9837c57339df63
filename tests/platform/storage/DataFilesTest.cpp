// Whole-file operations: reads, replacing writes, listing and deleting, and
// a writer killed mid-write that leaves the old file or the new, never half.
#include "platform/storage/DataFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "tests/tools/DataWriterContent.h"
#include "tests/tools/WorkingFolder.h"

namespace hl {
namespace {

// Exercises whole-file reads, writes, listing and deletion inside a temporary folder that is made
// for each test and removed after it. The later tests start a separate writer process, kill it at
// a chosen moment and check what it left on disk. The writer's reports come back through a pipe
// and are compared with the round found in the file, which shows whether a replacement is seen
// whole or not at all.
class DataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeTempFolder("datafiles-test-"); }
  void TearDown() override { RemoveFolder(folder_); }
  std::string At(const std::string& name) const { return DataFiles::Join(folder_, name); }
  std::string folder_;
};

TEST_F(DataFilesTest, WriteReplacesWholeFilesAndLeavesNoTemporaryFile) {
  const char raw[] = "PNG\0\x01\xff binary";
  // The length is given because the text holds a zero byte: built from the pointer alone, the
  // string would end after "PNG". The array has 14 bytes with its terminator, so 13 remain.
  const std::string bytes(raw, sizeof raw - 1);
  ASSERT_EQ(bytes.size(), 13u);
  ASSERT_TRUE(DataFiles::Write(At("Icon_0.png"), bytes));
  EXPECT_EQ(DataFiles::Read(At("Icon_0.png")), bytes);
  ASSERT_TRUE(DataFiles::Write(At("Icon_0.png"), "short"));
  EXPECT_EQ(DataFiles::Read(At("Icon_0.png")), "short");  // no tail of the longer old content
  ASSERT_TRUE(DataFiles::Write(At("empty.json"), ""));
  EXPECT_EQ(DataFiles::Read(At("empty.json")), "");
  EXPECT_TRUE(DataFiles::Exists(At("empty.json")));
  EXPECT_EQ(DataFiles::List(folder_), (std::vector<std::string>{"Icon_0.png", "empty.json"}));
  // Nothing else in the folder, hidden files included.
  int entries = 0;
  if (DIR* d = opendir(folder_.c_str())) {
    while (dirent* e = readdir(d)) entries += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
    closedir(d);
  }
  // This counts raw directory entries because List leaves out the temporary files of writers. If
  // the folder cannot be opened the count stays 0 and the check fails.
  EXPECT_EQ(entries, 2);
}

TEST_F(DataFilesTest, MissingFilesAreErrorsNotCrashes) {
  std::string error;
  Log::Clear();
  EXPECT_FALSE(DataFiles::Read(At("gone.json"), &error));
  EXPECT_NE(error.find("gone.json"), std::string::npos);
  EXPECT_TRUE(Log::Contains("cannot open"));
  EXPECT_FALSE(DataFiles::Exists(At("gone.json")));
  EXPECT_FALSE(DataFiles::Exists(folder_));  // a folder is not a file
  EXPECT_FALSE(DataFiles::Read(folder_));
  EXPECT_TRUE(DataFiles::Remove(At("gone.json")));  // already gone counts as deleted
  EXPECT_TRUE(DataFiles::List(folder_ + "/no-such-folder").empty());
  // Write does not create the missing parent folder; it reports failure instead.
  EXPECT_FALSE(DataFiles::Write(folder_ + "/no-such-folder/a.json", "x", &error));
}

TEST_F(DataFilesTest, NoFolderMeansNoFileAndNothingInTheWorkingDirectory) {
  test::WorkingFolder cwd;
  // With no folder the joined path is empty, not a bare file name that would land in the current
  // directory.
  EXPECT_EQ(DataFiles::Join("", "VideoCrossPromotion.json"), "");
  Log::Clear();
  for (const std::string path : {std::string(""), std::string("VideoCrossPromotion.json")}) {
    SCOPED_TRACE("\"" + path + "\"");
    std::string error;
    EXPECT_FALSE(DataFiles::Write(path, "{}", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(DataFiles::Remove(path));
    EXPECT_FALSE(DataFiles::Exists(path));
  }
  EXPECT_TRUE(Log::Contains("no data folder"));
  EXPECT_TRUE(cwd.Entries().empty());
  // A folder, even a relative one, is still written.
  ASSERT_TRUE(EnsureFolder("sub"));
  EXPECT_TRUE(DataFiles::Write("sub/a.json", "{}"));
}

TEST_F(DataFilesTest, AFailedReplaceKeepsTheTargetAndCleansUp) {
  // A folder where the file should go: the rename fails.
  ASSERT_EQ(mkdir(At("VideoCrossPromo_0.mp4").c_str(), 0755), 0);
  std::string error;
  EXPECT_FALSE(DataFiles::Write(At("VideoCrossPromo_0.mp4"), "video", &error));
  EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
  EXPECT_EQ(DataFiles::List(folder_), std::vector<std::string>{});  // the folder is no file, no leftovers
  // List hides temporary files, so this count is what shows that the failed write removed its own.
  EXPECT_EQ(DataFiles::RemoveLeftovers(folder_), 0);
}

TEST_F(DataFilesTest, ListingAndCleanupSkipAndRemoveLeftoversOfKilledWriters) {
  ASSERT_TRUE(DataFiles::Write(At("b.png"), "b"));
  ASSERT_TRUE(DataFiles::Write(At("a.png"), "a"));
  // The name is a dot, the target's name, ".part" and a suffix. The unnamed stream closes at the
  // end of the statement, so the half-written file is on disk before the listing.
  std::ofstream(At(".a.png.partQ1w2e3")) << "half";
  ASSERT_EQ(mkdir(At("sub").c_str(), 0755), 0);
  // b.png was written first, so the expected order is by name and not by age. The subfolder and
  // the leftover are both absent.
  EXPECT_EQ(DataFiles::List(folder_), (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_EQ(DataFiles::RemoveLeftovers(folder_), 1);
  EXPECT_FALSE(DataFiles::Exists(At(".a.png.partQ1w2e3")));
  EXPECT_TRUE(DataFiles::Remove(At("a.png")));
  EXPECT_EQ(DataFiles::List(folder_), std::vector<std::string>{"b.png"});
}

struct Kill {
  // Empty when no complete report line was read.
  std::optional<int32_t> lastReported;
  bool killed = false;
};

// Starts the writer, waits for its first report, lets it run `delay` more,
// then kills it outright.
Kill RunWriterAndKill(const std::string& file, std::chrono::milliseconds delay) {
  int fds[2];
  // Close-on-exec drops both pipe ends when the writer starts, leaving it just the copy on its
  // standard output. Its death then closes the last write end.
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  const char* argv[] = {"data_writer", file.c_str(), nullptr};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    execv(HOUNDLINE_TOOL_data_writer, const_cast<char* const*>(argv));
    // Reached if execv fails. _exit keeps the forked copy of the test from running exit handlers
    // or flushing buffers it shares with the parent; the run then counts as not killed.
    _exit(127);
  }
  // While the parent held this end open, read could not report end of file.
  close(fds[1]);
  std::string output;
  char buffer[4096];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (bool open = pid > 0; open;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    // A timeout or an interrupted wait goes back to the deadline check, which decides whether to
    // stop.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n > 0) {
      // The first report replaces the 20-second start-up limit with the short delay, so a slow
      // start does not use up the time meant for writing.
      if (output.empty()) deadline = std::chrono::steady_clock::now() + delay;
      output.append(buffer, static_cast<size_t>(n));
    }
    open = n > 0;
  }
  Kill run;
  int status = 0;
  if (pid > 0) {
    // The child has not been waited for yet, so its process id cannot have been reused, even if it
    // has already ended.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  close(fds[0]);
  // Keeps the last number that is followed by a newline: "wrote 7\nwrote 8\nwro" gives 8. A cut
  // line is ignored because its number may lack digits.
  for (std::size_t at = 0; (at = output.find("wrote ", at)) != std::string::npos; at += 6) {
    auto nl = output.find('\n', at);
    if (nl == std::string::npos) break;
    run.lastReported = std::stoi(output.substr(at + 6, nl - at - 6));
  }
  return run;
}

TEST_F(DataFilesTest, AWriterKilledMidWriteLeavesTheOldFileOrTheNew) {
  const std::string file = At("VideoCrossPromotion.json");
  // The fixed seed repeats the same series of delays, so a failing run can be tried again.
  std::mt19937 rng(20261224);
  std::uniform_int_distribution<int> delayMs(0, 25);
  int32_t previous = 0;
  for (int run = 0; run < 12; ++run) {
    const int delay = delayMs(rng);
    SCOPED_TRACE("run " + std::to_string(run) + ", killed " + std::to_string(delay) + " ms after its first write");
    const Kill writer = RunWriterAndKill(file, std::chrono::milliseconds(delay));
    ASSERT_TRUE(writer.killed);
    ASSERT_TRUE(writer.lastReported);
    auto content = DataFiles::Read(file);
    ASSERT_TRUE(content);
    auto round = test::DataWriterRound(*content);
    ASSERT_TRUE(round) << "the file holds no whole round (" << content->size() << " bytes)";
    // The kill may land after a write but before its report.
    EXPECT_GE(*round, *writer.lastReported);
    // If the last report read was 41, the file may hold 41 or 42; 40 would be a lost write.
    EXPECT_LE(*round, *writer.lastReported + 1);
    EXPECT_GT(*round, previous);
    previous = *round;
    EXPECT_EQ(DataFiles::List(folder_), std::vector<std::string>{"VideoCrossPromotion.json"});
    // A kill can leave a temporary file, which List does not show. Both outcomes are possible, so
    // the returned count is not checked.
    DataFiles::RemoveLeftovers(folder_);
  }
}

}  // namespace
}  // namespace hl
