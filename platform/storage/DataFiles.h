// Whole-file operations on the data folder (promotion caches, fetched
// settings). A write never leaves half a file behind: the bytes go to a
// temporary file in the same folder, are flushed to the disk, and the
// temporary file is renamed over the target, after which the folder itself
// is flushed, so after a crash or a kill the target holds either its old or
// its new content. Failures are reported (error text and a false or empty
// result), never thrown: a read of a file that vanished is an error. Each
// write and delete is reported to StorageCommitted (a page's data folder is
// copied to the browser's store then).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

class DataFiles {
 public:
  // The folder joined with a file name ("a" + "b.png" gives "a/b.png");
  // empty for no folder, so nothing ever lands in the working directory.
  static std::string Join(const std::string& folder, const std::string& name);

  static bool Exists(const std::string& path);
  // The whole file; null (and `error`) when it is missing or unreadable.
  static std::optional<std::string> Read(const std::string& path, std::string* error = nullptr);
  // Replaces `path` with `bytes` as one step (see above); false (logged,
  // with `error`) when any step fails, in which case the target is as it was.
  // A path without a folder (empty, or a bare name) is refused.
  static bool Write(const std::string& path, std::string_view bytes, std::string* error = nullptr);
  // Deletes a file; a missing file counts as deleted. Refuses a path
  // without a folder, as Write does.
  static bool Remove(const std::string& path, std::string* error = nullptr);
  // Names of the plain files directly in `folder`, sorted; the temporary
  // files of writes in progress are not listed. Empty for a missing folder.
  static std::vector<std::string> List(const std::string& folder);
  // Deletes temporary files that a killed writer left in `folder`; returns
  // how many.
  static int RemoveLeftovers(const std::string& folder);

  // Temporary files are named ".NAME.partXXXXXX" beside their target.
  static bool IsTemporaryName(std::string_view name);
};

}  // namespace hl
