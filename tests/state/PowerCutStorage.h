// A preference storage for tests that stands for a process killed after its
// first few commits: a shared map is the disk, every commit up to the budget
// reaches it, and later ones are accepted but lost, as they would be after a
// SIGKILL. A world reopened on the same disk sees what survived.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"

namespace hl::test {

struct CutDisk {
  std::map<std::string, PrefValue> values;
  int commitsLeft = 1 << 30;
  int commits = 0;
};

class CutBackend final : public PreferenceBackend {
 public:
  explicit CutBackend(std::shared_ptr<CutDisk> disk) : disk_(std::move(disk)) {}
  std::map<std::string, PrefValue> Load() override { return disk_->values; }
  bool Commit(const PrefChanges& changes) override {
    ++disk_->commits;
    if (disk_->commitsLeft <= 0) return true;
    --disk_->commitsLeft;
    for (const auto& [key, value] : changes) {
      if (value) {
        disk_->values.insert_or_assign(key, *value);
      } else {
        disk_->values.erase(key);
      }
    }
    return true;
  }

 private:
  std::shared_ptr<CutDisk> disk_;
};

inline PreferenceBackendFactory CutStorage(std::shared_ptr<CutDisk> disk) {
  return [disk](const std::string&) { return std::make_unique<CutBackend>(disk); };
}

// Options for a world on `disk`; other stores of the world live in `folder`.
inline WorldOptions OnCutDisk(std::shared_ptr<CutDisk> disk, const std::string& folder) {
  return WorldOptions{.dataFolder = folder, .storage = CutStorage(std::move(disk))};
}

}  // namespace hl::test
