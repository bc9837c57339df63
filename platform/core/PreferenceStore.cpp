// The preference facade: typed values in memory, committed through the
// backend as one whole map when something changed.
#include "platform/core/PreferenceStore.h"

#include <bit>
#include <cmath>

#include "platform/core/Assert.h"

namespace hl {

bool SamePrefValue(const PrefValue& a, const PrefValue& b) {
  const float* fa = std::get_if<float>(&a);
  const float* fb = std::get_if<float>(&b);
  if (fa && fb) {
    return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(*fb) || (std::isnan(*fa) && std::isnan(*fb));
  }
  return a == b;
}
namespace {

// True when the map changed.
bool Assign(std::map<std::string, PrefValue, std::less<>>& values, std::string_view key, PrefValue value) {
  auto it = values.find(key);
  if (it == values.end()) {
    values.emplace(std::string(key), std::move(value));
    return true;
  }
  // Games re-set unchanged options often; that is not worth a disk write.
  if (SamePrefValue(it->second, value)) return false;
  it->second = std::move(value);
  return true;
}

}  // namespace

PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceBackend> backend) : backend_(std::move(backend)) {
  HL_ASSERT(backend_ != nullptr, "PreferenceStore needs a backend");
  std::map<std::string, PrefValue> loaded = backend_->Load();
  values_.insert(loaded.begin(), loaded.end());
}

// Saving at quit is the application's call: a store torn down after a failed
// or abandoned session must not write half-finished settings.
PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
  if (Assign(values_, key, value)) dirty_ = true;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  if (Assign(values_, key, value)) dirty_ = true;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (Assign(values_, key, std::string(value))) dirty_ = true;
}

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
  values_.erase(it);
  dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

std::optional<PrefValue> PreferenceStore::Get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool PreferenceStore::Save() {
  if (!dirty_) return true;
  if (!backend_->Commit(std::map<std::string, PrefValue>(values_.begin(), values_.end()))) return false;
  dirty_ = false;
  ++saveCount_;
  return true;
}

}  // namespace hl
