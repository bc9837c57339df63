// The records file of a promotion cache: {"name": {"Version", "Id", "Url", "Size"}}.
#include "promo/PromoCacheRecords.h"

#include <sys/stat.h>

#include "platform/core/Json.h"
#include "platform/storage/DataFiles.h"
#include "promo/PromoLog.h"

namespace hl {

// Remembers which item, address, version and length each cached media file was written for. Load
// replaces the map with what the records file holds, and must run before lookups can see records
// of earlier runs. BelongsTo and Current judge a file by its record and its size on disk. Store
// and Delete change file and record together, and each change to a record goes through Save, which
// rewrites the whole records file.
PromoCacheRecords::PromoCacheRecords(std::string path) : path_(std::move(path)) {}

uint64_t PromoCacheRecords::FileSize(const std::string& filePath) {
  struct stat st {};
  // An empty path, a missing file or a folder gives UINT64_MAX, so it cannot be mistaken for an
  // empty file, whose size is 0.
  if (filePath.empty() || ::stat(filePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return UINT64_MAX;
  return static_cast<uint64_t>(st.st_size);
}

void PromoCacheRecords::Load() {
  records_.clear();
  if (path_.empty() || !DataFiles::Exists(path_)) return;
  std::optional<std::string> text = DataFiles::Read(path_);
  // Neither failure throws: an unreadable file gives a null value and malformed text a discarded
  // one, and both fail the object test below.
  Json root = text ? Json::parse(*text, nullptr, false) : Json();
  if (!root.is_object()) {
    kPromoLog.Error("damaged cache records " + path_ + ": every media file is fetched again");
    return;
  }
  for (auto& [name, r] : root.items()) {
    if (!r.is_object()) continue;
    Record rec;
    auto version = r.find("Version");
    auto id = r.find("Id");
    auto url = r.find("Url");
    auto size = r.find("Size");
    // One bad entry is skipped and the others are kept; its media file then simply has no record.
    if (version == r.end() || !version->is_number_integer() || id == r.end() || !id->is_string() ||
        url == r.end() || !url->is_string() || size == r.end() || !size->is_number_unsigned())
      continue;
    rec.version = version->get<int32_t>();
    rec.id = id->get<std::string>();
    rec.url = url->get<std::string>();
    rec.size = size->get<uint64_t>();
    records_[name] = std::move(rec);
  }
}

bool PromoCacheRecords::Save() {
  if (path_.empty()) return false;
  Json root = Json::object();
  for (const auto& [name, r] : records_)
    root[name] = Json{{"Version", r.version}, {"Id", r.id}, {"Url", r.url}, {"Size", r.size}};
  return DataFiles::Write(path_, root.dump());
}

std::optional<PromoCacheRecords::Record> PromoCacheRecords::Find(const std::string& name) const {
  auto it = records_.find(name);
  if (it == records_.end()) return std::nullopt;
  return it->second;
}

bool PromoCacheRecords::BelongsTo(const PromoCacheFile& file, const std::optional<std::string>& id,
                                  const std::string& url) const {
  auto it = records_.find(file.name);
  if (it == records_.end()) return false;
  const Record& r = it->second;
  if (r.size != FileSize(file.path)) return false;  // replaced or damaged since
  // The id decides when the item has one, so a file still belongs after its address changes.
  // Without an id, the record must also lack one and the address must match.
  if (id && !id->empty()) return r.id == *id;
  return r.id.empty() && r.url == url;
}

bool PromoCacheRecords::Current(const PromoCacheFile& file, const std::optional<std::string>& id,
                                const std::string& url, int32_t version) const {
  if (!BelongsTo(file, id, url)) return false;
  // BelongsTo has just found this record, so at() cannot throw here.
  const Record& r = records_.at(file.name);
  return r.url == url && r.version == version;
}

// Each step runs only if the one before succeeded, so the old file is not overwritten when
// dropping its record could not be saved. The caller fills record.size; if it differs from the
// length written, BelongsTo refuses the file.
bool PromoCacheRecords::Store(const PromoCacheFile& file, const std::string& bytes, Record record) {
  // A kill between the steps leaves a file without a record (fetched
  // again), never one with another item's record.
  return Forget(file.name) && DataFiles::Write(file.path, bytes) && Set(file.name, std::move(record));
}

void PromoCacheRecords::Delete(const PromoCacheFile& file) {
  Forget(file.name);
  if (DataFiles::Exists(file.path)) DataFiles::Remove(file.path);
}

bool PromoCacheRecords::Forget(const std::string& name) {
  // A name without a record is already forgotten, so this succeeds without rewriting the records
  // file.
  if (records_.erase(name) == 0) return true;
  return Save();
}

bool PromoCacheRecords::Set(const std::string& name, Record record) {
  records_[name] = std::move(record);
  return Save();
}

}  // namespace hl
