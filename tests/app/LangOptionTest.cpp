// `houndline --lang CODE`: the language of one run, over the stored choice,
// which it leaves as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/RunCommand.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// Pipes small scripts into the executable's run command, each in a new process, so a stored
// language passes from one run to the next only through the shared data folder. The script is
// printf's format string: its \n turns into a line break, and a percent sign or single quote would
// be misread. Stderr is merged into the output so that messages can be matched.
std::string RunScript(const std::string& options, const std::string& data, const std::string& script, int& status) {
  std::string cmd = "printf '" + script + "' | ASAN_OPTIONS=detect_leaks=0 " + std::string(HOUNDLINE_BIN) + " " +
                    options + " --data " + data + " run - 2>&1";
  return test::RunCommand(cmd, status);
}

TEST(LangOptionTest, OverridesTheStoredLanguageForOneRunOnly) {
  fs::path data = fs::temp_directory_path() / ("hl-lang-" + std::to_string(::getpid()));
  fs::create_directories(data);
  int status = -1;
  std::string out = RunScript("", data.string(), "pref set Language string es\\npref save\\n", status);
  ASSERT_EQ(status, 0) << out;

  // The override must outlast a relaunch within the run while the stored preference still reads
  // es.
  out = RunScript("-q --lang de", data.string(),
            "start MainMenu\\nexpect language = \"de\"\\nexpect @MainMenuPlayButtonLabel.text = \"SPIELEN\"\\n"
            "relaunch\\nexpect language = \"de\"\\nexpect pref Language = \"es\"\\n",
            status);
  EXPECT_EQ(status, 0) << out;

  out = RunScript("-q", data.string(), "expect language = \"es\"\\n", status);
  EXPECT_EQ(status, 0) << "the stored choice again: " << out;

  // An unknown code shows English, not the stored Spanish.
  out = RunScript("--lang xx", data.string(), "expect language = \"en\"\\n", status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Localization: language \"xx\" is not shipped; showing English"), std::string::npos) << out;
  fs::remove_all(data);
}

}  // namespace
}  // namespace hl
