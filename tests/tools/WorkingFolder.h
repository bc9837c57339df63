// A test's working directory moved to a fresh temporary folder for the
// test's life, so a test can show that nothing lands in the working
// directory: every entry that appears there is listed.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/DataFolder.h"

namespace hl::test {

class WorkingFolder {
 public:
  WorkingFolder() : previous_(std::filesystem::current_path()), folder_(MakeTempFolder("working-folder-")) {
    std::filesystem::current_path(folder_);
  }
  ~WorkingFolder() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    RemoveFolder(folder_);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

  const std::string& path() const { return folder_; }
  // Every entry of the folder, hidden ones included.
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder_)) out.push_back(e.path().filename().string());
    return out;
  }

 private:
  std::filesystem::path previous_;
  std::string folder_;
};

}  // namespace hl::test
