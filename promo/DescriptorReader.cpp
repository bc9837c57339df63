// Reading rules of the promotion descriptors.
#include "promo/DescriptorReader.h"

#include <charconv>
#include <limits>

#include "platform/storage/DataFiles.h"
#include "promo/PromoLog.h"

namespace hl {

// Turns descriptor text into checked values, and answers bad input with an empty optional, a null
// pointer or 0 instead of an exception. ReadDescriptor in the header sets the order: ParseObject,
// then ReadVersion and ReadList on the root, then ItemsToRead for the loop bound. ReadString looks
// into a single item node. No state is kept between calls.
std::optional<std::string> DescriptorReader::ReadCache(const std::string& path) {
  std::string error;
  std::optional<std::string> text = DataFiles::Read(path, &error);
  if (!text) kPromoLog.Error("cannot read the cached descriptor: " + error);
  return text;
}

std::optional<Json> DescriptorReader::ParseObject(std::string_view text) {
  Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) return std::nullopt;
  return root;
}

std::optional<int32_t> DescriptorReader::ParseInt32(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  // from_chars accepts '-' but no '+', so a plus is dropped first: " +2 " is trimmed to "+2" and
  // reads as 2.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // Parsing must consume the whole text: "7a" stops at the 'a' and is refused, and 2147483648 sets
  // ec.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int32_t DescriptorReader::ReadVersion(const Json& root, const char* key) {
  auto it = root.find(key);
  if (it == root.end()) return 0;
  if (it->is_string()) return ParseInt32(it->get_ref<const std::string&>()).value_or(0);
  if (it->is_number_integer()) {
    // Signed and unsigned JSON integers alike; the text must fit 32 bits.
    if (it->is_number_unsigned()) {
      auto v = it->get<uint64_t>();
      // Compared in 64 bits before narrowing, since a bare cast would turn 4294967303 into 7.
      return v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ? static_cast<int32_t>(v) : 0;
    }
    auto v = it->get<int64_t>();
    bool fits = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
    return fits ? static_cast<int32_t>(v) : 0;
  }
  return 0;  // 2.5, true, null, arrays, objects
}

std::optional<std::string> DescriptorReader::ReadString(const Json& item, const char* key) {
  if (!item.is_object()) return std::nullopt;
  auto it = item.find(key);
  if (it == item.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

const Json* DescriptorReader::ReadList(const Json& root, const std::string& key) {
  auto it = root.find(key);
  if (it == root.end() || !it->is_array()) return nullptr;
  // The pointer leads into `root`, so it is valid only while that object lives unchanged.
  return &*it;
}

std::size_t DescriptorReader::ItemsToRead(const Json& list) {
  if (list.size() <= kMaxItems) return list.size();
  kPromoLog.Warning("the descriptor lists " + std::to_string(list.size()) + " apps; only the first " +
               std::to_string(kMaxItems) + " are used");
  return kMaxItems;
}

}  // namespace hl
