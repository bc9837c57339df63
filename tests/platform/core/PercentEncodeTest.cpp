// Percent-encoding as file addresses, SQLite URIs and store links use it.
#include "platform/core/PercentEncode.h"

#include <gtest/gtest.h>

namespace hl {
namespace {

TEST(PercentEncodeTest, EncodesEverythingOutsideTheUnreservedSetAndKept) {
  struct Case {
    std::string text, keep, encoded;
  };
  const Case cases[] = {
      {"", "", ""},
      {"AZaz09-._~", "", "AZaz09-._~"},
      {"com.studio.game", "", "com.studio.game"},
      {"a b", "", "a%20b"},
      {"/data/x y#1.json", "/", "/data/x%20y%231.json"},
      {"/data/x", "", "%2Fdata%2Fx"},  // a link's query part keeps no slash
      {"id=1&x=%", "", "id%3D1%26x%3D%25"},
      {"\xC3\xA9", "", "%C3%A9"},  // UTF-8 bytes, upper-case hex
      {std::string("a\0b", 3), "", "a%00b"},
      {"\x7F\x01", "", "%7F%01"},
      {"?+:", "/", "%3F%2B%3A"},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentEncode(c.text, c.keep), c.encoded) << c.text;
}

}  // namespace
}  // namespace hl
