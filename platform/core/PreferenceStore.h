// Persistent key-value preferences: ints, floats and strings.
// Values are held in memory; Save() writes the keys this run set or deleted,
// and only those, in one transaction through the backend, so a crash never
// leaves a half-written store, what a Save committed is never lost, and rows
// another game or another build wrote stay as they are. A key read with the
// wrong type reads as the default.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace hl {

using PrefValue = std::variant<int32_t, float, std::string>;
// What one save writes: a key and its new value, or nullopt to delete it.
using PrefChanges = std::map<std::string, std::optional<PrefValue>>;

// Floats compare by bits, so -0.0 replacing 0.0 counts as a change; any NaN
// equals any NaN because the store keeps no NaN payloads.
bool SamePrefValue(const PrefValue& a, const PrefValue& b);

// Where the values live between runs. The SQLite backend keeps a file;
// the memory backend keeps nothing (headless worlds without a data folder).
class PreferenceBackend {
 public:
  virtual ~PreferenceBackend() = default;
  // Every stored value this build can use. A backend whose file is corrupt
  // logs, sets the file aside and returns an empty map; one it cannot open
  // for another reason returns what it could read and refuses every commit.
  virtual std::map<std::string, PrefValue> Load() = 0;
  // Writes `changes` atomically; keys it does not name stay as they are.
  // False on failure (logged); the stored contents then stay as they were.
  virtual bool Commit(const PrefChanges& changes) = 0;
  // Empty while commits can succeed; else why this run saves nothing.
  virtual std::string WhyNotSaving() const { return {}; }
  // This run saves nothing because another game holds the store.
  virtual bool HeldByAnotherGame() const { return false; }
};

std::unique_ptr<PreferenceBackend> MakeMemoryPreferenceBackend();

class PreferenceStore {
 public:
  explicit PreferenceStore(std::unique_ptr<PreferenceBackend> backend);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  std::optional<PrefValue> Get(std::string_view key) const;

  // Writes what changed since the last save. Returns false when the backend
  // failed; the values stay in memory and the next save tries again. A
  // background save still running is finished first, so saves land in the
  // order they were asked for.
  bool Save();
  // The same save, committed on a worker so the frame that asks for it does
  // not wait for the disk (a mission's outcome saves mid-play). What it
  // commits is as durable as a Save; until it is done, Dirty() holds.
  void SaveInBackground();
  // Collects a finished background save (the world calls it each frame);
  // with `wait`, waits for one still running (headless runs, so a save ends
  // in a known frame). A failed one gives its changes back for the next save.
  void FinishBackgroundSave(bool wait);
  bool Dirty() const { return !changes_.empty() || inFlight_.valid(); }

  // Why this run saves nothing (empty when it saves), and whether that is
  // because another game holds the store.
  std::string WhyNotSaving() const { return backend_->WhyNotSaving(); }
  bool HeldByAnotherGame() const { return backend_->HeldByAnotherGame(); }
  // Told each time a save is asked for while the store saves nothing (the
  // world's services tell the player); the values stay unsaved.
  void SetNotSavedHandler(std::function<void()> handler) { notSaved_ = std::move(handler); }
  int SaveCount() const { return saveCount_; }

  // Holds the saves asked for while it lives: what the keys set meanwhile
  // commit as one transaction when the outermost group ends (in the
  // background if every save asked for was a background one), so a change
  // that spans several keys (an unlock and its price, a reward and the
  // unlock it earns) is stored whole or not at all, whichever operation
  // happens to save first. Groups nest; only the outermost commits.
  class SaveGroup {
   public:
    explicit SaveGroup(PreferenceStore& store);
    ~SaveGroup();
    SaveGroup(const SaveGroup&) = delete;
    SaveGroup& operator=(const SaveGroup&) = delete;
    // Ends the group now; false when its commit failed.
    bool Commit();

   private:
    PreferenceStore* store_;
  };
  bool Grouping() const { return groupDepth_ > 0; }

 private:
  void Set(std::string_view key, PrefValue value);
  void Collect();

  std::unique_ptr<PreferenceBackend> backend_;
  std::map<std::string, PrefValue, std::less<>> values_;
  PrefChanges changes_;  // since the last successful save
  int saveCount_ = 0;
  int groupDepth_ = 0;
  enum class Held { None, Background, Foreground };
  Held held_ = Held::None;  // the strongest save asked for inside a group
  bool EndGroup();
  std::future<bool> inFlight_;  // a background commit of `committing_`
  PrefChanges committing_;
  std::function<void()> notSaved_;
  bool NotSaving();
};

}  // namespace hl
