// The game's icons, drawn by our own code: white shapes with soft edges on
// a clear square, tinted by whoever shows them. A UI image whose picture is
// "icon:NAME" shows one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/image/RenderBitmap.h"

namespace hl {

class RenderIcons {
 public:
  static constexpr std::string_view kPrefix = "icon:";
  // pause, bark, attack, pickup, settings, coin, star, star-empty, lock.
  static const std::vector<std::string>& Names();
  // The icon `name` at `pixels` square; empty for an unknown name.
  static RenderBitmap Draw(std::string_view name, int pixels);
  // "icon:NAME" -> NAME, or "" when `picture` is not an icon.
  static std::string_view IconName(std::string_view picture);
};

}  // namespace hl
