// Preference backend for worlds without a data folder: the committed map
// lives only as long as the backend.
#include "platform/core/PreferenceStore.h"

namespace hl {
namespace {

class MemoryPreferenceBackend final : public PreferenceBackend {
 public:
  std::map<std::string, PrefValue> Load() override { return committed_; }
  bool Commit(const PrefChanges& changes) override {
    for (const auto& [key, value] : changes) {
      if (value) {
        committed_.insert_or_assign(key, *value);
      } else {
        committed_.erase(key);
      }
    }
    return true;
  }

 private:
  std::map<std::string, PrefValue> committed_;
};

}  // namespace

std::unique_ptr<PreferenceBackend> MakeMemoryPreferenceBackend() { return std::make_unique<MemoryPreferenceBackend>(); }

}  // namespace hl
