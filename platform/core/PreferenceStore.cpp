// The preference facade: typed values in memory; a save commits the keys
// this run changed or deleted through the backend.
#include "platform/core/PreferenceStore.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/core/Assert.h"
#include "platform/core/WorkerThreads.h"

namespace hl {

bool SamePrefValue(const PrefValue& a, const PrefValue& b) {
  const float* fa = std::get_if<float>(&a);
  const float* fb = std::get_if<float>(&b);
  if (fa && fb) {
    return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(*fb) || (std::isnan(*fa) && std::isnan(*fb));
  }
  return a == b;
}
PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceBackend> backend) : backend_(std::move(backend)) {
  HL_ASSERT(backend_ != nullptr, "PreferenceStore needs a backend");
  std::map<std::string, PrefValue> loaded = backend_->Load();
  values_.insert(loaded.begin(), loaded.end());
}

// Saving at quit is the application's call: a store torn down after a failed
// or abandoned session must not write half-finished settings. A commit
// already under way is a save that was asked for, so it is waited for.
PreferenceStore::~PreferenceStore() {
  if (inFlight_.valid()) inFlight_.wait();
}

void PreferenceStore::Set(std::string_view key, PrefValue value) {
  auto it = values_.find(key);
  // Games re-set unchanged options often; that is not worth a disk write.
  if (it != values_.end() && SamePrefValue(it->second, value)) return;
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), value).first;
  } else {
    it->second = value;
  }
  changes_.insert_or_assign(it->first, std::move(value));
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) { Set(key, value); }

void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
  auto it = values_.find(key);
  const int32_t* value = it == values_.end() ? nullptr : std::get_if<int32_t>(&it->second);
  return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  const float* value = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  const std::string* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  changes_.insert_or_assign(it->first, std::nullopt);
  values_.erase(it);
}

// Deletes every key this run knows. Rows this build could not decode were
// never loaded, so they stay for the build that wrote them.
void PreferenceStore::DeleteAll() {
  for (const auto& [key, value] : values_) changes_.insert_or_assign(key, std::nullopt);
  values_.clear();
}

std::optional<PrefValue> PreferenceStore::Get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool PreferenceStore::NotSaving() {
  if (backend_->WhyNotSaving().empty()) return false;
  if (notSaved_) notSaved_();
  return true;
}

bool PreferenceStore::Save() {
  if (groupDepth_ > 0) {
    held_ = Held::Foreground;
    return true;
  }
  FinishBackgroundSave(true);
  if (changes_.empty()) return true;
  if (NotSaving()) return false;
  if (!backend_->Commit(changes_)) return false;
  changes_.clear();
  ++saveCount_;
  return true;
}

void PreferenceStore::SaveInBackground() {
  if (groupDepth_ > 0) {
    if (held_ == Held::None) held_ = Held::Background;
    return;
  }
  FinishBackgroundSave(true);
  if (changes_.empty()) return;
  if (NotSaving()) return;
  committing_ = std::move(changes_);
  changes_.clear();
  // The backend is used by one thread at a time: every other use of it
  // (Save, the next background save) waits for this one first.
  inFlight_ = StartBackgroundWork([backend = backend_.get(), &changes = committing_] {
    return backend->Commit(changes);
  });
}

PreferenceStore::SaveGroup::SaveGroup(PreferenceStore& store) : store_(&store) { ++store.groupDepth_; }

PreferenceStore::SaveGroup::~SaveGroup() { Commit(); }

bool PreferenceStore::SaveGroup::Commit() {
  PreferenceStore* store = std::exchange(store_, nullptr);
  return store ? store->EndGroup() : true;
}

bool PreferenceStore::EndGroup() {
  HL_ASSERT(groupDepth_ > 0, "a save group ended twice");
  if (--groupDepth_ > 0) return true;
  const Held held = std::exchange(held_, Held::None);
  if (held == Held::Foreground) return Save();
  if (held == Held::Background) SaveInBackground();
  return true;
}

void PreferenceStore::FinishBackgroundSave(bool wait) {
  if (!inFlight_.valid()) return;
  if (!wait && inFlight_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  Collect();
}

void PreferenceStore::Collect() {
  bool committed = inFlight_.get();
  if (committed) {
    ++saveCount_;
  } else {
    // Keys changed again since stay as they are now; the rest go back.
    for (auto& [key, value] : committing_) changes_.try_emplace(key, std::move(value));
  }
  committing_.clear();
}

}  // namespace hl
