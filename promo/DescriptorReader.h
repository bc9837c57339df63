// The reading rules shared by both promotion descriptors: lookups that never
// fail on their own. A missing key is no string, a version that is not an
// integer text reads as 0, a missing list reads as empty. ReadDescriptor is
// the one reader of a whole descriptor, for both handlers' formats.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Json.h"

namespace hl {

class DescriptorReader {
 public:
  // The whole text as a JSON object; null for malformed text or a root that
  // is not an object.
  static std::optional<Json> ParseObject(std::string_view text);
  // "Version": a number or a string of decimal digits that fits 32 bits;
  // anything else (missing, 2.5, "7a", out of range) is 0.
  static int32_t ReadVersion(const Json& root, const char* key);
  // The string under `key` of an item object; none when missing, not a
  // string, or the node is not an object. Keys match case-sensitively.
  static std::optional<std::string> ReadString(const Json& item, const char* key);
  // The array under `key`, or an empty one when it is missing or not an array.
  static const Json& ReadList(const Json& root, const std::string& key);
  // The text of a 32-bit decimal integer ("7", " 7", "-3", "+2"); none otherwise.
  static std::optional<int32_t> ParseInt32(std::string_view text);

  // A whole descriptor: its version, and the items of its list, each read by
  // `readItem(node, position)`. None for malformed text, with the module's
  // "Json parse error" line.
  template <class Descriptor, class ReadItem>
  static std::optional<Descriptor> ReadDescriptor(std::string_view json, const char* versionKey,
                                                  const std::string& listKey, ReadItem&& readItem) {
    std::optional<Json> root = ParseObject(json);
    if (!root) {
      LogParseError();
      return std::nullopt;
    }
    Descriptor desc;
    desc.Version = ReadVersion(*root, versionKey);
    const Json& list = ReadList(*root, listKey);
    desc.AppsCount = static_cast<int32_t>(list.size());
    int position = 0;
    for (const Json& node : list) desc.Items.push_back(readItem(node, position++));
    return desc;
  }

 private:
  static void LogParseError();
};

}  // namespace hl
