// The reading rules shared by both promotion descriptors: lookups that never
// fail on their own. A missing key is no string, a version that is not an
// integer text reads as 0. A missing or mistyped list makes the descriptor
// malformed; a list longer than kMaxItems is read up to kMaxItems.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Json.h"
#include "promo/PromoLog.h"

namespace hl {

class DescriptorReader {
 public:
  // The text of a cached descriptor file; none, with one line, when it
  // cannot be read (gone since the existence test, or unreadable).
  static std::optional<std::string> ReadCache(const std::string& path);
  // The whole text as a JSON object; null for malformed text or a root that
  // is not an object.
  static std::optional<Json> ParseObject(std::string_view text);
  // "Version": a number or a string of decimal digits that fits 32 bits;
  // anything else (missing, 2.5, "7a", out of range) is 0.
  static int32_t ReadVersion(const Json& root, const char* key);
  // The string under `key` of an item object; none when missing, not a
  // string, or the node is not an object. Keys match case-sensitively.
  static std::optional<std::string> ReadString(const Json& item, const char* key);
  // The array under `key`; null when it is missing or not an array (a
  // malformed descriptor: only an explicit empty array is an empty list).
  static const Json* ReadList(const Json& root, const std::string& key);
  // How many items of a list are read: the rest are left out, with one line.
  static constexpr std::size_t kMaxItems = 32;
  static std::size_t ItemsToRead(const Json& list);
  // The text of a 32-bit decimal integer ("7", " 7", "-3", "+2"); none otherwise.
  static std::optional<int32_t> ParseInt32(std::string_view text);

  // A whole descriptor: its version and the items of its list, each read by
  // `readItem(node, index)` (an item's position is its index everywhere,
  // its cache files' names among it). None, with one line, for text that is no object or a list
  // that is missing or not a list (emptying the cache for it would be wrong).
  template <class Descriptor, class ReadItem>
  static std::optional<Descriptor> ReadDescriptor(std::string_view text, const char* versionKey,
                                                  const std::string& listKey, ReadItem readItem) {
    std::optional<Json> root = ParseObject(text);
    if (!root) {
      kPromoLog.Error("Json parse error");
      return std::nullopt;
    }
    Descriptor desc;
    desc.Version = ReadVersion(*root, versionKey);
    const Json* list = ReadList(*root, listKey);
    if (!list) {
      kPromoLog.Error("Json parse error: \"" + listKey + "\" is missing or not a list");
      return std::nullopt;
    }
    std::size_t count = ItemsToRead(*list);
    desc.AppsCount = static_cast<int32_t>(count);
    for (std::size_t i = 0; i < count; ++i) desc.Items.push_back(readItem((*list)[i], static_cast<int>(i)));
    return desc;
  }
};

}  // namespace hl
