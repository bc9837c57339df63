// Which item each cached media file belongs to. A media file is named by its
// item's position alone, so after a newer descriptor (a reordered list, a
// fetch that failed) the file at a position may still be another app's.
// Each file written gets a record: the descriptor version it was fetched
// for, the item's id, the address it came from and its length. A file is
// shown only under the item its record names, and a file whose record does
// not match the current descriptor (or that has none) counts as missing, so
// an update cut short is completed by the next fill-in pass, even at the
// same version. The records live in one small file beside the descriptor,
// rewritten whole like every cache file; a media file's record is dropped
// before the file is replaced and set after, so a kill in between leaves a
// file without a record (fetched again), never one with the wrong record.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "promo/PromoCacheFile.h"

namespace hl {

class PromoCacheRecords {
 public:
  struct Record {
    int32_t version = 0;
    std::string id;
    std::string url;
    uint64_t size = 0;
  };

  // `path`: the records file; empty for none (nothing is ever recorded).
  explicit PromoCacheRecords(std::string path = "");

  // Reads the records file; a missing or damaged one gives no records (a
  // damaged one with an error line).
  void Load();
  const std::string& path() const { return path_; }

  // Whether `file` is the media of the item with `id` (when it has one;
  // else fetched from `url`): its record names that item and its length is
  // the recorded one.
  bool BelongsTo(const PromoCacheFile& file, const std::optional<std::string>& id, const std::string& url) const;
  // Whether it is moreover what descriptor `version` lists there: same
  // address and version. Anything else is fetched again.
  bool Current(const PromoCacheFile& file, const std::optional<std::string>& id, const std::string& url,
               int32_t version) const;

  // Writes a fetched file and its record: record dropped, file replaced,
  // record set. False, and the file counts as missing, when any step fails.
  bool Store(const PromoCacheFile& file, const std::string& bytes, Record record);
  // Drops the record, then deletes the file (a pruned position).
  void Delete(const PromoCacheFile& file);

  // Drops the record of `name` (before its file is replaced or deleted).
  bool Forget(const std::string& name);
  // Records `name` as written for an item.
  bool Set(const std::string& name, Record record);
  std::optional<Record> Find(const std::string& name) const;
  std::size_t size() const { return records_.size(); }

 private:
  bool Save();
  static uint64_t FileSize(const std::string& filePath);

  std::string path_;
  std::map<std::string, Record> records_;
};

}  // namespace hl
