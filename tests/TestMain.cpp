// Test entry point: quiet log echo so failures stand out, and a guard that
// no test leaves a file in the working directory (everything a test writes
// belongs in a temporary folder of its own).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/core/Log.h"

namespace {

std::set<std::string> Entries() {
  std::set<std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path(ec), ec))
    out.insert(e.path().filename().string());
  return out;
}

class WorkingDirectoryGuard : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { before_ = Entries(); }
  void OnTestEnd(const ::testing::TestInfo&) override {
    for (const std::string& name : Entries())
      if (!before_.count(name))
        ADD_FAILURE() << "a file appeared in the working directory: " << name;
  }
  std::set<std::string> before_;
};

}  // namespace

int main(int argc, char** argv) {
  hl::Log::SetEcho(false);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new WorkingDirectoryGuard);
  return RUN_ALL_TESTS();
}
